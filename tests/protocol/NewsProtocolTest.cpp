/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The news side of the protocol without a socket: each request's fields byte for byte as
// written out by hand, the listing entries and article lists as both servers send them and
// as a lying server might, the two date forms, and threads built from parents.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <Message.h>
#include <TypeConstants.h>

#include "HotlineDate.h"
#include "HotlineWire.h"
#include "NewsArticleList.h"
#include "NewsListEntry.h"
#include "NewsReplies.h"
#include "NewsRequest.h"
#include "TextEncoding.h"
#include "TransactionReader.h"
#include "NewsThreads.h"
#include "TransactionWriter.h"


namespace {

// Tests the news code in both directions with bytes laid out in the test itself. Requests are
// written through a TransactionWriter and compared from byte 22 on, after the header and parameter
// count. Listing entries, article lists and dates go straight into their parsers, whole, cut short
// or with false lengths. Replies take the longer path: wire tools encode them, a TransactionReader
// takes them apart, and a NewsReplies function fills a BMessage. Threads are built from plain
// lists of IDs and parents.
std::vector<uint8>
Bytes(std::initializer_list<int> values)
{
	return std::vector<uint8>(values.begin(), values.end());
}


// Copies by range, so a zero byte inside the text is kept, which the names ended by a zero byte
// need.
void
Append(std::vector<uint8>* out, const std::string& text)
{
	out->insert(out->end(), text.begin(), text.end());
}


// Returns a copy of the bytes, because the writer that owns them ends with this function. Finish
// runs after build, when all parameters are in.
std::vector<uint8>
Frame(const std::function<void(TransactionWriter*)>& build, uint32 type)
{
	TransactionWriter writer;
	build(&writer);
	writer.Finish(type, 7);
	return std::vector<uint8>(writer.Data(), writer.Data() + writer.Size());
}


// The field below spells this path out by hand and must change with it: its length 0x0E is 2 for
// the count plus 6 for each name, two zero bytes, a length byte and three letters.
const NewsPath kCategory = {"Bun", "Cat"};
const TextEncoding kEncoding;
// 325 with two names.
const std::vector<uint8> kCategoryField = Bytes({0x01, 0x45, 0x00, 0x0E, 0x00, 0x02,
	0x00, 0x00, 0x03, 'B', 'u', 'n', 0x00, 0x00, 0x03, 'C', 'a', 't'});


// Type and length are two bytes each, high byte first: Field(327, "text/plain") starts 01 47 00
// 0A. The text must not exceed 65535 bytes.
std::vector<uint8>
Field(uint16 type, const std::string& text)
{
	std::vector<uint8> out = Bytes({type >> 8, type & 0xFF, (int)text.size() >> 8,
		(int)text.size() & 0xFF});
	Append(&out, text);
	return out;
}


std::vector<uint8>
Concat(std::initializer_list<std::vector<uint8>> parts)
{
	std::vector<uint8> out;
	for (const std::vector<uint8>& part : parts)
		out.insert(out.end(), part.begin(), part.end());
	return out;
}


// The parameter count is kept apart from params, which starts after it, at byte 22.
struct RequestCase {
	const char* name;
	uint32 type;
	std::function<void(TransactionWriter*)> build;
	uint16 count;
	std::vector<uint8> params;
};


TEST(NewsRequestTest, EachRequestCarriesExactlyItsFields)
{
	// Type 0x0146 is 326, here with a four-byte value of 9.
	const std::vector<uint8> id9 = Bytes({0x01, 0x46, 0x00, 0x04, 0, 0, 0, 9});
	const std::vector<uint8> flavour = Field(327, "text/plain");
	const RequestCase cases[] = {
		{"post to the board", 103, [](TransactionWriter* w) {
			NewsRequest::PostBoard(w, "hi\rthere");
		}, 1, Field(101, "hi\rthere")},
		{"list the root", 370, [](TransactionWriter* w) {
			// The root is expressed by leaving 325 out, not by a path of zero names.
			NewsRequest::ListBundle(w, kEncoding, {});
		}, 0, {}},
		{"list a bundle", 370, [](TransactionWriter* w) {
			NewsRequest::ListBundle(w, kEncoding, kCategory);
		}, 1, kCategoryField},
		{"list a category", 371, [](TransactionWriter* w) {
			NewsRequest::ListArticles(w, kEncoding, kCategory);
		}, 1, kCategoryField},
		{"get an article", 400, [](TransactionWriter* w) {
			NewsRequest::GetArticle(w, kEncoding, kCategory, 9);
		}, 3, Concat({kCategoryField, id9, flavour})},
		{"reply to an article", 410, [](TransactionWriter* w) {
			// The order is part of the expectation: 325, 326, 328, then 334 with four zero bytes,
			// 327 and last the body in 333.
			NewsRequest::PostArticle(w, kEncoding, kCategory, 9, "Re: x", "body");
		}, 6, Concat({kCategoryField, id9, Field(328, "Re: x"),
			Bytes({0x01, 0x4E, 0x00, 0x04, 0, 0, 0, 0}), flavour, Field(333, "body")})},
		{"delete an article and its replies", 411, [](TransactionWriter* w) {
			// Type 0x0151 is 337, a two-byte value of 1 sent along with the article's ID.
			NewsRequest::DeleteArticle(w, kEncoding, kCategory, 9);
		}, 3, Concat({kCategoryField, id9, Bytes({0x01, 0x51, 0x00, 0x02, 0x00, 0x01})})},
		{"delete a category", 380, [](TransactionWriter* w) {
			NewsRequest::DeleteItem(w, kEncoding, kCategory);
		}, 1, kCategoryField},
		{"new bundle, name ended by a zero byte", 381, [](TransactionWriter* w) {
			// The last argument adds the zero byte, and the field length counts it: 4 for "Bun".
			// With false the length is 3.
			NewsRequest::NewBundle(w, kEncoding, {}, "Bun", true);
		}, 1, Field(201, std::string("Bun\0", 4))},
		{"new bundle, the name alone", 381, [](TransactionWriter* w) {
			NewsRequest::NewBundle(w, kEncoding, kCategory, "Bun", false);
		}, 2, Concat({kCategoryField, Field(201, "Bun")})},
		{"new category at the root", 382, [](TransactionWriter* w) {
			// A category's name goes in 322, while a bundle's goes in 201.
			NewsRequest::NewCategory(w, kEncoding, {}, "Cat");
		}, 1, Field(322, "Cat")},
	};
	for (const RequestCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<uint8> frame = Frame(c.build, c.type);
		// Makes sure that the fixed offsets below exist before they are read.
		ASSERT_GE(frame.size(), 22u);
		EXPECT_EQ(frame[2] << 8 | frame[3], (int)c.type);
		EXPECT_EQ(frame[20] << 8 | frame[21], c.count);
		std::vector<uint8> params(frame.begin() + 22, frame.end());
		EXPECT_EQ(params, c.params);
		// The size in the header covers the two bytes of the parameter count as well, so listing
		// the root, with no parameters, gives 2.
		uint32 size = frame[12] << 24 | frame[13] << 16 | frame[14] << 8 | frame[15];
		EXPECT_EQ(size, params.size() + 2);
	}
}


TEST(NewsRequestTest, NamesAndTextsAreCutToWhatTheirLengthsCanSay)
{
	std::string longName(300, 'n');
	std::vector<uint8> frame = Frame([&](TransactionWriter* w) {
		NewsRequest::ListBundle(w, kEncoding, {longName});
	}, 370);
	// The parts are the header with the count, the field's type and length, the name count, the
	// name's two zero bytes and length byte, then 255 of the 300 letters. The length byte checked
	// next is at offset 30.
	ASSERT_EQ(frame.size(), 22u + 4 + 2 + 3 + 255);
	EXPECT_EQ(frame[22 + 4 + 2 + 2], 255);

	// A two-byte length can say 65535 at most. Without the cut, the low 16 bits of 70000 would
	// claim 4464 bytes while all the text followed.
	std::string longText(70000, 't');
	frame = Frame([&](TransactionWriter* w) { NewsRequest::PostBoard(w, longText); }, 103);
	EXPECT_EQ(frame.size(), 22u + 4 + 65535);
}


// A name of a path is cut between two characters of the encoding it reads in: a byte cut at
// 255 would split the 128th "é" or "日" in two and name a category the server does not have.
TEST(NewsRequestTest, PathNamesAreCutBetweenCharacters)
{
	// Each character here is two bytes, C3 A9 in UTF-8 and 93 FA in Shift JIS, so 200 of them pass
	// the limit of 255.
	std::string e(200 * 2, '\0');
	std::string sun;
	for (int i = 0; i < 200; i++) {
		e[2 * i] = '\xC3';
		e[2 * i + 1] = '\xA9';
		sun += "\x93\xFA";
	}
	// With two-byte characters 127 fit, which keeps 254 bytes. A one-byte "a" in front shifts the
	// boundary, and 1 + 254 fills all 255. In Mac Roman a character is one byte, so nothing is
	// lost to rounding.
	const struct {
		const char* what;
		TextEncoding::Choice encoding;
		std::string name;
		size_t kept;
	} cases[] = {
		{"UTF-8, read as such", TextEncoding::kAutomatic, e, 254},
		{"UTF-8 chosen", TextEncoding::kUtf8, e, 254},
		{"Shift JIS chosen", TextEncoding::kShiftJis, sun, 254},
		{"Shift JIS chosen, a byte before", TextEncoding::kShiftJis, "a" + sun, 255},
		{"Mac Roman", TextEncoding::kMacRoman, std::string(300, '\x8E'), 255},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		TextEncoding encoding(test.encoding);
		std::vector<uint8> frame = Frame([&](TransactionWriter* w) {
			// The second name shows that the length byte matches what was kept: were it wrong, a
			// reader would look for "z" in the wrong place.
			NewsRequest::ListArticles(w, encoding, {test.name, "z"});
		}, 371);
		ASSERT_EQ(frame.size(), 22u + 4 + 2 + 3 + test.kept + 3 + 1);
		EXPECT_EQ(frame[22 + 4 + 2 + 2], test.kept);
		// Offset 31 is the first byte of the first name, right after its length byte.
		EXPECT_EQ(std::string(frame.begin() + 31, frame.begin() + 31 + (long)test.kept),
			test.name.substr(0, test.kept));
		EXPECT_EQ(frame.back(), 'z');
	}
}


// A path whose names, cut as a request cuts them, do not all fit the field is not to be sent:
// cut short, it would name another bundle.
TEST(NewsRequestTest, APathFitsItsFieldOnlyWhole)
{
	const std::string n255(255, 'n');
	// Each name costs 3 bytes besides its own. 254 names take 2 + 254 * 258 = 65534 bytes and fit
	// in a field of 65535, while 255 names take 65792. Names of 300 bytes are measured as the 255
	// they are cut to. 0x10000 is one more than a 16-bit count can hold.
	const struct {
		const char* what;
		NewsPath path;
		bool fits;
	} cases[] = {
		{"the root", {}, true},
		{"254 names of 255 bytes, 65534 in all", NewsPath(254, n255), true},
		{"the same names before their cut", NewsPath(254, std::string(300, 'n')), true},
		{"255 names of 255 bytes", NewsPath(255, n255), false},
		{"more names than the count can say", NewsPath(0x10000, ""), false},
	};
	for (const auto& test : cases)
		EXPECT_EQ(NewsRequest::FitsPath(test.path, kEncoding), test.fits) << test.what;
}


// The name's length byte comes after 28 fixed bytes: type 3, the article count, 16 bytes of filler
// and 8 more. Filler other than zero makes a parser that looks too early read a wrong length.
// "General" gives 36 bytes in all.
std::vector<uint8>
CategoryEntry(const std::string& name, uint16 articles)
{
	std::vector<uint8> out = Bytes({0x00, 0x03, articles >> 8, articles & 0xFF});
	out.insert(out.end(), 16, 0xAB);
	Append(&out, std::string("\0\0\0\1\0\0\0\2", 8));
	out.push_back((uint8)name.size());
	Append(&out, name);
	return out;
}


// The defaults serve the invalid cases, where the test stops before comparing kind, count and
// name.
struct EntryCase {
	const char* name;
	std::vector<uint8> field;
	bool valid;
	NewsListEntry::Kind kind = NewsListEntry::kBundle;
	uint16 count = 0;
	std::string entryName = "";
};


TEST(NewsListEntryTest, EntriesAreReadByTheirOwnLengths)
{
	std::vector<uint8> category = CategoryEntry("General", 12);
	// The length byte still says 7, but 6 bytes of the name remain.
	std::vector<uint8> shortCategory(category.begin(), category.end() - 1);
	// A bundle has its name length at byte 4, much earlier than a category. Bytes after the name
	// are allowed and ignored, and an empty name is valid; a length that points past the field is
	// not.
	const EntryCase cases[] = {
		{"bundle", Concat({Bytes({0, 2, 0, 3, 6}), Bytes({'B', 'u', 'n', 'd', 'l', 'e'})}),
			true, NewsListEntry::kBundle, 3, "Bundle"},
		{"bundle with four bytes past its name",
			Concat({Bytes({0, 2, 0, 0, 6}), Bytes({'B', 'u', 'n', 'd', 'l', 'e', 1, 2, 3, 4})}),
			true, NewsListEntry::kBundle, 0, "Bundle"},
		{"category", category, true, NewsListEntry::kCategory, 12, "General"},
		{"category a byte short of its name", shortCategory, false},
		{"bundle whose name length runs past the field", Bytes({0, 2, 0, 1, 200, 'a'}), false},
		{"bundle without a name length", Bytes({0, 2, 0, 1}), false},
		{"too short for a type", Bytes({0, 2, 0}), false},
		{"a kind of entry neither server sends", Bytes({0, 9, 0, 0, 1, 'x'}), false},
		{"empty name", Bytes({0, 2, 0, 0, 0}), true, NewsListEntry::kBundle, 0, ""},
	};
	for (const EntryCase& c : cases) {
		SCOPED_TRACE(c.name);
		NewsListEntry entry;
		// What a failed read must leave alone.
		entry.name = "before";
		std::vector<uint8> copy = c.field;
		ASSERT_EQ(entry.Parse(copy.data(), copy.size()), c.valid);
		if (!c.valid) {
			EXPECT_EQ(entry.name, "before");
			continue;
		}
		EXPECT_EQ(entry.kind, c.kind);
		EXPECT_EQ(entry.count, c.count);
		EXPECT_EQ(entry.name, c.entryName);
	}
}


// Appends one article as a 22-byte fixed part, then title and poster with a length byte each, then
// the flavours. The fixed part holds the ID at 0, the date at 4, the parent at 12 and the flavour
// count at 20.
void
AppendArticle(std::vector<uint8>* out, uint32 id, uint32 parent, const std::string& title,
	const std::string& poster, uint16 size, uint16 flavours = 1)
{
	std::vector<uint8> fixed = Bytes({0, 0, 0, 0, 0x07, 0xEA, 0, 0, 0x01, 0xCF, 0xF6, 0x17,
		0, 0, 0, 0, 0, 0, 0, 0, flavours >> 8, flavours & 0xFF});
	// Storing into a byte keeps the low eight bits, so the shifted values need no mask.
	fixed[0] = id >> 24; fixed[1] = id >> 16; fixed[2] = id >> 8; fixed[3] = id;
	fixed[12] = parent >> 24; fixed[13] = parent >> 16; fixed[14] = parent >> 8;
	fixed[15] = parent;
	out->insert(out->end(), fixed.begin(), fixed.end());
	out->push_back((uint8)title.size());
	Append(out, title);
	out->push_back((uint8)poster.size());
	Append(out, poster);
	// Each flavour repeats the same name and size; with a count of zero the article ends after the
	// poster.
	for (uint16 i = 0; i < flavours; i++) {
		out->push_back(10);
		Append(out, "text/plain");
		out->push_back(size >> 8);
		out->push_back(size & 0xFF);
	}
}


// Ten bytes come before the first article, with the count at offset 4, high byte first. The count
// is whatever the caller claims, not what is appended later.
std::vector<uint8>
ArticleList(uint32 count)
{
	return Bytes({0, 0, 0, 0, (int)(count >> 24), (int)(count >> 16) & 0xFF,
		(int)(count >> 8) & 0xFF, (int)count & 0xFF, 0, 0});
}


TEST(NewsArticleListTest, ReadsEveryArticleTheBytesHold)
{
	std::vector<uint8> list = ArticleList(3);
	AppendArticle(&list, 1, 0, "Welcome", "adm", 120);
	// Two flavours of 65535 bytes must still give a size of 65535, neither their sum of 131070 nor
	// its low 16 bits, 65534.
	AppendArticle(&list, 2, 1, "Re: Welcome", "gst", 65535, 2);
	// The shortest article possible here: 22 fixed bytes and two zero length bytes.
	AppendArticle(&list, 3, 0, "", "", 0, 0);
	NewsArticleList parsed;
	ASSERT_TRUE(parsed.Parse(list.data(), list.size()));
	ASSERT_EQ(parsed.articles.size(), 3u);
	EXPECT_EQ(parsed.articles[0].title, "Welcome");
	EXPECT_EQ(parsed.articles[0].poster, "adm");
	EXPECT_EQ(parsed.articles[0].size, 120);
	EXPECT_TRUE(parsed.articles[0].hasDate);
	EXPECT_EQ(parsed.articles[1].id, 2u);
	EXPECT_EQ(parsed.articles[1].parent, 1u);
	EXPECT_EQ(parsed.articles[1].size, 65535);
	EXPECT_EQ(parsed.articles[2].id, 3u);
	EXPECT_EQ(parsed.articles[2].size, 0);

	// Every cut short of the whole list fails, keeps the articles read whole
	// before the cut, and never reads past it (the sanitizer build sees that).
	for (size_t cut = 0; cut < list.size(); cut++) {
		std::vector<uint8> piece(list.begin(), list.begin() + cut);
		NewsArticleList partial;
		ASSERT_FALSE(partial.Parse(piece.data(), piece.size())) << cut;
		// The third article ends on the last byte of the list, so any cut takes part of it and at
		// most two can be whole.
		ASSERT_LE(partial.articles.size(), 2u) << cut;
	}
}


TEST(NewsArticleListTest, ACountTheBytesDoNotBearOutIsAnError)
{
	// The parser has to stop where the bytes end, whatever the count claims, and still hand over
	// the article it has read.
	std::vector<uint8> list = ArticleList(0xFFFFFFFF);
	AppendArticle(&list, 1, 0, "Only", "adm", 4);
	NewsArticleList parsed;
	EXPECT_FALSE(parsed.Parse(list.data(), list.size()));
	ASSERT_EQ(parsed.articles.size(), 1u);
	EXPECT_EQ(parsed.articles[0].title, "Only");

	// A title length that runs past the end.
	list = ArticleList(1);
	AppendArticle(&list, 1, 0, "Title", "adm", 4);
	// Offset 32 is the title's length byte, after the 10-byte list head and the 22 fixed bytes; 22
	// bytes follow it, far fewer than 250.
	list[10 + 22] = 250;
	EXPECT_FALSE(parsed.Parse(list.data(), list.size()));
	// The same object still held "Only" from the first parse, so this also shows that Parse drops
	// earlier articles.
	EXPECT_TRUE(parsed.articles.empty());
}


struct DateCase {
	const char* name;
	std::vector<uint8> bytes;
	bool valid;
	int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};


TEST(HotlineDateTest, BothFormsAndAByteSwappedYear)
{
	// 0xE74B614C is 3880477004 seconds, or 44912 days and 22:16:44 after the start of 1904, hence
	// 18 December 2026. 0x1234 is year 4660, or 13330 with its bytes swapped, and neither is
	// accepted.
	const DateCase cases[] = {
		{"seconds since 1904", Bytes({0x07, 0x70, 0, 0, 0xE7, 0x4B, 0x61, 0x4C}), true,
			2026, 12, 18, 22, 16, 44},
		{"seconds into the year", Bytes({0x07, 0xEA, 0, 0, 0x01, 0xCF, 0xF6, 0x17}), true,
			2026, 12, 18, 22, 9, 27},
		{"1904 written little-endian", Bytes({0x70, 0x07, 0, 0, 0xE7, 0x4B, 0x61, 0x4C}),
			true, 2026, 12, 18, 22, 16, 44},
		{"no date", Bytes({0, 0, 0, 0, 0, 0, 0, 0}), false},
		{"a year neither way round", Bytes({0x12, 0x34, 0, 0, 0, 0, 0, 0}), false},
		{"seven bytes", Bytes({0x07, 0xEA, 0, 0, 0, 0, 0}), false},
	};
	for (const DateCase& c : cases) {
		SCOPED_TRACE(c.name);
		// A value no case expects, so that a failed decode can be seen to leave the caller's time
		// alone.
		time_t when = 12345;
		ASSERT_EQ(HotlineDate::Decode(c.bytes.data(), c.bytes.size(), &when), c.valid);
		if (!c.valid) {
			EXPECT_EQ(when, 12345);
			continue;
		}
		struct tm local;
		// The fields are compared in local time, so Decode must take the seconds as local
		// wall-clock time, not UTC.
		localtime_r(&when, &local);
		EXPECT_EQ(local.tm_year + 1900, c.year);
		EXPECT_EQ(local.tm_mon + 1, c.month);
		EXPECT_EQ(local.tm_mday, c.day);
		EXPECT_EQ(local.tm_hour, c.hour);
		EXPECT_EQ(local.tm_min, c.minute);
		EXPECT_EQ(local.tm_sec, c.second);
	}
}


// ids and parents run in parallel: parents[i] is the parent of ids[i]. The first number of a row
// is a position in these lists, not an ID.
struct ThreadCase {
	const char* name;
	std::vector<uint32> ids;
	std::vector<uint32> parents;
	// Index and depth of each row.
	std::vector<std::pair<size_t, uint32>> rows;
};


TEST(NewsThreadsTest, RepliesGoUnderTheirParents)
{
	// Rows come out depth first, with siblings in listed order. In the second case ID 3 at index 2
	// goes under ID 1, and ID 4 under it, before ID 2 at index 1 gets its turn. An article whose
	// parent is unlisted or itself becomes a root, and a loop is opened at its first listed
	// member, so no article is lost or repeated.
	const ThreadCase cases[] = {
		{"replies listed after their parent", {1, 2, 3, 4}, {0, 1, 2, 0},
			{{0, 0}, {1, 1}, {2, 2}, {3, 0}}},
		{"listed by ID, a reply after another thread", {1, 2, 3, 4}, {0, 0, 1, 3},
			{{0, 0}, {2, 1}, {3, 2}, {1, 0}}},
		{"two replies keep their order", {5, 6, 7}, {0, 5, 5}, {{0, 0}, {1, 1}, {2, 1}}},
		{"a reply listed before its parent", {9, 3}, {3, 0}, {{1, 0}, {0, 1}}},
		{"a parent that is not listed", {2, 3}, {1, 2}, {{0, 0}, {1, 1}}},
		{"its own parent", {4}, {4}, {{0, 0}}},
		{"a loop of parents", {1, 2, 3}, {3, 1, 2}, {{0, 0}, {1, 1}, {2, 2}}},
	};
	for (const ThreadCase& c : cases) {
		SCOPED_TRACE(c.name);
		std::vector<NewsThreads::Row> rows = NewsThreads::Build(c.ids, c.parents);
		std::vector<std::pair<size_t, uint32>> got;
		for (const NewsThreads::Row& row : rows)
			got.emplace_back(row.index, row.depth);
		EXPECT_EQ(got, c.rows);
	}
}


TEST(NewsThreadsTest, AChainOfTenThousandRepliesIsWalkedWithoutRecursion)
{
	const uint32 count = 10000;
	std::vector<uint32> ids(count);
	std::vector<uint32> parents(count);
	// IDs run from 1 to 10000 and each article answers the one before it. The first names parent
	// 0, which is not listed, so it is the root and the last row lies 9999 deep.
	for (uint32 i = 0; i < count; i++) {
		ids[i] = i + 1;
		parents[i] = i;
	}
	std::vector<NewsThreads::Row> rows = NewsThreads::Build(ids, parents);
	ASSERT_EQ(rows.size(), count);
	EXPECT_EQ(rows.back().index, count - 1);
	EXPECT_EQ(rows.back().depth, count - 1);
}


// Reads a reply the loopback tools encode, with the reader the session uses.
void
ReadReply(const std::vector<WireParam>& params, uint16_t claimedCount,
	void (*read)(const TransactionReader::Transaction&, TextEncoding*, BMessage*),
	BMessage* message)
{
	WireTransaction reply = WireReply(7, 0, params);
	// Sizes are computed before the false count goes in, and WireEncodeAsIs then leaves that count
	// as it is. A claimed count of 0 keeps the true one.
	WireComputeSizes(&reply);
	if (claimedCount != 0)
		reply.paramCount = claimedCount;
	std::vector<uint8_t> bytes = WireEncodeAsIs(reply);
	TransactionReader reader;
	// A failed assertion here ends this helper alone; the caller carries on with its message
	// unfilled.
	ASSERT_EQ(reader.Feed(bytes.data(), bytes.size()), bytes.size());
	TransactionReader::Transaction transaction;
	ASSERT_TRUE(reader.Next(&transaction));
	TextEncoding encoding;
	read(transaction, &encoding, message);
}


TEST(NewsRepliesTest, ListingEntriesThatLieAreCountedNotRead)
{
	std::vector<uint8> good = CategoryEntry("General", 2);
	BMessage message;
	// The reply claims one parameter but holds three, and all three must be looked at. The second
	// says its name has 99 bytes and has one.
	ReadReply({WireBytes(323, good), WireBytes(323, {0, 2, 0, 1, 99, 'x'}),
		WireBytes(323, Bytes({0, 2, 0, 0, 3, 'B', 'u', 'n', 0, 0, 0, 0}))}, 1,
		&NewsReplies::ReadListing, &message);
	// The default of -1 tells a missing field from a count of zero.
	EXPECT_EQ(message.GetInt32("unreadable", -1), 1);
	BString name;
	// The unreadable entry takes no row, so "Bun" is at index 1 although it was the third field
	// sent.
	ASSERT_EQ(message.FindString("name", 1, &name), B_OK);
	EXPECT_STREQ(name.String(), "Bun");
	const void* raw;
	ssize_t size;
	// The name's bytes as received travel beside the text meant for display.
	ASSERT_EQ(message.FindData("rawname", B_RAW_TYPE, 0, &raw, &size), B_OK);
	EXPECT_EQ(std::string((const char*)raw, (size_t)size), "General");
	EXPECT_EQ(message.GetInt32("kind", 0), NewsListEntry::kCategory);
}


TEST(NewsRepliesTest, AnArticleListWithAMiscountedReplyIsReadWhole)
{
	std::vector<uint8> list = ArticleList(2);
	AppendArticle(&list, 1, 0, "Welcome", "adm", 12);
	AppendArticle(&list, 2, 1, "Re: Welcome", "gst", 3);
	BMessage message;
	// One server claims a parameter for each article.
	ReadReply({WireBytes(321, list)}, 2, &NewsReplies::ReadArticles, &message);
	// A count of 2 with one field present is not an unreadable entry: both articles are inside
	// that one list.
	EXPECT_EQ(message.GetInt32("unreadable", -1), 0);
	int32 parent;
	ASSERT_EQ(message.FindInt32("parent", 1, &parent), B_OK);
	EXPECT_EQ(parent, 1);
	BString title;
	ASSERT_EQ(message.FindString("title", 1, &title), B_OK);
	EXPECT_STREQ(title.String(), "Re: Welcome");
}


TEST(NewsRepliesTest, AnEmptySuccessIsAnArticleThatIsGone)
{
	BMessage gone;
	// The reply reports no error and has no fields; the absence of an article is all there is to
	// go by.
	ReadReply({}, 0, &NewsReplies::ReadArticle, &gone);
	EXPECT_TRUE(gone.GetBool("missing", false));

	BMessage article;
	// The text mixes three line endings, and each must become one newline. The pair \r\n counts as
	// a single ending, or an empty line would appear after "a".
	ReadReply({WireText(328, "Title"), WireText(333, "a\r\nb\rc\nd\r")}, 0,
		&NewsReplies::ReadArticle, &article);
	EXPECT_FALSE(article.GetBool("missing", false));
	EXPECT_STREQ(article.GetString("text", ""), "a\nb\nc\nd\n");
}

}	// namespace
