/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <QString>
#include <QTextBoundaryFinder>

#include "Utf8Text.h"

namespace {

// Mixed 1-, 2-, 3- and 4-byte characters.
const char* const kSample = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";

int32
QtUnits(const std::string& bytes, int32 length)
{
	return (int32)QString::fromUtf8(bytes.data(), length).size();
}

TEST(Utf8TextTest, OffsetsAndPositionsAgreeWithQtAcrossCheckpoints)
{
	Utf8Text text;
	std::string model;
	for (int i = 0; i < 600; i++)
		model += kSample;
	text.Insert(0, model.data(), (int32)model.size());
	ASSERT_EQ(text.Bytes(), model);
	ASSERT_EQ(text.Units(), QtUnits(model, (int32)model.size()));

	for (int32 offset = 0; offset <= (int32)model.size(); offset++) {
		bool boundary = offset == (int32)model.size() || ((uint8)model[offset] & 0xC0) != 0x80;
		int32 start = offset;
		while (((uint8)model[start] & 0xC0) == 0x80)
			start--;
		ASSERT_EQ(text.PositionOf(offset), QtUnits(model, start)) << "offset " << offset;
		if (boundary) {
			ASSERT_EQ(text.OffsetOf(text.PositionOf(offset)), offset);
		}
		ASSERT_EQ(text.CharStart(offset), start);
	}
}

TEST(Utf8TextTest, MalformedBytesStandAloneAndKeepTheirOffsets)
{
	Utf8Text text;
	// Mac Roman "e acute", a cut-short euro sign, then a lone continuation byte.
	QString shown = text.Insert(0, "caf\x8e \xE2\x82!\xA9", 9);
	EXPECT_EQ(shown, QString::fromUtf16(u"caf\uFFFD \uFFFD\uFFFD!\uFFFD"));
	EXPECT_EQ(text.Length(), 9);
	EXPECT_EQ(text.PositionOf(7), 7);
	EXPECT_EQ(text.OffsetOf(8), 8);

	// A lead byte and a continuation inserted apart stay two characters, as Qt shows them.
	Utf8Text split;
	split.Insert(0, "\xC3", 1);
	split.Insert(1, "\xA9", 1);
	EXPECT_EQ(split.Bytes(), "\xC3\xA9");
	EXPECT_EQ(split.Units(), 2);
	EXPECT_EQ(split.PositionOf(1), 1);
}

TEST(Utf8TextTest, EditsAnywhereMatchAPlainString)
{
	Utf8Text text;
	std::string model;
	std::mt19937 random(7);
	const std::string pieces[] = {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n",
		"word "};
	for (int step = 0; step < 3000; step++) {
		// Offsets at character starts only, as a text view rounds them.
		int32 offset = text.CharStart((int32)(random() % (model.size() + 1)));
		if (random() % 4 != 0 || model.empty()) {
			const std::string& piece = pieces[random() % 6];
			text.Insert(offset, piece.data(), (int32)piece.size());
			model.insert(offset, piece);
		} else {
			int32 end = text.CharStart(offset + (int32)(random() % 12));
			text.Remove(offset, end);
			model.erase(offset, end - offset);
		}
		ASSERT_EQ(text.Bytes(), model) << "step " << step;
		ASSERT_EQ(text.PositionOf(offset), QtUnits(model, offset)) << "step " << step;
	}
	EXPECT_EQ(text.Units(), QtUnits(model, (int32)model.size()));
}

// Runs of plain ASCII long enough to fill whole strides, with wider characters put into them,
// taken out again and appended after them: every offset and position still agrees with Qt.
TEST(Utf8TextTest, PlainStridesAgreeWithQtThroughEdits)
{
	struct Edit {
		const char* what;
		int32 offset;
		const char* inserted;
		int32 removed;
	};
	const Edit edits[] = {
		{"plain text", 0, "", 0},
		{"a euro sign inside the second stride", 1500, "\xE2\x82\xAC", 0},
		{"an e acute at a stride's start", 1024, "\xC3\xA9", 0},
		{"the euro sign taken out again", 1502, "", 3},
		{"an emoji at the very end", -1, "\xF0\x9F\x98\x80", 0},
		{"two strides removed from the front", 0, "", 2048},
	};
	Utf8Text text;
	std::string model(3 * 1024 + 100, 'p');
	text.Insert(0, model.data(), (int32)model.size());
	for (const Edit& edit : edits) {
		int32 offset = edit.offset < 0 ? (int32)model.size() : edit.offset;
		if (edit.removed > 0) {
			text.Remove(offset, offset + edit.removed);
			model.erase(offset, edit.removed);
		}
		text.Insert(offset, edit.inserted, (int32)strlen(edit.inserted));
		model.insert(offset, edit.inserted);
		ASSERT_EQ(text.Bytes(), model) << edit.what;
		ASSERT_EQ(text.Units(), QtUnits(model, (int32)model.size())) << edit.what;
		for (int32 at = 0; at <= (int32)model.size(); at++) {
			int32 start = at;
			while (start < (int32)model.size() && ((uint8)model[start] & 0xC0) == 0x80)
				start--;
			int32 position = QtUnits(model, start);
			ASSERT_EQ(text.PositionOf(at), position) << edit.what << ", offset " << at;
			ASSERT_EQ(text.OffsetOf(position), start) << edit.what << ", offset " << at;
		}
	}
}

TEST(Utf8TextTest, ReplacedUnitsBecomeUtf8)
{
	Utf8Text text;
	text.Insert(0, "ab", 2);
	text.ReplaceUnits(1, 0, QString::fromUtf16(u"\u00E9\U0001F600\u2029"));
	EXPECT_EQ(text.Bytes(), "a\xC3\xA9\xF0\x9F\x98\x80\nb");
	EXPECT_EQ(text.Units(), 6);
	EXPECT_EQ(text.OffsetOf(4), 7);
	text.ReplaceUnits(1, 3, QString());
	EXPECT_EQ(text.Bytes(), "a\nb");
}

// Long runs without a space get zero-width breaks between graphemes, never inside one, and
// the bytes, the offsets and the text without the breaks stay exactly those given.
TEST(Utf8TextTest, LongRunsGetBreaksBetweenGraphemesOnlyAndKeepTheirOffsets)
{
	struct Case {
		const char* what;
		std::string unit;
		int repeats;
		bool broken;
	};
	const Case cases[] = {
		{"ASCII", "w", 5000, true},
		{"accented letters", "\xC3\xA9", 2000, true},
		{"a base and its combining mark", "e\xCC\x81", 1000, true},
		{"emoji, each a surrogate pair", "\xF0\x9F\x98\x80", 1000, true},
		{"malformed bytes", "\x8E\xA9", 1000, true},
		{"CR LF pairs", "\r\n", 1000, false},
		{"words of a short line's length", std::string(200, 'w') + " ", 20, false},
		{"a zero-width space of the server's own", "w\xE2\x80\x8B", 1000, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string model = "<";
		for (int i = 0; i < c.repeats; i++)
			model += c.unit;
		model += ">";
		Utf8Text text;
		text.SetBreaksLongRuns(true);
		QString shown = text.Insert(0, model.data(), (int32)model.size());
		QString plain = QString::fromUtf8(model.data(), (qsizetype)model.size());
		plain.replace(u"\r\n"_qs, u"\n"_qs);
		ASSERT_EQ(text.Bytes(), model);
		ASSERT_EQ(text.Units(), (int32)shown.size());
		EXPECT_EQ(text.WithoutBreaks(0, shown), plain);
		EXPECT_EQ(shown.size() > plain.size(), c.broken);

		// No stretch without a break opportunity is long enough to stall Qt's layout.
		QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown);
		qsizetype longest = 0;
		for (qsizetype from = 0, to = lines.toNextBoundary(); to > 0;
			from = to, to = lines.toNextBoundary()) {
			longest = std::max(longest, to - from);
		}
		EXPECT_LE(longest, 300);

		// Every break stands between two graphemes.
		QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, plain);
		for (qsizetype i = 0; i < shown.size(); i++) {
			if (text.OffsetOf((int32)i) == text.OffsetOf((int32)i + 1) && shown[i] == u'\u200B') {
				graphemes.setPosition(text.WithoutBreaks(0, shown.left(i)).size());
				ASSERT_TRUE(graphemes.isAtBoundary()) << "unit " << i;
			}
		}

		// Each character start maps to its first unit and back; a cut offset to its start.
		for (int32 offset = 0; offset <= (int32)model.size(); offset++) {
			int32 position = text.PositionOf(offset);
			int32 start = text.CharStart(offset);
			ASSERT_LE(start, offset);
			ASSERT_EQ(text.PositionOf(start), position) << "offset " << offset;
			ASSERT_EQ(text.OffsetOf(position), start) << "offset " << offset;
		}
	}
}

} // namespace
