/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QScrollBar>

#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <ScrollView.h>
#include <TextView.h>

#include "ControlsHarness.h"

namespace {

// Puts text into a BTextView and checks that byte offsets, styles, selection and scrolling agree
// with the same bytes kept in plain strings. Text goes in through Append() or the view's own
// calls, ColorAt() and BoldAt() read the styles back, and Edit() reaches the Qt widget beneath for
// its shown text, scroll bar and layout. Offsets count bytes while Qt counts UTF-16 units, so
// several texts are built to make the two differ. SetUp() leaves the window hidden; tests that
// depend on scrolling or layout call ShowAndWait() first.
const rgb_color kRed = make_color(180, 0, 0);
const rgb_color kBlue = make_color(0, 0, 180);
const rgb_color kGreen = make_color(0, 128, 0);

class TextViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new RecordingWindow({});
		fView = new BTextView("transcript");
		// Read-only stops the user's typing but not Insert(), Delete() or SetText(), which the
		// tests use on this view throughout.
		fView->MakeEditable(false);
		fView->MakeSelectable(true);
		// Without this the whole text has a single style, and the colour of one line would spread
		// to the others.
		fView->SetStylable(true);
		fView->SetWordWrap(true);
		BScrollView* scroll = new BScrollView("scroll", fView, 0, false, true);
		BLayoutBuilder::Group<>(fWindow, B_VERTICAL, 0)
			.SetInsets(0)
			.Add(scroll);
	}

	void TearDown() override { fWindow->Close(); }

	// Appends a line the way the transcripts do: insert at the end, then style exactly it.
	void Append(const std::string& text, const BFont* font, rgb_color color)
	{
		// Taken before the insertion, because afterwards TextLength() is the end of the new text
		// and no longer its start.
		int32 start = fView->TextLength();
		fView->Insert(start, text.data(), (int32)text.size());
		fView->SetFontAndColor(start, start + (int32)text.size(), font, B_FONT_ALL, &color);
	}

	rgb_color ColorAt(int32 offset) const
	{
		rgb_color color = {};
		fView->GetFontAndColor(offset, nullptr, &color);
		return color;
	}

	bool BoldAt(int32 offset) const
	{
		BFont font;
		fView->GetFontAndColor(offset, &font, nullptr);
		// The face is a set of bits, so bold is tested by itself and may be combined with others.
		return (font.Face() & B_BOLD_FACE) != 0;
	}

	QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(fView->Widget()); }

	RecordingWindow* fWindow;
	BTextView* fView;
};

TEST_F(TextViewTest, StylesExactlyTheByteRangesAroundMultiByteCharacters)
{
	// "Ann: " in bold red, then h, e acute, euro sign and a 4-byte emoji in plain blue.
	std::string prefix = "Ann: ";
	// These are 1 + 2 + 3 + 4 + 1 + 1 = 12 bytes but only 7 UTF-16 units, so a style range
	// mistaken for Qt positions would run past its end.
	std::string body = "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!\n";
	int32 start = fView->TextLength();
	fView->Insert(start, (prefix + body).data(), (int32)(prefix + body).size());
	fView->SetFontAndColor(start, start + 5, be_bold_font, B_FONT_ALL, &kRed);
	fView->SetFontAndColor(start + 5, fView->TextLength(), be_plain_font, B_FONT_ALL, &kBlue);
	Append("Bob: ok\n", be_plain_font, kGreen);

	EXPECT_EQ(std::string(fView->Text()), prefix + body + "Bob: ok\n");
	int32 lineEnd = (int32)(prefix + body).size();
	// Each byte is asked, including those in the middle of a character, which must report their
	// character's style. Bytes 0 to 4 are red and bold, 5 to 16 blue, and green starts at 17.
	for (int32 offset = 0; offset < fView->TextLength(); offset++) {
		rgb_color expected = offset < 5 ? kRed : offset < lineEnd ? kBlue : kGreen;
		EXPECT_EQ(ColorAt(offset), expected) << "offset " << offset;
		EXPECT_EQ(BoldAt(offset), offset < 5) << "offset " << offset;
	}
}

TEST_F(TextViewTest, BytesThatAreNotUtf8KeepTheirOffsets)
{
	// Mac Roman text from an older server, then a cut-short UTF-8 sequence.
	std::string first = "caf\x8e au lait\n";
	std::string second = "x\xE2\x82y\n";
	Append(first, be_plain_font, kRed);
	Append(second, be_plain_font, kBlue);
	Append("end\n", be_plain_font, kGreen);

	EXPECT_EQ(std::string(fView->Text()), first + second + "end\n");
	EXPECT_EQ(fView->TextLength(), (int32)(first + second + "end\n").size());
	int32 secondStart = (int32)first.size();
	// The first line has 13 bytes and the second 5, so the checks below fall on 12 and 13, then 17
	// and 18: the two sides of each seam.
	int32 thirdStart = secondStart + (int32)second.size();
	EXPECT_EQ(ColorAt(secondStart - 1), kRed);
	EXPECT_EQ(ColorAt(secondStart), kBlue);
	EXPECT_EQ(ColorAt(thirdStart - 1), kBlue);
	EXPECT_EQ(ColorAt(thirdStart), kGreen);
}

// Qt makes one paragraph break of a CR LF pair, and one of a lone CR: the offsets after such
// line ends must still land on their own bytes.
TEST_F(TextViewTest, LineEndsOfEveryKindKeepTheOffsetsAfterThem)
{
	// The lone CR after "two" is followed by a letter, so it cannot pair with an LF. The last
	// piece opens with two CR LF pairs that must give two breaks.
	std::vector<std::pair<std::string, rgb_color>> lines = {
		{"one\r\n", kRed}, {"two\r", kBlue}, {"three\n", kGreen}, {"\r\n\r\nfour", kRed}};
	std::string all;
	for (const auto& [line, color] : lines) {
		Append(line, be_plain_font, color);
		all += line;
	}

	EXPECT_EQ(std::string(fView->Text()), all);
	// Three CR LF pairs shrink to one break each, so 23 bytes are shown as 20 characters, while
	// Text() above still returns the bytes as given.
	EXPECT_EQ(Edit()->toPlainText(), QString("one\ntwo\nthree\n\n\nfour"));
	int32 offset = 0;
	for (const auto& [line, color] : lines) {
		for (size_t i = 0; i < line.size(); i++, offset++) {
			// Only the visible characters have to keep their colour; the bytes of line ends are
			// counted but not compared.
			if (line[i] == '\r' || line[i] == '\n')
				continue;
			EXPECT_EQ(ColorAt(offset), color) << "offset " << offset;
		}
	}
	// Bytes 19 to 23 have to become Qt positions 16 to 20, which fails if a pair is counted twice.
	fView->Select(all.size() - 4, all.size());
	EXPECT_EQ(Edit()->textCursor().selectedText(), QString("four"));
}

TEST_F(TextViewTest, TypingReachesOnlyAnEditableView)
{
	struct Case {
		bool editable;
		std::string expected;
	};
	for (const Case& test : {Case{false, "ab"}, Case{true, "ab\xC3\xA9x"}}) {
		SCOPED_TRACE(test.editable);
		// Resets the text for each case, so nothing typed in one run reaches the next.
		fView->SetText("ab");
		fView->MakeEditable(test.editable);
		fView->Select(2, 2);
		TypeText(fView, "\xC3\xA9x");
		EXPECT_EQ(std::string(fView->Text()), test.expected);
		EXPECT_EQ(fView->TextLength(), (int32)test.expected.size());
	}
	// The view is left as the last case made it, so the editable case must stay last. The caret
	// then stands after "ab", the two bytes of the e acute and "x": 2 + 2 + 1 = 5.
	int32 start = -1;
	int32 end = -1;
	fView->GetSelection(&start, &end);
	EXPECT_EQ(start, 5);
	EXPECT_EQ(end, 5);
}

TEST_F(TextViewTest, TheUserSelectionKeepsItsPlaceAndColoursWhenLinesArrive)
{
	Append("first line\n", be_plain_font, kRed);
	fView->Select(0, 5);
	// The insertion and its styling happen outside the selection and must not move it, even though
	// the new line gets its own colour.
	Append("second \xE2\x82\xAC line\n", be_plain_font, kBlue);

	int32 start = -1;
	int32 end = -1;
	fView->GetSelection(&start, &end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 5);
	EXPECT_EQ(ColorAt(0), kRed);
	EXPECT_EQ(ColorAt(4), kRed);
	// "first line" and its line break take 11 bytes, so 11 is the first byte of the new line.
	EXPECT_EQ(ColorAt(11), kBlue);
}

TEST_F(TextViewTest, ALongTranscriptStaysExact)
{
	fWindow->ShowAndWait();
	const rgb_color colors[] = {kRed, kBlue, kGreen};
	std::string model;
	std::vector<int32> lineStarts;
	for (int i = 0; i < 3000; i++) {
		std::string line = "line " + std::to_string(i) + " \xC3\xBC\xE2\x82\xAC\n";
		lineStarts.push_back((int32)model.size());
		model += line;
		Append(line, be_plain_font, colors[i % 3]);
		fView->ScrollToOffset(fView->TextLength());
	}
	EXPECT_EQ(std::string(fView->Text()), model);
	// The final line break opens an empty line after the 3000 written ones.
	EXPECT_EQ(fView->CountLines(), 3001);
	for (int i : {0, 1, 1500, 2998, 2999}) {
		EXPECT_EQ(ColorAt(lineStarts[i]), colors[i % 3]) << "line " << i;
		// The euro sign ends four bytes before the next line.
		int32 next = i + 1 < 3000 ? lineStarts[i + 1] : (int32)model.size();
		// The byte at next - 1 is the line break, so this is the last of the euro sign's three
		// bytes. An offset inside a character must still find that character's style.
		EXPECT_EQ(ColorAt(next - 2), colors[i % 3]) << "line " << i;
	}
	ProcessEvents();
	QScrollBar* bar = Edit()->verticalScrollBar();
	// Were there nothing to scroll, the value would equal the maximum at 0 and the next check
	// would prove nothing.
	EXPECT_GT(bar->maximum(), 0);
	EXPECT_EQ(bar->value(), bar->maximum());

	// An insertion and a deletion in the middle shift everything after them exactly.
	int32 middle = lineStarts[1500];
	fView->Insert(middle, "\xE2\x82\xAC", 3);
	model.insert(middle, "\xE2\x82\xAC");
	EXPECT_EQ(std::string(fView->Text()), model);
	EXPECT_EQ(ColorAt(lineStarts[2000] + 3), colors[2000 % 3]);
	fView->Delete(middle, middle + 3);
	model.erase(middle, 3);
	EXPECT_EQ(std::string(fView->Text()), model);
	EXPECT_EQ(ColorAt(lineStarts[2000]), colors[2000 % 3]);
}

TEST_F(TextViewTest, ScrollingToAnOffsetShowsItsLine)
{
	fWindow->ShowAndWait();
	for (int i = 0; i < 400; i++)
		Append("line " + std::to_string(i) + "\n", be_plain_font, kRed);
	fView->ScrollToOffset(fView->TextLength());
	ProcessEvents();
	QScrollBar* bar = Edit()->verticalScrollBar();
	ASSERT_GT(bar->maximum(), 0);

	fView->ScrollToOffset(0);
	EXPECT_EQ(bar->value(), 0);
	int32 offset = (int32)std::string(fView->Text()).find("line 200\n");
	fView->ScrollToOffset(offset);
	QTextCursor cursor(Edit()->document());
	// A byte offset can serve as a Qt position here only because the text is plain ASCII with
	// single LF line ends.
	cursor.setPosition(offset);
	QRect shown = Edit()->cursorRect(cursor);
	// cursorRect() is relative to the viewport, so a top of at least 0 and a bottom within its
	// height mean that the line is visible.
	EXPECT_GE(shown.top(), 0);
	EXPECT_LE(shown.bottom(), Edit()->viewport()->height());
}

TEST_F(TextViewTest, AViewThatIsNotStylableHasOneStyle)
{
	fView->SetStylable(false);
	fView->SetText("agreement text");
	// The range covers only 3 characters, yet the style must reach the whole text: offset 10 lies
	// outside the range, and 16 lies in " more", which is inserted at 14 afterwards.
	fView->SetFontAndColor(0, 3, be_bold_font, B_FONT_ALL, &kBlue);
	fView->Insert(fView->TextLength(), " more", 5);
	EXPECT_EQ(ColorAt(0), kBlue);
	EXPECT_EQ(ColorAt(10), kBlue);
	EXPECT_EQ(ColorAt(16), kBlue);
	EXPECT_TRUE(BoldAt(16));
}

// A server's line of 65,000 characters without a blank: Qt gets it in pieces it lays out in
// linear time, and it still wraps at the view's edge, keeps its styles and offsets, and
// copies as exactly its text.
TEST_F(TextViewTest, AnUnbrokenLineWrapsAtTheEdgeAndCopiesAsItsText)
{
	fWindow->ShowAndWait();
	Append("before\n", be_plain_font, kBlue);
	int32 start = fView->TextLength();
	// The line starts with a two-byte letter and ends with an e and its combining mark, so
	// characters longer than one byte stand at both ends of the run. It has 2 + 65000 + 3 + 1 =
	// 65006 bytes.
	std::string line = "\xC3\xA9" + std::string(65000, 'w') + "e\xCC\x81\n";
	Append(line, be_bold_font, kRed);
	Append("after", be_plain_font, kGreen);
	std::string model = "before\n" + line + "after";
	ASSERT_EQ(std::string(fView->Text()), model);
	for (int32 offset : {start, start + 2, start + 30000, start + 65002})
		EXPECT_EQ(ColorAt(offset), kRed) << "offset " << offset;
	EXPECT_EQ(ColorAt(start - 1), kBlue);
	EXPECT_EQ(ColorAt((int32)model.size() - 1), kGreen);
	// The count is of lines ended by a line break; the rows that wrapping makes do not add to it.
	EXPECT_EQ(fView->CountLines(), 3);

	QTextBlock block = Edit()->document()->findBlockByNumber(1);
	QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, block.text());
	qsizetype longest = 0;
	// Walks the places where Qt may break the line and keeps the widest gap between two of them.
	// toNextBoundary() returns -1 after the last one, which ends the loop.
	for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
		from = to, to = breaks.toNextBoundary()) {
		longest = std::max(longest, to - from);
	}
	EXPECT_LE(longest, 300) << "Qt is given a stretch it lays out in quadratic time";

	// Each line but the last is filled to the edge, give or take a character.
	ProcessEvents();
	QTextLayout* layout = block.layout();
	// Makes sure that the line really wrapped, so that the loop below has rows to check.
	ASSERT_GT(layout->lineCount(), 10);
	int width = Edit()->viewport()->width();
	// Two widths of "w" are the slack allowed at the right edge of a row.
	int widest = Edit()->fontMetrics().horizontalAdvance(QChar(u'w')) * 2;
	for (int i = 0; i + 1 < layout->lineCount(); i++) {
		EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << "line " << i;
		EXPECT_GT(layout->lineAt(i).naturalTextWidth(), width - widest) << "line " << i;
	}

	// A range of bytes, with "to" just past its last one.
	struct Copy {
		int32 from;
		int32 to;
	};
	// The ranges cover the whole text, the inside of the run, its end with the combining mark and
	// the line after it, and "efo" in the first line, away from the run.
	for (Copy copy : {Copy{0, (int32)model.size()}, Copy{start + 2, start + 40000},
			Copy{start + 64990, (int32)model.size()}, Copy{1, 4}}) {
		fView->Select(copy.from, copy.to);
		Edit()->copy();
		// The expected text comes from the model's bytes alone, so a break put in for Qt's layout
		// would show up as a difference if it were copied along.
		QString expected = QString::fromUtf8(model.data() + copy.from, copy.to - copy.from);
		EXPECT_EQ(QApplication::clipboard()->text(), expected)
			<< "bytes " << copy.from << " to " << copy.to;
	}

	// An edit inside the line shifts what follows exactly.
	fView->Delete(start + 2, start + 10002);
	// The deleted bytes are exactly 10,000 of the "w", since the e acute before them takes the
	// first two bytes of the line.
	model.erase(start + 2, 10000);
	EXPECT_EQ(std::string(fView->Text()), model);
	EXPECT_EQ(ColorAt((int32)model.size() - 1), kGreen);
}

} // namespace
