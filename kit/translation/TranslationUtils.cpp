/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <TranslationUtils.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <Bitmap.h>
#include <File.h>
#include <PositionIO.h>

namespace {

// Pictures come from servers (banners) as well as from disk, and a few header bytes can claim
// any size. The program shows banners and icons: 4096 x 4096 pixels (64 MiB as B_RGBA32) is
// far beyond them, and larger pictures are refused before their pixels are allocated.
constexpr qint64 kMaxPixels = 4096 * 4096;
constexpr int kMaxDecodedMiB = (int)(kMaxPixels * 4 / (1024 * 1024));
constexpr qsizetype kMaxEncodedBytes = 64 * 1024 * 1024;

bool
TooLarge(QSize size)
{
	return size.isValid() && (qint64)size.width() * size.height() > kMaxPixels;
}

BBitmap*
Decode(const QByteArray& data)
{
	if (data.isEmpty())
		return nullptr;
	QBuffer buffer;
	buffer.setData(data);
	buffer.open(QIODevice::ReadOnly);
	QImageReader reader(&buffer);
	reader.setAllocationLimit(kMaxDecodedMiB);
	if (TooLarge(reader.size()))
		return nullptr;
	QImage image = reader.read();
	if (image.isNull() || TooLarge(image.size()))
		return nullptr;
	BBitmap* bitmap = new BBitmap(image);
	if (bitmap->IsValid())
		return bitmap;
	delete bitmap;
	return nullptr;
}

} // namespace

BBitmap*
BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	return GetBitmapFile(name, roster);
}

BBitmap*
BTranslationUtils::GetBitmapFile(const char* name, BTranslatorRoster* roster)
{
	if (name == nullptr)
		return nullptr;
	BFile file(name, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return nullptr;
	return GetBitmap(&file, roster);
}

BBitmap*
BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster*)
{
	if (stream == nullptr)
		return nullptr;
	QByteArray data;
	char buffer[16384];
	while (true) {
		ssize_t bytes = stream->Read(buffer, sizeof(buffer));
		if (bytes < 0)
			return nullptr;
		if (bytes == 0)
			break;
		if (data.size() + bytes > kMaxEncodedBytes)
			return nullptr;
		data.append(buffer, bytes);
	}
	return Decode(data);
}
