/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <memory>

#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Messenger.h>
#include <StringView.h>
#include <TextView.h>

#include "AgreementWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace {

// Tests the agreement window through its views and through the messages its target receives. Open
// creates the window with a given text; the first tests then look up views by name and check what
// they show. The answer test is run once for each way of leaving the window: it performs the
// action, waits until the window has closed and only then collects what the target heard.
class AgreementWindowTest : public WindowFixture<AgreementWindow> {
protected:
	// The base class has to be named, since a plain Open would find this method first.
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
	// The flags belong to the Qt widget beneath the text view, so they are read from there.
	EXPECT_EQ(0, (int)(edit->textInteractionFlags() & Qt::TextSelectableByKeyboard));
	EXPECT_NE(0, (int)(edit->textInteractionFlags() & Qt::TextSelectableByMouse));
	EXPECT_NE(fWindow->FindView("agreementscroll"), nullptr);

	BStringView* label = dynamic_cast<BStringView*>(fWindow->FindView("label"));
	ASSERT_NE(label, nullptr);
	EXPECT_STREQ(label->Text(), "Please read and accept the server agreement to continue:");
	BFont font;
	label->GetFont(&font);
	// Face is a set of bits, so only the bold one is tested.
	EXPECT_NE(font.Face() & B_BOLD_FACE, 0);

	BButton* accept = dynamic_cast<BButton*>(fWindow->FindView("accept"));
	ASSERT_NE(accept, nullptr);
	EXPECT_STREQ(accept->Label(), "Accept");
	EXPECT_EQ(fWindow->DefaultButton(), accept);
}

// A null text must be accepted and shown as an empty one, with the user still able to answer.
TEST_F(AgreementWindowTest, NoTextGivesAnEmptyViewAndBothButtons)
{
	Open(nullptr);

	BTextView* text = dynamic_cast<BTextView*>(fWindow->FindView("agreementtext"));
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->TextLength(), 0);
	EXPECT_NE(dynamic_cast<BButton*>(fWindow->FindView("accept")), nullptr);
	BButton* decline = dynamic_cast<BButton*>(fWindow->FindView("decline"));
	ASSERT_NE(decline, nullptr);
	EXPECT_STREQ(decline->Label(), "Decline");
}

enum AnswerWay { kClickAccept, kPressEnter, kClickDecline, kCloseBox, kEscape, kAcceptTwice,
	kAcceptThenDecline };

// Pairs an action with the message code the target must receive for it.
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
	// The keys go to the text view and not to a button, so Enter and Escape must work from there
	// as well.
	BView* text = fWindow->FindView("agreementtext");
	switch (GetParam().way) {
		case kClickAccept:
			ClickButton(fWindow, "accept");
			break;
		case kPressEnter:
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
			// Both messages are posted without waiting in between, so the second can already be
			// queued while the first is handled. It must not produce another answer.
			fWindow->PostMessage(AgreementWindow::kMsgAcceptAgreement);
			fWindow->PostMessage(AgreementWindow::kMsgAcceptAgreement);
			break;
		case kAcceptThenDecline:
			fWindow->PostMessage(AgreementWindow::kMsgAcceptAgreement);
			fWindow->PostMessage(AgreementWindow::kMsgDeclineAgreement);
			// The first answer counts: neither the decline nor the quit request that follows may
			// reach the target as a second one, although a quit without an answer counts as a
			// decline.
			fWindow->PostMessage(B_QUIT_REQUESTED);
			break;
	}
	// Collecting the messages only after the window is gone means that an extra answer sent while
	// closing would be counted too.
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, GetParam().answer);
	// The answer lies in the message code alone; no fields come with it.
	EXPECT_TRUE(sent[0].IsEmpty());
}

// Closing the window and pressing Escape count as declining, so the target is never left without
// an answer.
INSTANTIATE_TEST_SUITE_P(Ways, AgreementAnswerTest, ::testing::Values(
	AnswerCase{kClickAccept, AgreementWindow::kMsgAcceptAgreement},
	AnswerCase{kPressEnter, AgreementWindow::kMsgAcceptAgreement},
	AnswerCase{kClickDecline, AgreementWindow::kMsgDeclineAgreement},
	AnswerCase{kCloseBox, AgreementWindow::kMsgDeclineAgreement},
	AnswerCase{kEscape, AgreementWindow::kMsgDeclineAgreement},
	AnswerCase{kAcceptTwice, AgreementWindow::kMsgAcceptAgreement},
	AnswerCase{kAcceptThenDecline, AgreementWindow::kMsgAcceptAgreement}));

} // namespace
