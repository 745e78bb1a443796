/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>
#include <string>
#include <vector>

#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Messenger.h>
#include <Screen.h>
#include <StringView.h>
#include <TextView.h>

#include "AgreementWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace {

// Opens an AgreementWindow on a given text and checks what it shows, how its width suits the text
// and what it answers. Each test opens the window itself, because the text is handed over on
// opening. Wrapping is read from the Qt text layout beneath the BTextView, and answers are read
// from fTarget once the window has closed.
class AgreementWindowTest : public WindowFixture<AgreementWindow> {
protected:
	// This hides the base class's Open, so the call has to name that class. The text may be null.
	void Open(const char* text) { WindowFixture::Open(BRect(150, 150, 600, 500), text); }
};

TEST_F(AgreementWindowTest, ShowsTheAgreementReadOnly)
{
	Open("Be nice.\nNo spam.\n");

	EXPECT_STREQ(fWindow->Title(), "Server Agreement");
	BTextView* text = dynamic_cast<BTextView*>(fWindow->FindView("agreementtext"));
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text->Text(), "Be nice.\nNo spam.\n");
	EXPECT_FALSE(text->IsEditable());
	EXPECT_TRUE(text->IsSelectable());
	EXPECT_FALSE(text->IsStylable());
	// No caret in a text that cannot be edited: it is selected with the mouse alone.
	QPlainTextEdit* edit = qobject_cast<QPlainTextEdit*>(text->Widget());
	ASSERT_NE(edit, nullptr);
	// The two flags are checked apart because a text that is merely selectable could still allow
	// selection by keyboard.
	EXPECT_EQ(0, (int)(edit->textInteractionFlags() & Qt::TextSelectableByKeyboard));
	EXPECT_NE(0, (int)(edit->textInteractionFlags() & Qt::TextSelectableByMouse));
	EXPECT_NE(fWindow->FindView("agreementscroll"), nullptr);

	BStringView* label = dynamic_cast<BStringView*>(fWindow->FindView("label"));
	ASSERT_NE(label, nullptr);
	EXPECT_STREQ(label->Text(), "Please read and accept the server agreement to continue:");
	BFont font;
	label->GetFont(&font);
	EXPECT_NE(font.Face() & B_BOLD_FACE, 0);

	BButton* accept = dynamic_cast<BButton*>(fWindow->FindView("accept"));
	ASSERT_NE(accept, nullptr);
	EXPECT_STREQ(accept->Label(), "Accept");
	// The default button is what lets Enter accept, even when the key goes to the text view.
	EXPECT_EQ(fWindow->DefaultButton(), accept);
}

TEST_F(AgreementWindowTest, NoTextGivesAnEmptyViewAndBothButtons)
{
	// A null text must still leave a window that can be answered, so the buttons are checked along
	// with the empty view.
	Open(nullptr);

	BTextView* text = dynamic_cast<BTextView*>(fWindow->FindView("agreementtext"));
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->TextLength(), 0);
	EXPECT_NE(dynamic_cast<BButton*>(fWindow->FindView("accept")), nullptr);
	BButton* decline = dynamic_cast<BButton*>(fWindow->FindView("decline"));
	ASSERT_NE(decline, nullptr);
	EXPECT_STREQ(decline->Label(), "Decline");
}

// The lines each line of the text is laid out in, as the window shows it.
std::vector<int>
LaidOutLines(BWindow* window)
{
	QPlainTextEdit* edit = qobject_cast<QPlainTextEdit*>(
		window->FindView("agreementtext")->Widget());
	std::vector<int> lines;
	// A block is one line of the text as written, and lineCount() tells how many rows it takes at
	// the present width. A line that fits gives 1, an empty line between paragraphs included.
	for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
		lines.push_back(block.layout()->lineCount());
	return lines;
}

const char* const kRules =
	"Welcome to the Quillfen Demo Server.\n\n"
	"1. Be kind to each other. Harassment of any kind gets you banned.\n"
	"2. No spam, no advertising, no flooding the chat.\n"
	"3. Upload only files you have the right to share.\n"
	"4. Administrators show in red in the user list; ask them if you need help.\n\n"
	"By pressing Accept you agree to these rules.";
// Written for a terminal's 80 columns, with a server's line ends.
const char* const kEightyColumns =
	"This server keeps a public archive of classic Macintosh software. Please be\r"
	"patient with the upload queue; files larger than ten megabytes go to Uploads.\r"
	"Accounts unused for ninety days are removed without notice by the admins here.";

class AgreementFitTest : public AgreementWindowTest,
	public ::testing::WithParamInterface<const char*> {
};

// Each line of an agreement stays one line: none leaves its last word alone below it.
TEST_P(AgreementFitTest, NoLineOfTheTextWraps)
{
	Open(GetParam());
	// The window's width is printed on a failure, since it decides where a line wraps.
	for (int lines : LaidOutLines(fWindow))
		EXPECT_EQ(lines, 1) << fWindow->Frame().Width();
}

// The two texts differ in their line ends as well: the first uses \n, the second \r, which must
// separate lines just the same.
INSTANTIATE_TEST_SUITE_P(Texts, AgreementFitTest, ::testing::Values(kRules, kEightyColumns));

// A line wider than the screen wraps in a window that stays on the screen.
TEST_F(AgreementWindowTest, ALineWiderThanTheScreenWraps)
{
	std::string wide;
	// Ten bytes a round make exactly 3000 after 300 rounds. There is no line end among them, so
	// this stays a single line of the text.
	while (wide.size() < 3000)
		wide += "and so on ";
	Open((std::string("Short.\n") + wide).c_str());
	// The width follows the longest line only as far as the screen allows.
	EXPECT_LE(fWindow->Frame().Width(), BScreen().Frame().Width());
	std::vector<int> lines = LaidOutLines(fWindow);
	// One entry for "Short." and one for the long line, however many rows that one takes. A single
	// entry would mean the line end was lost.
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_GT(lines[1], 1);
}

// The last two ways post several messages in a row, so that more requests are waiting behind the
// first answer.
enum AnswerWay { kClickAccept, kPressEnter, kClickDecline, kCloseBox, kEscape, kAcceptTwice,
	kAcceptThenDecline };

// What the user does, and the what code of the one message the target must get for it.
struct AnswerCase {
	AnswerWay way;
	uint32 answer;
};

class AgreementAnswerTest : public AgreementWindowTest,
	public ::testing::WithParamInterface<AnswerCase> {
};

// Whatever the user does, the target hears exactly one answer and the window goes.
TEST_P(AgreementAnswerTest, TargetHearsExactlyOneAnswer)
{
	Open("Rules.");
	BView* text = fWindow->FindView("agreementtext");
	switch (GetParam().way) {
		case kClickAccept:
			ClickButton(fWindow, "accept");
			break;
		case kPressEnter:
			// The key goes to the text view rather than to a button: Enter has to reach the
			// default button from there, as Escape below has to reach the window.
			PressEnter(text);
			break;
		case kClickDecline:
			ClickButton(fWindow, "decline");
			break;
		case kCloseBox:
			CloseBox(fWindow);
			break;
		case kEscape:
			PressKey(text, Qt::Key_Escape);
			break;
		case kAcceptTwice:
			// Nothing waits between the two posts, so the second can still reach a window that has
			// already answered. It must not lead to a second message.
			fWindow->PostMessage(kMsgAcceptAgreement);
			fWindow->PostMessage(kMsgAcceptAgreement);
			break;
		case kAcceptThenDecline:
			// The first answer counts. Neither the decline nor the quit request behind it may add
			// a message, though closing a window that has not answered does send a decline.
			fWindow->PostMessage(kMsgAcceptAgreement);
			fWindow->PostMessage(kMsgDeclineAgreement);
			fWindow->PostMessage(B_QUIT_REQUESTED);
			break;
	}
	// The messages are taken only after the window has gone, so an extra answer sent while closing
	// would be counted too.
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, GetParam().answer);
	// The answer is the what code alone, with no fields for the receiver to read.
	EXPECT_TRUE(sent[0].IsEmpty());
}

// Leaving by the close box or Escape counts as declining, so the target is never left without an
// answer.
INSTANTIATE_TEST_SUITE_P(Ways, AgreementAnswerTest, ::testing::Values(
	AnswerCase{kClickAccept, kMsgAcceptAgreement},
	AnswerCase{kPressEnter, kMsgAcceptAgreement},
	AnswerCase{kClickDecline, kMsgDeclineAgreement},
	AnswerCase{kCloseBox, kMsgDeclineAgreement},
	AnswerCase{kEscape, kMsgDeclineAgreement},
	AnswerCase{kAcceptTwice, kMsgAcceptAgreement},
	AnswerCase{kAcceptThenDecline, kMsgAcceptAgreement}));

} // namespace
