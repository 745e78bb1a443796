/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The file management requests, read back by the loopback tools' own decoder, and the
// get-info replies of both servers' forms, dates included.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileCommands.h"
#include "FileInfo.h"
#include "FolderPath.h"
#include "HotlineDate.h"
#include "HotlineProtocol.h"
#include "HotlineWire.h"
#include "TextEncoding.h"
#include "TransactionWriter.h"


namespace {

// Drives FileCommands and FileInfo from opposite ends of the same wire format. A request goes
// through a TransactionWriter, its header is skipped, and the parameters are parsed back into
// type-and-bytes pairs that must equal a hand-built list. A get-info reply goes the other way:
// wire parameters are encoded, the header is cut off, and FileInfo::FromReply reads what is left.
// Every request gets a writer of its own, so the tests share no state beyond the constant
// encoding.
typedef std::vector<uint8_t> Bytes;

const TextEncoding kEncoding;

// Builds the expected path field without using FolderPath: a 16-bit count, then for each name a
// 16-bit zero, a one-byte length and the bytes. {"Docs", "Old"} takes 2 + 7 + 6 = 15 bytes, and an
// empty list is just the zero count. Names must stay within 255 bytes, since the length has one
// byte.
Bytes
Path(const std::vector<std::string>& names)
{
	Bytes bytes;
	WireAppend16(&bytes, (uint16_t)names.size());
	for (const std::string& name : names) {
		WireAppend16(&bytes, 0);
		bytes.push_back((uint8_t)name.size());
		bytes.insert(bytes.end(), name.begin(), name.end());
	}
	return bytes;
}


Bytes
Text(const std::string& text)
{
	return Bytes(text.begin(), text.end());
}


// The fields as the server reads them: type and bytes, in order.
std::vector<std::pair<uint16_t, Bytes>>
Written(const std::function<bool(FileCommands&)>& build, bool* built)
{
	TransactionWriter writer;
	FileCommands commands(&writer, kEncoding);
	*built = build(commands);
	// The same command and transaction number do for all requests, because the comparison starts
	// after the header that holds them.
	writer.Finish(kCmdGetFileInfo, 1);
	std::vector<std::pair<uint16_t, Bytes>> fields;
	for (const WireParam& param : WireParseParams(writer.Data() + kWireHeaderSize,
			writer.Size() - kWireHeaderSize))
		fields.push_back({param.type, param.data});
	return fields;
}


// The order of fields matters, as the vectors are compared element by element; what labels a
// failure.
struct RequestCase {
	const char* what;
	std::function<bool(FileCommands&)> build;
	std::vector<std::pair<uint16_t, Bytes>> fields;
};


// Field 201 carries the item's name, 202 the folder it is in, 212 the destination, 211 a new name
// and 210 the comment. Whether a root folder is written out or left out differs by request, so the
// root cases are not interchangeable.
TEST(FileCommandsTest, RequestsCarryTheirFieldsInOrder)
{
	const RequestCase cases[] = {
		{"info in a sub-folder", [](FileCommands& c) {
			return c.GetInfo(FolderPath({"Docs", "Old"}), "a.txt"); },
			{{201, Text("a.txt")}, {202, Path({"Docs", "Old"})}}},
		{"info at the root leaves 202 out", [](FileCommands& c) {
			return c.GetInfo(FolderPath(), "a.txt"); },
			{{201, Text("a.txt")}}},
		{"rename and comment", [](FileCommands& c) {
			return c.SetInfo(FolderPath({"Docs"}), "a.txt", "b.txt", "hello"); },
			{{201, Text("a.txt")}, {202, Path({"Docs"})}, {211, Text("b.txt")},
				{210, Text("hello")}}},
		{"an empty comment clears it", [](FileCommands& c) {
			// Null and empty differ here: the null new name leaves 211 out, while the empty
			// comment is still written as a 210 of no bytes.
			return c.SetInfo(FolderPath(), "a.txt", nullptr, ""); },
			{{201, Text("a.txt")}, {210, Text("")}}},
		{"delete", [](FileCommands& c) {
			return c.Delete(FolderPath({"Docs"}), "Old"); },
			{{201, Text("Old")}, {202, Path({"Docs"})}}},
		{"new folder", [](FileCommands& c) {
			return c.NewFolder(FolderPath({"Docs"}), "New"); },
			{{201, Text("New")}, {202, Path({"Docs"})}}},
		{"move to the root names the root", [](FileCommands& c) {
			// The destination is sent even when it is the root, as a path with a count of zero.
			return c.Move(FolderPath({"Docs"}), "a.txt", FolderPath()); },
			{{201, Text("a.txt")}, {202, Path({"Docs"})}, {212, Path({})}}},
		{"move into a folder", [](FileCommands& c) {
			return c.Move(FolderPath(), "a.txt", FolderPath({"Docs", "Old"})); },
			{{201, Text("a.txt")}, {212, Path({"Docs", "Old"})}}},
		{"a slash stays inside its name", [](FileCommands& c) {
			// "a/b" must go out as one name of three bytes with a path count of 1; splitting at
			// the slash would name a folder b inside a.
			return c.Move(FolderPath({"a/b"}), "a/b.txt", FolderPath({"c", "d/e"})); },
			{{201, Text("a/b.txt")}, {202, Path({"a/b"})}, {212, Path({"c", "d/e"})}}},
		{"alias at the root sends both paths", [](FileCommands& c) {
			// Unlike get-info and move, which drop 202 for a root source, an alias writes it as an
			// empty path.
			return c.MakeAlias(FolderPath(), "a.txt", FolderPath()); },
			{{201, Text("a.txt")}, {202, Path({})}, {212, Path({})}}},
		{"alias into a folder", [](FileCommands& c) {
			return c.MakeAlias(FolderPath({"Docs"}), "a.txt", FolderPath({"Links"})); },
			{{201, Text("a.txt")}, {202, Path({"Docs"})}, {212, Path({"Links"})}}},
		{"alias under a name of its own", [](FileCommands& c) {
			return c.MakeAlias(FolderPath(), "a.txt", FolderPath(), "a link"); },
			{{201, Text("a.txt")}, {202, Path({})}, {212, Path({})}, {211, Text("a link")}}},
	};
	for (const RequestCase& request : cases) {
		bool built = false;
		EXPECT_EQ(Written(request.build, &built), request.fields) << request.what;
		EXPECT_TRUE(built) << request.what;
	}
}


TEST(FileCommandsTest, RequestsThatNameNothingAreNotBuilt)
{
	// An empty new name with a null comment changes nothing, so it is refused just as two nulls
	// are; an empty comment would have been a request.
	const std::function<bool(FileCommands&)> builds[] = {
		[](FileCommands& c) { return c.GetInfo(FolderPath({"Docs"}), ""); },
		[](FileCommands& c) { return c.Delete(FolderPath(), nullptr); },
		[](FileCommands& c) { return c.NewFolder(FolderPath(), ""); },
		[](FileCommands& c) { return c.SetInfo(FolderPath(), "a", nullptr, nullptr); },
		[](FileCommands& c) { return c.SetInfo(FolderPath(), "a", "", nullptr); },
		[](FileCommands& c) { return c.Move(FolderPath(), "", FolderPath({"Docs"})); },
		[](FileCommands& c) { return c.MakeAlias(FolderPath(), "", FolderPath()); },
	};
	for (size_t i = 0; i < std::size(builds); i++) {
		// Starts true so that the check below passes on the builder's own false and not on a
		// leftover value.
		bool built = true;
		// A refused request must also leave the writer without a field, so the arguments have to
		// be checked before anything is written.
		EXPECT_TRUE(Written(builds[i], &built).empty()) << i;
		EXPECT_FALSE(built) << i;
	}
}


// FromReply takes the parameters alone, so the encoded header is cut off here.
Bytes
Payload(const std::vector<WireParam>& params)
{
	WireTransaction reply = WireReply(1, 0, params);
	Bytes encoded = WireEncode(reply);
	return Bytes(encoded.begin() + kWireHeaderSize, encoded.end());
}


WireParam
Date(const Bytes& bytes)
{
	return WireBytes(kFieldFileCreated, bytes);
}


TEST(FileCommandsTest, InfoRepliesOfBothServers)
{
	// 1904 and the seconds since, written little-endian; the year and the seconds into it.
	Bytes since1904 = {0x70, 0x07, 0, 0, 0xe7, 0x4b, 0x61, 0x4c};
	// 0x07ea is 2026 and 0x01cff617 is 30406167 seconds, or 351 days and 22:09:27, which gives 18
	// December. In the form above, just the year is byte-swapped; its seconds are still read high
	// byte first.
	Bytes intoTheYear = {0x07, 0xea, 0, 0, 0x01, 0xcf, 0xf6, 0x17};
	time_t firstDate = 0;
	time_t secondDate = 0;
	// The expected times come from the decoder itself, so this test checks that FileInfo carries
	// both dates over, not the calendar arithmetic.
	ASSERT_TRUE(HotlineDate::Decode(since1904.data(), since1904.size(), &firstDate));
	ASSERT_TRUE(HotlineDate::Decode(intoTheYear.data(), intoTheYear.size(), &secondDate));
	WireParam created = Date(since1904);
	WireParam modified = WireBytes(kFieldFileModified, intoTheYear);
	Bytes first = Payload({WireText(213, "TEXT"), WireText(205, "TEXT"),
		WireText(206, "ttxt"), WireInt32(207, 1234), WireText(201, "a.txt"), created, modified,
		WireText(210, "no comment")});
	// The same fields in another order, with words instead of four-letter codes in 205 and 206;
	// the folder and type tests must therefore rest on 213.
	Bytes second = Payload({WireText(201, "a.txt"), WireText(205, "Text File"),
		WireText(206, "SimpleText"), WireText(210, ""), WireText(213, "TEXT"), created,
		modified, WireInt32(207, 1234)});
	for (const Bytes& payload : {first, second}) {
		FileInfo info = FileInfo::FromReply(payload.data(), payload.size());
		EXPECT_EQ(info.name, "a.txt");
		EXPECT_EQ(info.typeCode, "TEXT");
		EXPECT_EQ(info.size, 1234u);
		EXPECT_TRUE(info.hasCreated && info.hasModified);
		EXPECT_EQ(info.created, firstDate);
		EXPECT_EQ(info.modified, secondDate);
		EXPECT_FALSE(info.IsFolder());
		EXPECT_FALSE(info.LooksMissing());
	}
	// What the two forms do not share is checked apart from the loop.
	FileInfo a = FileInfo::FromReply(first.data(), first.size());
	EXPECT_EQ(a.comment, "no comment");
	EXPECT_EQ(a.creator, "ttxt");
	FileInfo b = FileInfo::FromReply(second.data(), second.size());
	EXPECT_EQ(b.kind, "Text File");
	EXPECT_EQ(b.creator, "SimpleText");
}


TEST(FileCommandsTest, FolderAskedByItsPathAndAMissingFileTakenForSuccess)
{
	Bytes zero(8, 0);
	// The explicit length of 5 keeps the zero byte inside the name field, and FileInfo must drop
	// it to give "Docs".
	Bytes folder = Payload({WireText(213, "fldr"), WireText(205, "fldr"),
		WireText(206, "n/a "), WireInt32(207, 4096), WireBytes(201, Text(std::string("Docs\0",
			5)))});
	FileInfo docs = FileInfo::FromReply(folder.data(), folder.size());
	EXPECT_EQ(docs.name, "Docs");
	EXPECT_TRUE(docs.IsFolder());
	EXPECT_FALSE(docs.LooksMissing());

	// Such a reply reports success and a plausible type; the zero dates and zero size are what
	// mark the file as missing.
	Bytes missing = Payload({WireText(201, "gone.txt"), WireText(205, "Text File"),
		WireText(206, "SimpleText"), WireText(210, ""), WireText(213, "TEXT"), Date(zero),
		WireBytes(kFieldFileModified, zero), WireInt32(207, 0)});
	FileInfo gone = FileInfo::FromReply(missing.data(), missing.size());
	EXPECT_TRUE(gone.LooksMissing());
	EXPECT_FALSE(gone.hasCreated);

	// A size of zero is not enough to look missing: this file has a creation date, nine seconds
	// into 2026.
	Bytes empty = Payload({WireText(201, "empty.txt"), WireText(213, "TEXT"),
		Date({0x07, 0xea, 0, 0, 0, 0, 0, 9}), WireInt32(207, 0)});
	EXPECT_FALSE(FileInfo::FromReply(empty.data(), empty.size()).LooksMissing());
}

} // namespace
