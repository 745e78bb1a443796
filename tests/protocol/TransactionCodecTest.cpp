/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The codec without a socket: the reader against streams the loopback tools
// encode on their own, in every split, with their bounds; the writer against
// bytes written out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FolderPath.h"
#include "HotlineWire.h"
#include "TextEncoding.h"
#include "TransactionReader.h"
#include "TransactionWriter.h"


namespace {

struct Taken {
	uint32 type;
	uint32 trans;
	uint32 error;
	uint16 paramCount;
	std::vector<uint8_t> payload;

	bool operator==(const Taken& other) const = default;
};


std::ostream&
operator<<(std::ostream& out, const Taken& taken)
{
	return out << taken.type << "/" << taken.trans << "/" << taken.error << " "
		<< taken.paramCount << " params, " << taken.payload.size() << " bytes";
}


// Feeds the stream in pieces of at most chunk bytes, taking out what is whole
// after each piece, as the receive loop does.
std::vector<Taken>
ReadInPieces(const std::vector<uint8_t>& stream, size_t chunk, bool* broken = nullptr)
{
	TransactionReader reader;
	std::vector<Taken> taken;
	size_t offset = 0;
	while (offset < stream.size()) {
		size_t fed = reader.Feed(stream.data() + offset,
			std::min(chunk, stream.size() - offset));
		offset += fed;
		TransactionReader::Transaction transaction;
		while (reader.Next(&transaction)) {
			taken.push_back({transaction.type, transaction.trans, transaction.error,
				transaction.paramCount, std::vector<uint8_t>(transaction.payload,
					transaction.payload + transaction.payloadLength)});
		}
		if (fed == 0)
			break;
	}
	if (broken != nullptr)
		*broken = reader.IsBroken();
	return taken;
}


std::vector<uint8_t>
Header(uint32_t typeWord, uint32_t id, uint32_t totalSize)
{
	std::vector<uint8_t> bytes;
	WireAppend32(&bytes, typeWord);
	WireAppend32(&bytes, id);
	WireAppend32(&bytes, 0);
	WireAppend32(&bytes, totalSize);
	WireAppend32(&bytes, totalSize);
	WireAppend16(&bytes, 1);
	return bytes;
}


void
Append(std::vector<uint8_t>* stream, const std::vector<uint8_t>& bytes)
{
	stream->insert(stream->end(), bytes.begin(), bytes.end());
}

}	// namespace


TEST(TransactionReaderTest, EverySplitGivesTheSameWholeTransactions)
{
	std::vector<WireTransaction> sent = {
		WireRequest(106, {WireText(101, "\r        Alice:  hello"), WireInt16(114, 0)}),
		WireReply(7, 1, {WireText(100, "Incorrect login.")}),
		WireRequest(109),
		WireRequest(301, {WireInt16(103, 5), WireInt16(104, 128), WireText(102, "Bob")}),
		// Larger than the reader's first buffer: it has to grow for this one.
		WireRequest(355, {WireText(101, std::string(65535, 'x')),
			WireText(101, std::string(40000, 'y'))}),
		WireRequest(111, {WireText(101, "bye")}),
	};
	std::vector<uint8_t> stream;
	std::vector<Taken> expected;
	for (const WireTransaction& transaction : sent) {
		std::vector<uint8_t> bytes = WireEncode(transaction);
		Append(&stream, bytes);
		expected.push_back({WireRead32(bytes.data()), WireRead32(bytes.data() + 4),
			WireRead32(bytes.data() + 8), WireRead16(bytes.data() + 20),
			std::vector<uint8_t>(bytes.begin() + kWireHeaderSize, bytes.end())});
	}
	for (size_t chunk : {size_t(1), size_t(3), size_t(21), size_t(22), size_t(23),
			size_t(4096), stream.size()}) {
		SCOPED_TRACE("pieces of " + std::to_string(chunk));
		bool broken = true;
		EXPECT_EQ(ReadInPieces(stream, chunk, &broken), expected);
		EXPECT_FALSE(broken);
	}
}


TEST(TransactionReaderTest, TheAnnouncedSizeFramesThePayloadUpToItsBound)
{
	struct {
		const char* name;
		uint32_t totalSize;
		size_t payload;
		bool broken;
	} cases[] = {
		{"no payload at all", 0, 0, false},
		{"only the count's two bytes", 2, 0, false},
		{"a size too small for the count still frames one byte", 1, 1, false},
		{"an ordinary payload", 10, 8, false},
		{"the largest payload", kMaxPayloadSize + 2, kMaxPayloadSize, false},
		{"one byte past it", kMaxPayloadSize + 3, 0, true},
		{"the largest size there is", 0xFFFFFFFF, 0, true},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		std::vector<uint8_t> stream = Header(106, 9, test.totalSize);
		if (!test.broken)
			stream.resize(stream.size() + test.payload, 'p');
		// A second transaction behind it, which only a sound frame reaches.
		Append(&stream, Header(111, 10, 2));
		bool broken = false;
		std::vector<Taken> taken = ReadInPieces(stream, 1 << 20, &broken);
		EXPECT_EQ(broken, test.broken);
		if (test.broken) {
			EXPECT_TRUE(taken.empty());
			continue;
		}
		ASSERT_EQ(taken.size(), 2u);
		EXPECT_EQ(taken[0].payload.size(), test.payload);
		EXPECT_EQ(taken[1].trans, 10u);
	}
}


// A server may announce the largest payload and send little of it, again and
// again: the buffer follows the bytes that came, not the announcement, and is
// given back once the large transaction is gone.
TEST(TransactionReaderTest, TheBufferGrowsWithWhatArrivesAndShrinksAfterwards)
{
	TransactionReader reader;
	std::vector<uint8_t> header = Header(355, 1, kMaxPayloadSize + 2);
	ASSERT_EQ(reader.Feed(header.data(), header.size()), header.size());
	std::vector<uint8_t> piece(100 * 1024, 'z');
	size_t fed = 0;
	while (fed < piece.size())
		fed += reader.Feed(piece.data() + fed, piece.size() - fed);
	size_t room = 0;
	ASSERT_NE(reader.Room(&room), nullptr);
	EXPECT_LE(header.size() + piece.size() + room, 4 * piece.size())
		<< "the buffer grew past what arrived";

	std::vector<uint8_t> rest(kMaxPayloadSize - piece.size(), 'z');
	fed = 0;
	while (fed < rest.size())
		fed += reader.Feed(rest.data() + fed, rest.size() - fed);
	TransactionReader::Transaction transaction;
	ASSERT_TRUE(reader.Next(&transaction));
	EXPECT_EQ(transaction.payloadLength, kMaxPayloadSize);
	EXPECT_FALSE(reader.Next(&transaction));
	ASSERT_NE(reader.Room(&room), nullptr);
	EXPECT_LE(room, 64u * 1024) << "the large buffer was kept";
}


// A caller that feeds on while whole transactions wait in the buffer is
// refused once it is full; what was taken in is all handed out, in order.
TEST(TransactionReaderTest, AFullBufferOfWholeTransactionsRefusesMoreAndLosesNothing)
{
	std::vector<uint8_t> large = WireEncode(WireRequest(355,
		{WireText(101, std::string(65535, 'l')), WireText(101, std::string(65535, 'm')),
			WireText(101, std::string(65535, 'n'))}));
	std::vector<uint8_t> small = WireEncode(WireRequest(106, {WireText(101, "hi")}));
	std::vector<uint8_t> stream = large;
	for (int i = 0; i < 60000; i++)
		Append(&stream, small);

	TransactionReader reader;
	size_t fed = 0;
	auto feedUntilRefused = [&] {
		while (fed < stream.size()) {
			size_t count = reader.Feed(stream.data() + fed, stream.size() - fed);
			if (count == 0)
				return;
			fed += count;
		}
	};
	feedUntilRefused();
	TransactionReader::Transaction transaction;
	ASSERT_TRUE(reader.Next(&transaction));
	EXPECT_EQ(transaction.payloadLength, large.size() - kWireHeaderSize);

	// Fed on without taking: the buffer fills with whole ones, then refuses.
	feedUntilRefused();
	EXPECT_LT(fed, stream.size());
	size_t taken = 0;
	while (reader.Next(&transaction)) {
		ASSERT_EQ(std::string(transaction.payload + 4, transaction.payload + 6), "hi");
		taken++;
	}
	EXPECT_EQ(taken, (fed - large.size()) / small.size());
	EXPECT_FALSE(reader.IsBroken());
}


TEST(TransactionWriterTest, FrameCarriesItsParametersCountAndSizes)
{
	TransactionWriter writer;
	writer.AddInt16(103, 0x1234);
	writer.AddInt32(108, 0x01020304);
	writer.AddParam(102, "Al", 2);
	writer.AddTrailingParam(101, 5);
	writer.Finish(108, 0x0A0B0C0D);
	const std::vector<uint8_t> expected = {
		0, 0, 0, 108, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 0,
		// 2 for the count, 6 + 8 + 6 + 4 for the parameters, 5 sent behind.
		0, 0, 0, 31, 0, 0, 0, 31, 0, 4,
		0, 103, 0, 2, 0x12, 0x34,
		0, 108, 0, 4, 1, 2, 3, 4,
		0, 102, 0, 2, 'A', 'l',
		0, 101, 0, 5,
	};
	EXPECT_EQ(std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size()), expected);

	TransactionWriter empty;
	empty.Finish(300, 1);
	EXPECT_EQ(std::vector<uint8_t>(empty.Data(), empty.Data() + empty.Size()),
		(std::vector<uint8_t>{0, 0, 1, 44, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2,
			0, 0}));
}


namespace {

std::vector<WireParam>
WrittenPath(const FolderPath& path, const TextEncoding& encoding,
	TransactionWriter::PathAdded* added)
{
	TransactionWriter writer;
	*added = writer.AddFolderPath(path, encoding);
	writer.Finish(200, 1);
	return WireParseParams(writer.Data() + kWireHeaderSize, writer.Size() - kWireHeaderSize);
}

} // namespace


// A path whose names do not all fit the parameter's 511 bytes is not added at all: one that
// left names out would name another folder. A name is cut to what its length byte can say
// before it is measured.
TEST(TransactionWriterTest, FolderPathsNestTheirNamesWithinTheParameter)
{
	const std::string a255(255, 'a');
	struct {
		const char* what;
		FolderPath path;
		TransactionWriter::PathAdded added;
		std::vector<uint8_t> data;
	} cases[] = {
		{"root", FolderPath(), TransactionWriter::kPathRoot, {}},
		{"one name", FolderPath({"Docs"}), TransactionWriter::kPathAdded,
			{0, 1, 0, 0, 4, 'D', 'o', 'c', 's'}},
		{"a slash inside a name", FolderPath({"a/b", "c"}), TransactionWriter::kPathAdded,
			{0, 2, 0, 0, 3, 'a', '/', 'b', 0, 0, 1, 'c'}},
		{"an empty name", FolderPath({""}), TransactionWriter::kPathAdded, {0, 1, 0, 0, 0}},
		{"511 bytes", FolderPath({a255, std::string(248, 'b')}), TransactionWriter::kPathAdded,
			{}},
		{"511 bytes once the first name is cut", FolderPath({std::string(300, 'a'),
			std::string(248, 'b')}), TransactionWriter::kPathAdded, {}},
		{"512 bytes", FolderPath({a255, std::string(249, 'b')}),
			TransactionWriter::kPathTooLong, {}},
		{"too many names", FolderPath(std::vector<std::string>(200, "x")),
			TransactionWriter::kPathTooLong, {}},
		{"too long before a last short name", FolderPath({a255, std::string(250, 'b'), "c"}),
			TransactionWriter::kPathTooLong, {}},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		TransactionWriter::PathAdded added = TransactionWriter::kPathAdded;
		std::vector<WireParam> params = WrittenPath(test.path, TextEncoding(), &added);
		EXPECT_EQ(added, test.added);
		EXPECT_EQ(TransactionWriter::FitsFolderPath(test.path, TextEncoding()),
			test.added != TransactionWriter::kPathTooLong);
		bool written = test.added == TransactionWriter::kPathAdded;
		ASSERT_EQ(params.size(), written ? 1u : 0u);
		if (!written)
			continue;
		EXPECT_EQ(params[0].type, 202);
		const std::vector<uint8_t>& data = params[0].data;
		if (!test.data.empty()) {
			EXPECT_EQ(data, test.data);
			continue;
		}
		ASSERT_EQ(data.size(), 511u);
		EXPECT_EQ(WireRead16(data.data()), 2);
		EXPECT_EQ(data[4], 255);
		EXPECT_EQ(std::string(data.begin() + 5, data.begin() + 5 + 255), a255);
		EXPECT_EQ(data[2 + 3 + 255 + 2], 248);
		EXPECT_EQ(data.back(), 'b');
	}
}


namespace {

std::string
Repeat(const std::string& text, int times)
{
	std::string repeated;
	for (int i = 0; i < times; i++)
		repeated += text;
	return repeated;
}

} // namespace


// The cut of a long name falls between two characters of the encoding it reads in: a byte
// cut at 255 would split the 128th "é" or "日" in two.
TEST(TransactionWriterTest, LongNamesAreCutBetweenCharacters)
{
	struct {
		const char* what;
		TextEncoding::Choice encoding;
		std::string name;
		size_t kept;
	} cases[] = {
		{"UTF-8, read as such", TextEncoding::kAutomatic, Repeat("\xC3\xA9", 200), 254},
		{"UTF-8 chosen", TextEncoding::kUtf8, Repeat("\xC3\xA9", 200), 254},
		{"Shift JIS, read as such", TextEncoding::kAutomatic, Repeat("\x93\xFA", 200), 254},
		{"Shift JIS chosen", TextEncoding::kShiftJis, "a" + Repeat("\x93\xFA", 200), 255},
		{"Shift JIS chosen, one byte less", TextEncoding::kShiftJis, Repeat("\x93\xFA", 200),
			254},
		{"Mac Roman", TextEncoding::kMacRoman, Repeat("\x8E", 300), 255},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		TransactionWriter::PathAdded added;
		std::vector<WireParam> params = WrittenPath(FolderPath({test.name, "z"}),
			TextEncoding(test.encoding), &added);
		ASSERT_EQ(params.size(), 1u);
		const std::vector<uint8_t>& data = params[0].data;
		ASSERT_GE(data.size(), 5u);
		EXPECT_EQ(data[4], test.kept);
		ASSERT_EQ(data.size(), 2u + 3 + test.kept + 3 + 1);
		EXPECT_EQ(std::string(data.begin() + 5, data.begin() + 5 + test.kept),
			test.name.substr(0, test.kept));
		EXPECT_EQ(data.back(), 'z');
	}
}
