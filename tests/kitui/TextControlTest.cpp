/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <string>

#include <gtest/gtest.h>

#include <QLineEdit>

#include <LayoutBuilder.h>
#include <TextControl.h>
#include <TextView.h>

#include "ControlsHarness.h"

namespace {

// Types into a labelled text control in a shown window and checks the message Enter sends, the
// text kept and the entry's place, with an unlabelled control beside it for comparison. The
// fixture builds both anew for each test, and results are read from the control, its Qt line edit
// or the window's record.
enum {
	kEntered = 'tent'
};

class TextControlTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new RecordingWindow({kEntered});
		fControl = new BTextControl("input", "Password:", "", new BMessage(kEntered));
		fBare = new BTextControl("bare", nullptr, "start", nullptr);
		BLayoutBuilder::Group<>(fWindow, B_VERTICAL, 0)
			.SetInsets(0)
			.Add(fControl)
			.Add(fBare);
		fWindow->ShowAndWait();
	}

	void TearDown() override { fWindow->Close(); }

	QLineEdit* Entry(BTextControl* control) const
	{
		// The cast is unchecked, so it holds only while the text view's widget is a QLineEdit.
		return static_cast<QLineEdit*>(control->TextView()->Widget());
	}

	RecordingWindow* fWindow;
	BTextControl* fControl;
	BTextControl* fBare;
};

TEST_F(TextControlTest, EnterSendsTheMessageToTheWindowWithTheTextReadable)
{
	fControl->MakeFocus(true);
	TypeText(fControl, "h\xC3\xA9llo");
	PressEnter(fControl);
	// Waiting for the count first, and stopping if it fails, keeps back() below from reading an
	// empty record.
	ASSERT_TRUE(RunUntil([this] { return fWindow->Count(kEntered) == 1; }));

	const BMessage& message = fWindow->fReceived.back();
	void* source = nullptr;
	EXPECT_EQ(message.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, fControl);
	EXPECT_EQ(std::string(fControl->Text()), "h\xC3\xA9llo");
	// The length counts UTF-8 bytes: five characters, with the accented one taking two, give 6.
	EXPECT_EQ(fControl->TextLength(), 6);
}

TEST_F(TextControlTest, HiddenTypingShowsPlaceholdersAndKeepsTheText)
{
	fControl->TextView()->HideTyping(true);
	EXPECT_TRUE(fControl->TextView()->IsTypingHidden());
	TypeText(fControl, "secret");

	EXPECT_EQ(std::string(fControl->Text()), "secret");
	QString shown = Entry(fControl)->displayText();
	// One placeholder per typed character, so the length still shows.
	EXPECT_EQ(shown.size(), 6);
	EXPECT_FALSE(shown.contains('s'));
}

TEST_F(TextControlTest, TheDividerPlacesTheEntry)
{
	fControl->SetDivider(90);
	ProcessEvents();
	EXPECT_EQ(fControl->Divider(), 90);
	EXPECT_EQ(Entry(fControl)->x(), 90);
	// Without a label the entry starts at the left edge.
	EXPECT_EQ(Entry(fBare)->x(), 0);
	EXPECT_EQ(std::string(fBare->Text()), "start");
}

TEST_F(TextControlTest, ADisabledControlTakesNoTyping)
{
	fControl->SetEnabled(false);
	EXPECT_FALSE(fControl->IsEnabled());
	TypeText(fControl, "x");
	PressEnter(fControl);
	// Lets a message wrongly sent arrive before the count is checked for zero.
	ProcessEvents();
	EXPECT_EQ(fControl->TextLength(), 0);
	EXPECT_EQ(fWindow->Count(kEntered), 0);
}

} // namespace
