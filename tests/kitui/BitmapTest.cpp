/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Decoding pictures from files and from memory into B_RGBA32 bitmaps.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <Bitmap.h>
#include <File.h>
#include <MemoryIO.h>
#include <TranslationUtils.h>

#include "UiTestSupport.h"

namespace {

// Draws a small square of two colours, encodes it in several picture formats and checks that
// BTranslationUtils turns the bytes back into a matching B_RGBA32 bitmap. The parameterised tests
// take a format and a colour tolerance, feed Encoded()'s bytes in through TempFile() or a
// BMemoryIO, and leave the checking to ExpectPicture(). The reject tests expect a null bitmap for
// broken, missing or oversized input. The last test covers BBitmap alone: its row size, its copies
// and its invalid state.
struct FormatCase {
	const char* format;
	int tolerance;
};

const int kSide = 16;
const QColor kLeft(200, 40, 10);
const QColor kRight(10, 40, 200);

// Qt reads GIF but does not write it: a two-colour GIF written here, its LZW codes kept at
// three bits by a clear code before every second pixel.
QByteArray
TwoColorGif()
{
	QByteArray gif("GIF89a");
	auto word = [&gif](int value) {
		gif.append(char(value & 0xff));
		gif.append(char(value >> 8));
	};
	word(kSide);
	word(kSide);
	// The high bit announces a global colour table and the low bits, 1, give it 2^(1+1) = 4
	// entries. That is why four colours follow although the picture uses two.
	gif.append(char(0x81));
	gif.append(char(0));
	gif.append(char(0));
	for (const QColor& color : {kLeft, kRight, QColor(0, 0, 0), QColor(0, 0, 0)}) {
		gif.append(char(color.red()));
		gif.append(char(color.green()));
		gif.append(char(color.blue()));
	}
	gif.append(',');
	word(0);
	word(0);
	word(kSide);
	word(kSide);
	gif.append(char(0));
	// The LZW minimum code size of 2 makes codes 0 to 3 colours, 4 the clear code and 5 the end
	// code, and codes start out three bits wide.
	gif.append(char(2));
	QByteArray codes;
	uint32 bits = 0;
	int count = 0;
	// Packs codes from the lowest bit up. The first three, 4, 0 and 0, fill nine bits: the byte
	// 0x04 goes out and one bit waits for the next code.
	auto put = [&](int code) {
		bits |= code << count;
		count += 3;
		while (count >= 8) {
			codes.append(char(bits & 0xff));
			bits >>= 8;
			count -= 8;
		}
	};
	for (int i = 0; i < kSide * kSide; i++) {
		// After a clear code new table entries start at 6, and two pixels add at most one, so the
		// table never grows to where codes need four bits.
		if (i % 2 == 0)
			put(4);
		put((i % kSide) < kSide / 2 ? 0 : 1);
	}
	put(5);
	// 256 pixels, 128 clear codes and the end code make 385 codes or 1155 bits: 144 whole bytes
	// and three bits that would be lost without this.
	if (count > 0)
		codes.append(char(bits & 0xff));
	// A data block's length is a single byte, hence the limit of 255. The zero byte after the loop
	// ends the blocks.
	for (int offset = 0; offset < codes.size(); offset += 255) {
		QByteArray block = codes.mid(offset, 255);
		gif.append(char(block.size()));
		gif.append(block);
	}
	gif.append(char(0));
	gif.append(';');
	return gif;
}

// A square, its left half one colour and its right half another.
QByteArray
Encoded(const char* format)
{
	if (strcmp(format, "GIF") == 0)
		return TwoColorGif();
	QImage image(kSide, kSide, QImage::Format_ARGB32);
	image.fill(kLeft);
	for (int y = 0; y < kSide; y++) {
		for (int x = kSide / 2; x < kSide; x++)
			image.setPixelColor(x, y, kRight);
	}
	QByteArray bytes;
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::WriteOnly);
	// Quality 100 keeps JPEG's loss small enough for the tolerance its case allows.
	image.save(&buffer, format, 100);
	return bytes;
}

// Each call makes a new folder, so equal names from different tests cannot collide. The BFile goes
// out of scope on return, before the caller opens the path.
std::string
TempFile(const char* name, const QByteArray& bytes)
{
	char folder[] = "/tmp/kitui-bitmapXXXXXX";
	std::string path = std::string(mkdtemp(folder)) + "/" + name;
	BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	file.Write(bytes.constData(), bytes.size());
	return path;
}

void
ExpectPicture(BBitmap* bitmap, int tolerance)
{
	// A failed ASSERT leaves only this helper. The caller still goes on to its delete, which does
	// nothing for null.
	ASSERT_NE(nullptr, bitmap);
	EXPECT_TRUE(bitmap->IsValid());
	EXPECT_EQ(B_RGBA32, bitmap->ColorSpace());
	EXPECT_EQ(BRect(0, 0, kSide - 1, kSide - 1), bitmap->Bounds());
	// Memory order blue, green, red, alpha.
	const uint8* first = static_cast<const uint8*>(bitmap->Bits());
	EXPECT_TRUE(SameColor(rgb_color{200, 40, 10, 255},
		rgb_color{first[2], first[1], first[0], first[3]}, tolerance));
	// The bottom right pixel: 15 rows down and 15 * 4 = 60 bytes in. Both samples lie far from the
	// colour edge between columns 7 and 8.
	const uint8* last = first + (kSide - 1) * bitmap->BytesPerRow() + (kSide - 1) * 4;
	EXPECT_TRUE(SameColor(rgb_color{10, 40, 200, 255},
		rgb_color{last[2], last[1], last[0], last[3]}, tolerance));
}

class DecodeTest : public ::testing::TestWithParam<FormatCase> {
};

TEST_P(DecodeTest, FromAFile)
{
	std::string path = TempFile("picture.img", Encoded(GetParam().format));
	BBitmap* bitmap = BTranslationUtils::GetBitmap(path.c_str());
	ExpectPicture(bitmap, GetParam().tolerance);
	delete bitmap;
	delete BTranslationUtils::GetBitmapFile(path.c_str());
}

TEST_P(DecodeTest, FromMemory)
{
	QByteArray bytes = Encoded(GetParam().format);
	ASSERT_FALSE(bytes.isEmpty());
	BMemoryIO stream(bytes.constData(), bytes.size());
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	ExpectPicture(bitmap, GetParam().tolerance);
	delete bitmap;
}

// Only JPEG is lossy here, so the other formats must match exactly. The lambda uses the format as
// the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Formats, DecodeTest, ::testing::Values(
	FormatCase{"PNG", 0}, FormatCase{"GIF", 0}, FormatCase{"JPEG", 24}, FormatCase{"BMP", 0}),
	[](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.format; });

TEST(DecodeRejectTest, GarbageGivesNoBitmap)
{
	QByteArray png = Encoded("PNG");
	// The halved PNG still begins with a valid signature, so it has to be refused for its missing
	// end and not for an unknown format.
	QByteArray cases[] = {
		QByteArray(),
		QByteArray("definitely not a picture"),
		png.left(png.size() / 2),
		QByteArray(4096, '\xff'),
	};
	for (const QByteArray& bytes : cases) {
		BMemoryIO stream(bytes.constData(), bytes.size());
		EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap(&stream)) << bytes.size() << " bytes";
	}
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap("/nonexistent/picture.png"));
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap("/tmp"));
	// The cast picks the stream overload; a bare nullptr would fit the path overload as well.
	EXPECT_EQ(nullptr, BTranslationUtils::GetBitmap((BPositionIO*)nullptr));
}

// A picture's header may claim any size; one past the bound is refused, the bound itself is
// not. One bit a pixel keeps the encoded pictures small.
TEST(DecodeRejectTest, PicturesPastThePixelBoundGiveNoBitmap)
{
	struct Case {
		int width;
		int height;
		bool decoded;
	};
	// 4096 x 4096 is 16777216 pixels, the bound itself. One more column adds 4096 pixels and must
	// be refused.
	const Case cases[] = {{4096, 4096, true}, {4097, 4096, false}, {60000, 600, false}};
	for (const Case& size : cases) {
		QImage image(size.width, size.height, QImage::Format_Mono);
		image.fill(0);
		QByteArray bytes;
		QBuffer buffer(&bytes);
		buffer.open(QIODevice::WriteOnly);
		ASSERT_TRUE(image.save(&buffer, "PNG"));
		BMemoryIO stream(bytes.constData(), bytes.size());
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(&stream));
		EXPECT_EQ(size.decoded, bitmap != nullptr) << size.width << " x " << size.height;
	}
}

TEST(BitmapTest, CopiesAreIndependent)
{
	BBitmap bitmap(BRect(0, 0, 3, 2), B_RGBA32);
	ASSERT_EQ(B_OK, bitmap.InitCheck());
	// BRect edges are inclusive: 0 to 3 is four pixels of four bytes, and 0 to 2 is three rows, so
	// 3 * 16 = 48 bytes.
	EXPECT_EQ(16, bitmap.BytesPerRow());
	EXPECT_EQ(48, bitmap.BitsLength());
	BBitmap copy(&bitmap);
	static_cast<uint8*>(copy.Bits())[0] = 77;
	EXPECT_NE(77, static_cast<const uint8*>(bitmap.Bits())[0]);
	EXPECT_EQ(bitmap.Bounds(), copy.Bounds());

	// With inclusive edges, a right edge of -1 means a width of zero.
	BBitmap invalid(BRect(0, 0, -1, -1), B_RGBA32);
	EXPECT_FALSE(invalid.IsValid());
	EXPECT_NE(B_OK, invalid.InitCheck());
}

} // namespace
