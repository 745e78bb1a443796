/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The download's reader of flattened file objects, fed from memory: good objects as servers
// send them, and every way a hostile or broken server can get the headers wrong.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Errors.h>

#include "FlattenedFileReader.h"

namespace {

// Builds flattened file objects byte by byte in memory and feeds them to the reader through a
// callback, so no socket or file is involved. Small helpers put headers and forks together, and a
// fork header may announce a length that its bytes do not match. Source plays the network and can
// hand the bytes out in small pieces. The tests call ReadHeaders() first and ReadData() after it,
// checking the status, the data and how far the stream was consumed.
typedef std::vector<uint8> Bytes;

void
Append32(Bytes* out, uint32 value)
{
	// The highest byte goes first, so 79 becomes 00 00 00 4F.
	for (int shift = 24; shift >= 0; shift -= 8)
		out->push_back((uint8)(value >> shift));
}

void
AppendText(Bytes* out, const std::string& text)
{
	out->insert(out->end(), text.begin(), text.end());
}

// Makes the 24-byte object header: the tag, two version bytes, zeros up to byte 22 and the fork
// count. The tag must have four characters for the fields to land in their places.
Bytes
ObjectHeader(const char* tag = "FILP", uint16 forks = 2)
{
	Bytes header;
	AppendText(&header, tag);
	header.push_back(0);
	header.push_back(1);
	header.resize(22, 0);
	header.push_back((uint8)(forks >> 8));
	header.push_back((uint8)forks);
	return header;
}

// Makes a 16-byte header with the length in its last four bytes. The length is only announced;
// adding that many bytes, or fewer, is up to the caller.
Bytes
ForkHeader(const char* type, uint32 length)
{
	Bytes header;
	AppendText(&header, type);
	Append32(&header, 0);
	Append32(&header, 0);
	Append32(&header, length);
	return header;
}

Bytes
Join(std::initializer_list<Bytes> parts)
{
	Bytes joined;
	for (const Bytes& part : parts)
		joined.insert(joined.end(), part.begin(), part.end());
	return joined;
}

Bytes
Prefix(Bytes bytes, size_t length)
{
	bytes.resize(length);
	return bytes;
}

// A whole object as servers send it: information fork of 79 bytes, then the data.
Bytes
Object(const std::string& data, const std::string& trailer = "")
{
	// The filler is no valid information fork, so good objects are read only if the reader skips
	// over its content.
	Bytes info(79, 'i');
	Bytes bytes = Join({ObjectHeader(), ForkHeader("INFO", 79), info,
		ForkHeader("DATA", (uint32)data.size())});
	AppendText(&bytes, data);
	AppendText(&bytes, trailer);
	return bytes;
}

// A stream over the bytes that hands out at most `piece` bytes a call and counts how far it
// was read.
class Source {
public:
	Source(Bytes bytes, size_t piece = SIZE_MAX) : fBytes(std::move(bytes)), fPiece(piece) {}

	// The returned function keeps a pointer to this Source, which therefore has to outlive the
	// reader using it.
	FlattenedFileReader::Receiver Receiver()
	{
		return [this](void* buffer, size_t size) -> ssize_t {
			// The smallest of the request, the piece size and what is left wins. At the end that
			// is 0, which tells the reader that the stream is over.
			size_t count = std::min({size, fPiece, fBytes.size() - fPosition});
			if (count > 0)
				memcpy(buffer, fBytes.data() + fPosition, count);
			fPosition += count;
			return (ssize_t)count;
		};
	}

	size_t Position() const { return fPosition; }

private:
	Bytes fBytes;
	size_t fPiece;
	size_t fPosition = 0;
};

std::string
ReadAll(FlattenedFileReader& reader, ssize_t* last)
{
	std::string data;
	// Seven bytes are fewer than the longer test texts, so those take several calls: "hello,
	// world" comes as 7 and 5 when the source sets no limit. The final result goes to last, 0 for
	// a complete fork and -1 for a broken one.
	char buffer[7];
	for (;;) {
		*last = reader.ReadData(buffer, sizeof(buffer));
		if (*last <= 0)
			return data;
		data.append(buffer, (size_t)*last);
	}
}


struct MalformedCase {
	const char* name;
	Bytes bytes;
	uint32 announced;
	status_t expected;
};

void
PrintTo(const MalformedCase& malformed, std::ostream* out)
{
	*out << malformed.name;
}

class MalformedObjectTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedObjectTest, HeadersAreRefused)
{
	Source source(GetParam().bytes);
	FlattenedFileReader reader(source.Receiver(), GetParam().announced);
	EXPECT_EQ(GetParam().expected, reader.ReadHeaders());
	char byte;
	// Reading after refused headers must give -1; a 0 would look like a complete, empty file.
	EXPECT_EQ(-1, reader.ReadData(&byte, 1));
}

// A stream that ends too early gives B_IO_ERROR, and content that is wrong in itself gives
// B_BAD_DATA. The information fork of 0xFFFFFFF0 bytes has only 100 behind it, so B_BAD_DATA shows
// that the length alone was refused before the reader ran out of bytes. An announced size of 9
// refuses 10 bytes of data, while 0 sets no limit.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedObjectTest, ::testing::Values(
	MalformedCase {"empty", {}, 0, B_IO_ERROR},
	MalformedCase {"short_object_header", Prefix(ObjectHeader(), 20), 0, B_IO_ERROR},
	MalformedCase {"wrong_tag", Join({ObjectHeader("HTXF"), ForkHeader("INFO", 0),
		ForkHeader("DATA", 0)}), 0, B_BAD_DATA},
	MalformedCase {"short_fork_header", Join({ObjectHeader(), Bytes(10, 0)}), 0, B_IO_ERROR},
	MalformedCase {"short_information_fork", Join({ObjectHeader(), ForkHeader("INFO", 100),
		Bytes(50, 'i')}), 0, B_IO_ERROR},
	MalformedCase {"absurd_information_fork", Join({ObjectHeader(),
		ForkHeader("INFO", 0xFFFFFFF0), Bytes(100, 'i')}), 0, B_BAD_DATA},
	MalformedCase {"no_data_fork_header", Join({ObjectHeader(), ForkHeader("INFO", 4),
		Bytes(4, 'i')}), 0, B_IO_ERROR},
	MalformedCase {"data_fork_above_the_announced_size", Object("0123456789"), 9,
		B_BAD_DATA},
	MalformedCase {"absurd_data_fork", Join({ObjectHeader(), ForkHeader("INFO", 0),
		ForkHeader("DATA", 0xFFFFFFFF)}), 5000, B_BAD_DATA}),
	[](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });


TEST(FlattenedFileReaderTest, ReadsTheDataForkAndNothingAfterIt)
{
	Bytes object = Object("hello, world", std::string(16, 'M') + "junk after the object");
	size_t dataEnd = object.size() - 16 - strlen("junk after the object");
	// Pieces of 1 and 5 bytes split the headers across several calls, so the reader has to collect
	// them until they are complete.
	for (size_t piece : {SIZE_MAX, (size_t)1, (size_t)5}) {
		Source source(object, piece);
		FlattenedFileReader reader(source.Receiver(), (uint32)object.size());
		ASSERT_EQ(B_OK, reader.ReadHeaders()) << piece;
		EXPECT_EQ(12u, reader.DataSize());
		ssize_t last;
		EXPECT_EQ("hello, world", ReadAll(reader, &last));
		EXPECT_EQ(0, last);
		EXPECT_EQ(0u, reader.Remaining());
		// The source must stand exactly behind the data, at 24 + 16 + 79 + 16 + 12 = 147, with the
		// trailer still unread.
		EXPECT_EQ(dataEnd, source.Position()) << piece;
	}
}


TEST(FlattenedFileReaderTest, EmptyDataForkIsCompleteAtOnce)
{
	Source source(Object(""));
	FlattenedFileReader reader(source.Receiver(), 0);
	ASSERT_EQ(B_OK, reader.ReadHeaders());
	char byte;
	// An empty fork reports its end with 0 on the first call, not with an error.
	EXPECT_EQ(0, reader.ReadData(&byte, 1));
}


// Some servers send the data fork first, without an information fork.
TEST(FlattenedFileReaderTest, DataForkFirstIsTakenAsTheData)
{
	Bytes object = Join({ObjectHeader("FILP", 1), ForkHeader("DATA", 3)});
	AppendText(&object, "abc");
	Source source(object);
	FlattenedFileReader reader(source.Receiver(), 0);
	ASSERT_EQ(B_OK, reader.ReadHeaders());
	ssize_t last;
	EXPECT_EQ("abc", ReadAll(reader, &last));
}


TEST(FlattenedFileReaderTest, StreamEndingInsideTheDataFails)
{
	Bytes object = Object("0123456789");
	// Four of the ten data bytes are missing. The six that came are still delivered before the -1,
	// and Remaining() tells how many were lacking.
	object.resize(object.size() - 4);
	Source source(object);
	FlattenedFileReader reader(source.Receiver(), 0);
	ASSERT_EQ(B_OK, reader.ReadHeaders());
	ssize_t last;
	EXPECT_EQ("012345", ReadAll(reader, &last));
	EXPECT_EQ(-1, last);
	EXPECT_EQ(4u, reader.Remaining());
}


// A receiver that claims more than it was asked for cannot push the reader past the fork.
TEST(FlattenedFileReaderTest, OverclaimingReceiverIsHeldToTheAsk)
{
	Bytes object = Object("abcdef");
	size_t position = 0;
	FlattenedFileReader reader([&](void* buffer, size_t size) -> ssize_t {
		size_t count = std::min(size, object.size() - position);
		memcpy(buffer, object.data() + position, count);
		position += count;
		// The claim is 1000 bytes above the request in header reads too, where the 24-byte object
		// header is reported as 1024. The reader has to count no more than it asked for.
		return count == 0 ? 0 : (ssize_t)(size + 1000);
	}, 0);
	ASSERT_EQ(B_OK, reader.ReadHeaders());
	char buffer[64];
	// The buffer has room for 64 bytes but the fork holds 6, so 6 is the most that may be asked
	// for and returned.
	EXPECT_EQ(6, reader.ReadData(buffer, sizeof(buffer)));
	EXPECT_EQ(0u, reader.Remaining());
	EXPECT_EQ(0, reader.ReadData(buffer, sizeof(buffer)));
}

} // namespace
