/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <InterfaceDefs.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ChatWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace {

// Drives a ChatWindow by messages and by typed keys, then checks its transcript, input line, title
// and what reaches the target. Helpers post a message and let the window settle before the views
// are read. Text colours travel packed in an int32 and are read back by byte offset in the
// transcript. A second fixture posts without settling in between, to see how appends that queue up
// are inserted together.
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {200, 0, 0, 255};

// Red goes into the top byte and alpha into the lowest: kRed becomes 0xC80000FF. The casts come
// before the shifts, because a red of 128 or more moved up by 24 bits does not fit a signed int.
uint32
Pack(rgb_color color)
{
	return (uint32)color.red << 24 | (uint32)color.green << 16 | (uint32)color.blue << 8
		| color.alpha;
}

class ChatWindowTest : public WindowFixture<ChatWindow> {
protected:
	void SetUp() override { Open(BRect(100, 180, 650, 550)); }

	void Post(BMessage message)
	{
		fWindow->PostMessage(&message);
		// The window handles the message on its own time. Without this wait a test could read the
		// views as they were before.
		Settle(fWindow);
	}

	void Append(const char* text, rgb_color color, bool incoming = false)
	{
		BMessage append(kMsgAppendChat);
		append.AddString("text", text);
		append.AddInt32("color", (int32)Pack(color));
		// The field is left out rather than set to false, so the plain appends also show that a
		// line without it is not taken as incoming.
		if (incoming)
			append.AddBool("incoming", true);
		Post(append);
	}

	void Enable(bool enabled)
	{
		BMessage enable(kMsgEnableChat);
		enable.AddBool("enabled", enabled);
		Post(enable);
	}

	BTextView* Transcript() { return dynamic_cast<BTextView*>(fWindow->FindView("chatview")); }
	BTextControl* Input()
	{
		return dynamic_cast<BTextControl*>(fWindow->FindView("chatinput"));
	}

	// The offset counts bytes, not characters. The colour comes from the text's style, not from
	// drawn pixels.
	rgb_color ColorAt(int32 offset)
	{
		BFont font;
		rgb_color color = {};
		Transcript()->GetFontAndColor(offset, &font, &color);
		return color;
	}
};

TEST_F(ChatWindowTest, BuildsItsViewsWithTheInputDisabled)
{
	EXPECT_STREQ(fWindow->Title(), "Chat");
	ASSERT_NE(Transcript(), nullptr);
	EXPECT_FALSE(Transcript()->IsEditable());
	EXPECT_TRUE(Transcript()->IsSelectable());
	EXPECT_TRUE(Transcript()->IsStylable());
	EXPECT_NE(dynamic_cast<BScrollView*>(fWindow->FindView("chatscroll")), nullptr);
	ASSERT_NE(Input(), nullptr);
	// The input starts out disabled, so the tests that type enable it first.
	EXPECT_FALSE(Input()->IsEnabled());
	EXPECT_STREQ(Input()->Text(), "");
}

TEST_F(ChatWindowTest, EnableMessageSwitchesTheInputAndFocusesIt)
{
	Enable(true);
	EXPECT_TRUE(Input()->IsEnabled());
	EXPECT_TRUE(Input()->TextView()->IsFocus());

	Enable(false);
	EXPECT_FALSE(Input()->IsEnabled());

	// Switched on again first: the input is off at this point, and a message that did nothing
	// would otherwise pass.
	Enable(true);
	Post(BMessage(kMsgEnableChat));
	EXPECT_FALSE(Input()->IsEnabled()) << "a missing \"enabled\" reads as false";
}

TEST_F(ChatWindowTest, EnterSendsTheTypedLineAndEmptiesTheInput)
{
	Enable(true);
	TypeText(Input(), "hello there");
	PressEnter(Input());
	Settle(fWindow);

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgSendChat);
	EXPECT_STREQ(sent[0].GetString("text", ""), "hello there");
	EXPECT_STREQ(Input()->Text(), "");
	EXPECT_EQ(Transcript()->TextLength(), 0) << "the line shows only when the server echoes it";
}

TEST_F(ChatWindowTest, EnterOnAnEmptyLineSendsNothing)
{
	// With the input left disabled, nothing would be sent anyway and the empty line would prove
	// nothing.
	Enable(true);
	PressEnter(Input());
	Settle(fWindow);

	EXPECT_TRUE(fTarget->Take().empty());
	EXPECT_EQ(Transcript()->TextLength(), 0);
}

// Lines from others while the window is minimised count in the title until it is activated;
// the connection's own lines and lines in a window on screen do not.
TEST_F(ChatWindowTest, IncomingLinesWhileMinimisedCountInTheTitle)
{
	const rgb_color black = {0, 0, 0, 255};
	// An incoming line in a window on screen comes first, to show that being minimised is needed
	// for the count.
	Append("Wren: seen\n", black, true);
	EXPECT_STREQ("Chat", fWindow->Title());

	fWindow->Minimize(true);
	// The lines may only follow once the window really is minimised, since one handled earlier
	// would not be counted.
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsMinimized(); }));
	Append("Wren: one\n", black, true);
	// This line is not marked as incoming, so three lines arrive but the title counts two.
	Append("*** Server: news ***\n", kRed);
	Append("Tamsin: two\n", black, true);
	EXPECT_STREQ("Chat (2 unread)", fWindow->Title());

	fWindow->Minimize(false);
	fWindow->Activate();
	// Title() gives a plain pointer. The BString makes this a comparison of the text instead of
	// the address.
	EXPECT_TRUE(RunUntil([&] { return BString(fWindow->Title()) == "Chat"; }));
}

TEST_F(ChatWindowTest, AppendedTextTakesTheColourPackedInItsFourBytes)
{
	Append("*** Connection lost ***\n", kRed);

	EXPECT_STREQ(Transcript()->Text(), "*** Connection lost ***\n");
	EXPECT_EQ(ColorAt(0), kRed);
	EXPECT_EQ(ColorAt(10), kRed);

	Image image = Render(Transcript());
	// Near red is enough, because the smoothed edges of the letters blend with the background.
	PixelBox red = FindPixels(image, [](rgb_color c) { return IsNear(c, kRed, 40); });
	EXPECT_TRUE(red.found) << "the line is drawn in red";

	// Four different bytes, so that no two of them can trade places unseen.
	const rgb_color distinct = {10, 20, 30, 40};
	Append("faint\n", distinct);
	// The first line is 24 bytes long with its line end, so offset 24 is the "f" of "faint".
	EXPECT_EQ(ColorAt(24), distinct);
	// The senders pack through the window's own helper: it must agree byte for byte.
	EXPECT_EQ(ChatWindow::PackColor(distinct), (int32)Pack(distinct));
	// The way back must give the same four parts: {10, 20, 30, 40} packs to 0x0A141E28.
	EXPECT_EQ(ChatWindow::UnpackColor((int32)Pack(distinct)), distinct);
}

TEST_F(ChatWindowTest, LinesKeepTheirOwnColoursInTheTranscript)
{
	const rgb_color green = {0, 128, 0, 255};
	Append("first\n", kBlack);
	Append("second\n", green);
	Append("third\n", kRed);

	EXPECT_STREQ(Transcript()->Text(), "first\nsecond\nthird\n");
	EXPECT_EQ(ColorAt(0), kBlack);
	// The lines start at 0, 6 and 13, as "first" and "second" take 6 and 7 bytes with their line
	// ends. Offset 17 is the last letter of "third".
	EXPECT_EQ(ColorAt(6), green);
	EXPECT_EQ(ColorAt(13), kRed);
	EXPECT_EQ(ColorAt(17), kRed);
}

TEST_F(ChatWindowTest, AppendWithoutTextChangesNothing)
{
	Append("kept\n", kBlack);
	BMessage empty(kMsgAppendChat);
	// The colour is given although the text is missing, to show that it does not spill over to the
	// line already there.
	empty.AddInt32("color", (int32)Pack(kRed));
	Post(empty);

	EXPECT_STREQ(Transcript()->Text(), "kept\n");
	EXPECT_EQ(ColorAt(0), kBlack);
}

TEST_F(ChatWindowTest, AppendWithoutColourIsBlack)
{
	BMessage append(kMsgAppendChat);
	append.AddString("text", "plain\n");
	Post(append);

	// Alpha is left out of the comparison, so only the visible black is laid down here.
	rgb_color color = ColorAt(0);
	EXPECT_EQ(color.red, 0);
	EXPECT_EQ(color.green, 0);
	EXPECT_EQ(color.blue, 0);
}

// A line arriving while the user has part of the transcript selected must neither restyle
// the selection nor take the selection's style.
TEST_F(ChatWindowTest, ASelectionKeepsItsColoursWhenALineArrives)
{
	Append("black words on the first line\n", kBlack);
	// Selects exactly "black words", bytes 0 to 10. The end offset 11 is no longer part of it.
	Transcript()->Select(0, 11);
	Append("red words on the second line\n", kRed);

	int32 start = -1;
	int32 end = -1;
	Transcript()->GetSelection(&start, &end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 11);
	// Offsets 0 and 10 are the ends of the selection and 20 lies behind it in the same line. The
	// first line has 30 bytes, so 30 is where the red one starts.
	EXPECT_EQ(ColorAt(0), kBlack);
	EXPECT_EQ(ColorAt(10), kBlack);
	EXPECT_EQ(ColorAt(20), kBlack);
	EXPECT_EQ(ColorAt(30), kRed);

	Image image = Render(Transcript());
	PixelBox red = FindPixels(image, [](rgb_color c) { return IsNear(c, kRed, 40); });
	PixelBox dark = FindPixels(image, [](rgb_color c) { return IsNear(c, kBlack, 60); });
	ASSERT_TRUE(red.found);
	ASSERT_TRUE(dark.found);
	EXPECT_GT(red.top, dark.bottom) << "only the second line is red";
}

TEST_F(ChatWindowTest, AFloodOfLinesDropsTheOldestWholeLinesAndKeepsTheNewest)
{
	std::string filler;
	// Adding 5 bytes at a time stops at exactly 65520. With the six-digit number and the line end,
	// a line comes to 65527 bytes.
	while (filler.size() < 64 * 1024 - 16)
		filler += " chat";
	// The division gives how many fillers fit into the limit. Four more lines go past it for
	// certain, whatever the limit is.
	int32 lines = ChatWindow::kMaxTranscriptBytes / (int32)filler.size() + 4;
	// Starting at 100000 keeps the numbers at six digits with a leading 1. A cut within the filler
	// would leave a blank or a letter of "chat" in front instead.
	for (int32 i = 0; i < lines; i++)
		Append((std::to_string(100000 + i) + filler + "\n").c_str(), kBlack);
	Append("last line\n", kRed);

	int32 length = Transcript()->TextLength();
	EXPECT_LE(length, ChatWindow::kMaxTranscriptBytes);
	// Dropping old lines must not empty most of the transcript: more than half of the limit stays
	// filled.
	EXPECT_GT(length, ChatWindow::kMaxTranscriptBytes / 2);
	std::string text(Transcript()->Text());
	EXPECT_EQ(text.substr(0, 1), "1") << "the transcript starts at the start of a line";
	EXPECT_EQ(text.substr(text.size() - 10), "last line\n");
	// The last byte is the line end, so length - 2 is the final "e" of "line".
	EXPECT_EQ(ColorAt(length - 2), kRed);
	EXPECT_EQ(ColorAt(0), kBlack);
}

// Counts the appends it is handed one by one; the rest it takes from its queue itself.
class CountingChatWindow : public ChatWindow {
public:
	using ChatWindow::ChatWindow;

	// Counts what the looper hands over. An append that the window takes from its queue while
	// handling another one does not pass through here.
	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		if (message->what == kMsgAppendChat)
			fAppendsDispatched++;
		ChatWindow::DispatchMessage(message, handler);
	}

	int32 fAppendsDispatched = 0;
};

class ChatBatchTest : public WindowFixture<CountingChatWindow> {
protected:
	void SetUp() override { Open(BRect(100, 180, 650, 550)); }
};

// Appends that arrive together go in together, each with its own colour, in order; another
// message between them is handled in its place; an append without text adds nothing.
TEST_F(ChatBatchTest, AppendsQueuedTogetherGoInAtOnceEachWithItsColour)
{
	const rgb_color green = {0, 128, 0, 255};
	struct Line {
		const char* text;
		rgb_color color;
	};
	// The ü takes two bytes in UTF-8, so a colour run measured in characters would end a byte too
	// early and show in the offsets checked below.
	const Line before[] = {{"one\n", kBlack}, {nullptr, kRed}, {"zwei \xC3\xBC\n", green}};
	const Line after[] = {{"three\n", kRed}, {"four\n", kBlack}};
	auto post = [&](const Line& line) {
		BMessage append(kMsgAppendChat);
		if (line.text != nullptr)
			append.AddString("text", line.text);
		append.AddInt32("color", (int32)Pack(line.color));
		// No Settle here, unlike in the other fixture's helper: waiting after each post would
		// leave nothing in the queue to be gathered.
		fWindow->PostMessage(&append);
	};
	for (const Line& line : before)
		post(line);
	// Gathering has to stop at this message. Taking the later appends past it would change the
	// order in which things happen.
	BMessage enable(kMsgEnableChat);
	enable.AddBool("enabled", true);
	fWindow->PostMessage(&enable);
	for (const Line& line : after)
		post(line);
	Settle(fWindow);

	BTextView* view = dynamic_cast<BTextView*>(fWindow->FindView("chatview"));
	EXPECT_STREQ(view->Text(), "one\nzwei \xC3\xBC\nthree\nfour\n");
	EXPECT_EQ(fWindow->fAppendsDispatched, 2) << "one insertion before the enable, one after";
	EXPECT_TRUE(dynamic_cast<BTextControl*>(fWindow->FindView("chatinput"))->IsEnabled());
	struct Expected {
		int32 offset;
		rgb_color color;
	};
	// The lines start at 0, 4, 12 and 18. The offsets take in their first bytes and their line
	// ends, where a run that is off by one would show, and 10 is the second byte of the ü.
	for (const Expected& e : {Expected{0, kBlack}, Expected{3, kBlack}, Expected{4, green},
			Expected{10, green}, Expected{11, green}, Expected{12, kRed}, Expected{18, kBlack},
			Expected{22, kBlack}}) {
		BFont font;
		rgb_color color = {};
		view->GetFontAndColor(e.offset, &font, &color);
		EXPECT_EQ(color, e.color) << "at " << e.offset;
		EXPECT_EQ(font.Face() & B_BOLD_FACE, 0) << "at " << e.offset;
	}
}

TEST_F(ChatWindowTest, ClosingOnlyMinimizesAndKeepsTheTranscript)
{
	Append("still here\n", kBlack);
	CloseBox(fWindow);
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsMinimized(); }));

	// The messenger stays valid only as long as the window exists, so the close request has hidden
	// it and not ended it.
	EXPECT_TRUE(fMessenger.IsValid());
	EXPECT_STREQ(Transcript()->Text(), "still here\n");
	EXPECT_TRUE(fTarget->Take().empty());
}

} // namespace
