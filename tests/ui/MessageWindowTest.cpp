/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include <Control.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Messenger.h>
#include <TextControl.h>
#include <TextView.h>

#include "AccessPrivileges.h"
#include "ChatWindow.h"
#include "MessageWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace {

// Checks the window that holds a conversation with one user, here socket 7 with the nickname
// "Ann". Receive posts a message as if from that user, and Send types a line and presses Enter;
// both settle the window, so text, styles and the messages at fTarget can be read straight
// afterwards. A shown line has a bold coloured prefix, the nickname or "You", followed by plain
// text in the system's document colour. The later tests cover trimming, minimising, the unread
// count in the title and the notice posted on closing.
const rgb_color kNickRed = {180, 0, 0, 255};
const rgb_color kYouBlue = {0, 0, 180, 255};

class MessageWindowTest : public WindowFixture<MessageWindow> {
protected:
	void SetUp() override { Open(BRect(200, 200, 550, 420), 7, "Ann"); }

	void Receive(const char* nick, const char* text)
	{
		BMessage received(kMsgPMReceived);
		if (nick != nullptr)
			received.AddString("nick", nick);
		if (text != nullptr)
			received.AddString("text", text);
		fWindow->PostMessage(&received);
		Settle(fWindow);
	}

	void Send(const char* text)
	{
		TypeText(Input(), text);
		PressEnter(Input());
		Settle(fWindow);
	}

	BTextView* Conversation() { return dynamic_cast<BTextView*>(fWindow->FindView("pmchat")); }
	BTextControl* Input() { return dynamic_cast<BTextControl*>(fWindow->FindView("pminput")); }

	// Every byte in [from, to) carries this face and colour.
	void ExpectStyle(int32 from, int32 to, bool bold, rgb_color color)
	{
		// Checks byte by byte, so a style run that starts or ends one byte off fails and names the
		// offset.
		for (int32 offset = from; offset < to; offset++) {
			BFont font;
			rgb_color found = {};
			Conversation()->GetFontAndColor(offset, &font, &found);
			EXPECT_EQ((font.Face() & B_BOLD_FACE) != 0, bold) << "byte " << offset;
			EXPECT_EQ(found, color) << "byte " << offset;
		}
	}
};

// Opened at the size the main window gives it, the window keeps most of its bottom row for
// typing: before, the two buttons left the input a few words' width.
TEST_F(MessageWindowTest, InputIsWiderThanTheButtonsBesideIt)
{
	ASSERT_TRUE(fWindow->Lock());
	float input = Input()->Frame().Width();
	float buttons = fWindow->FindView("pminvite")->Frame().Width()
		+ fWindow->FindView("getinfo")->Frame().Width();
	fWindow->Unlock();
	EXPECT_GE(input, buttons);
}


TEST_F(MessageWindowTest, TitleNamesTheUserAndFollowsSetNick)
{
	EXPECT_STREQ(fWindow->Title(), "Message \xE2\x80\x94 Ann");
	EXPECT_EQ(fWindow->Socket(), 7);
	EXPECT_TRUE(Input()->IsEnabled());
	EXPECT_TRUE(Input()->TextView()->IsFocus());

	Receive(nullptr, "before");
	ASSERT_TRUE(fWindow->Lock());
	fWindow->SetNick("Annie");
	fWindow->Unlock();
	EXPECT_STREQ(fWindow->Title(), "Message \xE2\x80\x94 Annie");
	Receive(nullptr, "after");
	EXPECT_STREQ(Conversation()->Text(), "Ann: before\nAnnie: after\n")
		<< "a line keeps the nickname it was written with; a missing nick is the stored one";
}

TEST_F(MessageWindowTest, IncomingLineHasABoldRedPrefixAndPlainText)
{
	Receive("Ann", "hello");

	ASSERT_STREQ(Conversation()->Text(), "Ann: hello\n");
	// "Ann: " takes bytes 0 to 4 and "hello\n" bytes 5 to 10; the upper bounds are exclusive. The
	// space after the colon still belongs to the bold prefix.
	ExpectStyle(0, 5, true, kNickRed);
	ExpectStyle(5, 11, false, ui_color(B_DOCUMENT_TEXT_COLOR));

	// Drawn: red only over the prefix, the message to its right in the text colour.
	BFont bold(be_bold_font);
	float prefixWidth = bold.StringWidth("Ann: ");
	Image image = Render(Conversation());
	PixelBox red = FindPixels(image, [](rgb_color c) { return IsNear(c, kNickRed, 50); });
	rgb_color text = ui_color(B_DOCUMENT_TEXT_COLOR);
	PixelBox plain = FindPixels(image, [&](rgb_color c) { return IsNear(c, text, 50); });
	ASSERT_TRUE(red.found);
	ASSERT_TRUE(plain.found);
	// Measured with the bold font the prefix is drawn in. Red that spread into the message would
	// make the box wider than that, give or take two pixels.
	EXPECT_LT(red.right - red.left, prefixWidth + 2);
	// Half the prefix width is a loose bound: the message has to start well to the right of the
	// prefix's first pixel, without depending on exact glyph positions.
	EXPECT_GT(plain.left, red.left + prefixWidth / 2);
}

TEST_F(MessageWindowTest, OwnLineIsShownWithABlueYouAndPostedToTheTarget)
{
	Send("hi");

	ASSERT_STREQ(Conversation()->Text(), "You: hi\n");
	ExpectStyle(0, 5, true, kYouBlue);
	ExpectStyle(5, 8, false, ui_color(B_DOCUMENT_TEXT_COLOR));
	EXPECT_STREQ(Input()->Text(), "");

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgPMSend);
	EXPECT_EQ(sent[0].GetUInt16("socket", 0), 7);
	EXPECT_STREQ(sent[0].GetString("text", ""), "hi");

	Image image = Render(Conversation());
	EXPECT_TRUE(FindPixels(image, [](rgb_color c) { return IsNear(c, kYouBlue, 50); }).found);
}

TEST_F(MessageWindowTest, EnterOnAnEmptyLineSendsAndShowsNothing)
{
	PressEnter(Input());
	Settle(fWindow);

	EXPECT_TRUE(fTarget->Take().empty());
	EXPECT_EQ(Conversation()->TextLength(), 0);
}

// Offsets are bytes: a nickname with multi-byte characters is bold to its last byte.
TEST_F(MessageWindowTest, MultiByteNicknameIsStyledWhole)
{
	const char* nick = "Zo\xC3\xAB \xE2\x98\x95";
	Receive(nick, "hej");

	// The nickname has five characters but eight bytes, so with ": " the prefix is 10 bytes long.
	// Counted in characters, the bold would end at 7, inside the nickname's last character.
	int32 prefixLength = (int32)strlen(nick) + 2;
	ASSERT_EQ(Conversation()->TextLength(), prefixLength + 4);
	ExpectStyle(0, prefixLength, true, kNickRed);
	ExpectStyle(prefixLength, prefixLength + 4, false, ui_color(B_DOCUMENT_TEXT_COLOR));
}

TEST_F(MessageWindowTest, AFloodOfMessagesDropsTheOldestWholeLines)
{
	std::string filler;
	// Stops at 65540 bytes, the first multiple of five past 64 KiB. As the division below rounds
	// down, the four extra messages take the conversation over its limit for certain.
	while (filler.size() < 64 * 1024)
		filler += "word ";
	for (int32 i = 0; i < ChatWindow::kMaxTranscriptBytes / (int32)filler.size() + 4; i++)
		Receive("Ann", filler.c_str());
	Receive("Ann", "last");

	int32 length = Conversation()->TextLength();
	EXPECT_LE(length, ChatWindow::kMaxTranscriptBytes);
	std::string text(Conversation()->Text());
	// The filler holds no "Ann: ", so finding it at the very start means the cut fell between two
	// lines.
	EXPECT_EQ(text.substr(0, 5), "Ann: ") << "the conversation starts at the start of a line";
	EXPECT_EQ(text.substr(text.size() - 10), "Ann: last\n");
	// The last line is the ten bytes "Ann: last\n", and the first five are its prefix; its style
	// must survive the removal of text in front of it.
	ExpectStyle(length - 10, length - 5, true, kNickRed);
}

TEST_F(MessageWindowTest, MessageForAMinimizedWindowBringsItBack)
{
	fWindow->Minimize(true);
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsMinimized(); }));

	Receive("Ann", "are you there?");
	// The window restores itself here, where a chat window stays minimised and counts the line in
	// its title.
	EXPECT_TRUE(RunUntil([&] { return !fWindow->IsMinimized(); }));
	EXPECT_STREQ(Conversation()->Text(), "Ann: are you there?\n");
}

// While another window is active, each message counts in the title until this one is.
TEST_F(MessageWindowTest, MessagesWhileInactiveCountInTheTitleUntilActivated)
{
	fWindow->Activate();
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsActive(); }));
	Receive("Ann", "seen at once");
	EXPECT_STREQ("Message — Ann", fWindow->Title());

	// Takes the activation away while the first window stays on screen, so the count depends on
	// being inactive and not on being minimised.
	BWindow* other = new BWindow(BRect(600, 100, 700, 200), "Other", B_TITLED_WINDOW, 0);
	other->Show();
	other->Activate();
	ASSERT_TRUE(RunUntil([&] { return other->IsActive() && !fWindow->IsActive(); }));
	Receive("Ann", "one");
	Receive("Ann", "two");
	EXPECT_STREQ("Message — Ann (2 unread)", fWindow->Title());
	// Renaming rebuilds the title, and the count of unread messages has to come through it.
	fWindow->SetNick("Annie");
	EXPECT_STREQ("Message — Annie (2 unread)", fWindow->Title());

	fWindow->Activate();
	EXPECT_TRUE(RunUntil([&] { return BString(fWindow->Title()) == "Message — Annie"; }));
	// The fixture does not know this window, so the test has to end it; a window that accepts the
	// quit request deletes itself.
	BMessenger(other).SendMessage(B_QUIT_REQUESTED);
}

TEST_F(MessageWindowTest, ClosingPostsTheClosingNoticeOnce)
{
	fWindow->PostMessage(B_QUIT_REQUESTED);
	fWindow->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(RunUntil([&] { return !fMessenger.IsValid(); }));
	fWindow = nullptr;

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgPMWinClosed);
	EXPECT_EQ(sent[0].GetUInt16("socket", 0), 7);
}

} // namespace

namespace {

// Without the right to send private messages the input is greyed, and it comes back with it.
TEST_F(MessageWindowTest, InputFollowsTheRightToSendMessages)
{
	const uint8 noMessages[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00};
	const uint8 messages[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};
	for (const auto& [bits, enabled] : {std::pair{noMessages, false}, {messages, true}}) {
		BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
		AccessPrivileges::FromField(bits, 8).AddTo(&changed);
		fWindow->PostMessage(&changed);
		Settle(fWindow);
		EXPECT_EQ(enabled, Input()->IsEnabled());
	}
}

// A conversation that has ended, its user gone or its message refused as the user left,
// sends nothing more for that id, which a server may already have given to someone else:
// the input, Invite and Get Info stay disabled whatever rights come afterwards.
TEST_F(MessageWindowTest, AnEndedConversationOffersNothingForItsId)
{
	const uint32 ends[] = {kMsgConversationEnded, kMsgNotSent};
	const uint8 everything[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
	for (uint32 end : ends) {
		CloseWindow(fMessenger, fWindow);
		Open(BRect(200, 200, 550, 420), 7, "Ann");
		BMessage ended(end);
		ended.AddString("why", "Ann left");
		fWindow->PostMessage(&ended);
		BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
		AccessPrivileges::FromField(everything, 8).AddTo(&changed);
		fWindow->PostMessage(&changed);
		Settle(fWindow);
		ASSERT_TRUE(fWindow->Lock());
		for (const char* name : {"pminput", "pminvite", "getinfo"}) {
			BView* view = fWindow->FindView(name);
			auto* control = dynamic_cast<BControl*>(view);
			ASSERT_NE(nullptr, control) << name;
			EXPECT_FALSE(control->IsEnabled()) << name << " after " << end;
		}
		fWindow->Unlock();
	}
}

}	// namespace
