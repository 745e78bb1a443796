/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Buttons and menus invoke their messages: to the window by default, to a target when set,
// by mouse, by the default button's Enter and by Ctrl shortcuts.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <Button.h>
#include <CheckBox.h>
#include <LayoutBuilder.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "ControlsHarness.h"
#include "UiTestSupport.h"

namespace {

// Drives buttons, a check box, menus and a menu field in a real window and looks at the messages
// that come out. The fixture builds one RecordingWindow with two buttons and a menu bar; a test
// clicks, presses a key or triggers an action, and the window's MessageReceived() stores a copy of
// what it gets. Delivery is not immediate, so a test waits in Received() or RunUntil() before it
// reads fReceived. Both buttons share their message codes with menu items, so a code tells which
// command ran, not which control sent it.
const uint32 kMsgFirst = 'frst';
const uint32 kMsgSecond = 'scnd';

class ControlTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// Only these two codes are recorded; B_QUIT_REQUESTED from the Quit item keeps its usual
		// effect.
		fWindow = new RecordingWindow({kMsgFirst, kMsgSecond});
		fMessenger = BMessenger(fWindow);
		fFirst = new BButton("first", "First", new BMessage(kMsgFirst));
		fSecond = new BButton("second", "Second", new BMessage(kMsgSecond));
		fMenuBar = new BMenuBar("menubar");
		BMenu* menu = new BMenu("Server");
		// Later tests count on this order: Connect… is index 0, the separator 1 and Quit 2.
		menu->AddItem(new BMenuItem("Connect…", new BMessage(kMsgFirst), 'K'));
		menu->AddSeparatorItem();
		menu->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
		fMenuBar->AddItem(menu);
		BMenu* windows = new BMenu("Windows");
		windows->AddItem(new BMenuItem("Chat", new BMessage(kMsgSecond), '1'));
		fMenuBar->AddItem(windows);
		BLayoutBuilder::Group<>(fWindow, B_VERTICAL, 0)
			.Add(fMenuBar)
			.AddGroup(B_HORIZONTAL)
				.Add(fFirst)
				.Add(fSecond)
			.End();
		fWindow->Show();
		ProcessEvents();
	}

	void TearDown() override
	{
		// A test may have closed the window: ask through a messenger, not the pointer.
		if (fMessenger.LockTarget())
			fWindow->Quit();
		ProcessEvents();
	}

	// Waits until at least count messages are stored and the newest has this code. The count
	// matters when the same code is expected twice: with one kMsgSecond already stored, a wait for
	// 1 would succeed at once, before the second arrived.
	bool Received(uint32 what, size_t count = 1)
	{
		return RunUntil([&] { return fWindow->fReceived.size() >= count
			&& fWindow->fReceived.back().what == what; });
	}

	RecordingWindow* fWindow;
	BMessenger fMessenger;
	BButton* fFirst;
	BButton* fSecond;
	BMenuBar* fMenuBar;
};

TEST_F(ControlTest, ClickPostsToTheWindowWithItsSource)
{
	Click(fSecond);
	ASSERT_TRUE(Received(kMsgSecond));
	EXPECT_EQ(fSecond, fWindow->fReceived[0].GetPointer("source"));
	EXPECT_TRUE(fWindow->fReceived[0].HasInt64("when"));
}

TEST_F(ControlTest, DisabledButtonPostsNothing)
{
	fFirst->SetEnabled(false);
	EXPECT_FALSE(fFirst->IsEnabled());
	Click(fFirst);
	// Gives a message posted by mistake the chance to arrive, so that the empty list means
	// something.
	ProcessEvents();
	EXPECT_TRUE(fWindow->fReceived.empty());
}

// A click toggles a check box and posts its message with the new value; SetValue() only
// shows it.
TEST_F(ControlTest, CheckBoxTogglesOnAClickAndPostsOnlyThen)
{
	RecordingWindow* window = new RecordingWindow({kMsgFirst});
	BMessenger messenger(window);
	BCheckBox* box = new BCheckBox("box", "Refuse", new BMessage(kMsgFirst));
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.Add(box);
	// Starts the box on, so the single click below must turn it off; the list still being empty
	// after Show() proves that setting the value posted nothing.
	box->SetValue(B_CONTROL_ON);
	window->Show();
	ProcessEvents();
	EXPECT_EQ(B_CONTROL_ON, box->Value());
	EXPECT_TRUE(static_cast<QCheckBox*>(box->Widget())->isChecked());
	EXPECT_TRUE(window->fReceived.empty());

	// Aims near the left edge at half the height, because a Qt check box reacts only on its mark
	// and label, not on blank space to their right.
	ClickAt(box, BPoint(6, box->Bounds().Height() / 2));
	EXPECT_TRUE(RunUntil([&] { return window->fReceived.size() == 1; }));
	EXPECT_EQ(B_CONTROL_OFF, box->Value());
	EXPECT_FALSE(static_cast<QCheckBox*>(box->Widget())->isChecked());
	// The wait above only records a failure and goes on, so an empty list must not be indexed;
	// going on lets the window still be closed below.
	if (!window->fReceived.empty()) {
		EXPECT_EQ(box, window->fReceived[0].GetPointer("source"));
	}
	// TearDown() knows only the fixture's window, so this one is closed here.
	if (messenger.LockTarget())
		window->Quit();
	ProcessEvents();
}

TEST_F(ControlTest, ClickPostsToTheTargetWhenOneIsSet)
{
	RecordingWindow* other = new RecordingWindow({kMsgFirst, kMsgSecond});
	other->Show();
	fFirst->SetTarget(other);
	Click(fFirst);
	EXPECT_TRUE(RunUntil([&] { return other->fReceived.size() == 1; }));
	// The target replaces the window the button sits in; the message does not go to both.
	EXPECT_TRUE(fWindow->fReceived.empty());
	if (other->Lock())
		other->Quit();
}

TEST_F(ControlTest, EnterPressesTheDefaultButton)
{
	fWindow->SetDefaultButton(fSecond);
	EXPECT_TRUE(fSecond->IsDefault());
	// The key goes to the first button while the second is the default, so the message's code
	// shows which of them was pressed.
	PressKey(static_cast<BView*>(fFirst), Qt::Key_Return);
	EXPECT_TRUE(Received(kMsgSecond));
}

// One row of the shortcut test: the key pressed with Ctrl and the code its menu item must post.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ShortcutCase {
	const char* name;
	int key;
	uint32 what;
};

class ShortcutTest : public ControlTest, public ::testing::WithParamInterface<ShortcutCase> {
};

TEST_P(ShortcutTest, CtrlKeyInvokesTheMenuItem)
{
	PressKey(fWindow, GetParam().key, Qt::ControlModifier);
	ASSERT_TRUE(Received(GetParam().what));
	// One key press must invoke the item once, not once per handler that sees the key.
	EXPECT_EQ(1u, fWindow->fReceived.size());
}

INSTANTIATE_TEST_SUITE_P(Items, ShortcutTest, ::testing::Values(
	ShortcutCase{"Letter", Qt::Key_K, kMsgFirst},
	ShortcutCase{"Digit", Qt::Key_1, kMsgSecond}),
	[](const ::testing::TestParamInfo<ShortcutCase>& info) { return info.param.name; });

TEST_F(ControlTest, ShortcutsNeedCtrlAndAnEnabledItem)
{
	// Each press lacks one condition: K comes without Ctrl, and Ctrl+1 meets a disabled item.
	PressKey(fWindow, Qt::Key_K);
	fMenuBar->FindItem("Chat")->SetEnabled(false);
	PressKey(fWindow, Qt::Key_1, Qt::ControlModifier);
	ProcessEvents();
	EXPECT_TRUE(fWindow->fReceived.empty());
}

TEST_F(ControlTest, QuitItemClosesTheWindow)
{
	BMessenger messenger(fWindow);
	PressKey(fWindow, Qt::Key_Q, Qt::ControlModifier);
	// The quit request is not a recorded code and fWindow dangles once the window is gone, so the
	// messenger's validity is what can be watched.
	EXPECT_TRUE(RunUntil([&] { return !messenger.IsValid(); }));
}

TEST_F(ControlTest, MenuItemTriggeredByQtPostsWithItsIndex)
{
	BMenuItem* quit = fMenuBar->FindItem(B_QUIT_REQUESTED);
	ASSERT_NE(nullptr, quit);
	BMenuItem* connect = fMenuBar->FindItem("Connect…");
	ASSERT_NE(nullptr, connect);
	connect->Action()->trigger();
	ASSERT_TRUE(Received(kMsgFirst));
	// The default of -1 makes a missing index fail instead of passing as item 0.
	EXPECT_EQ(0, fWindow->fReceived[0].GetInt32("index", -1));
	EXPECT_EQ(2, quit->Menu()->IndexOf(quit));
}

// A pop-up menu in a field: one item marked at a time, the button showing it, and the chosen
// item's message posted to the field's window.
TEST_F(ControlTest, MenuFieldShowsAndPostsTheMarkedItem)
{
	BPopUpMenu* menu = new BPopUpMenu("encoding");
	menu->AddItem(new BMenuItem("Automatic", new BMessage(kMsgFirst)));
	menu->AddItem(new BMenuItem("Mac Roman", new BMessage(kMsgSecond)));
	BMenuField* field = new BMenuField("field", "Encoding:", menu);
	// The window is already shown and running, so its views may be changed only under its lock.
	fWindow->Lock();
	fWindow->AddChild(field);
	fWindow->Unlock();
	QPushButton* button = field->Widget()->findChild<QPushButton*>();
	ASSERT_NE(nullptr, button);
	// With no item marked yet, the button shows the menu's own name.
	EXPECT_EQ(button->text(), "encoding");

	menu->ItemAt(0)->SetMarked(true);
	EXPECT_EQ(button->text(), "Automatic");
	// Triggering the action stands for the user's choice: it has to move the mark from item 0 to
	// item 1 as well as post the message.
	menu->ItemAt(1)->Action()->trigger();
	ASSERT_TRUE(Received(kMsgSecond));
	EXPECT_EQ(1, menu->FindMarkedIndex());
	EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
	EXPECT_EQ(button->text(), "Mac Roman");

	// Choosing the marked item again keeps it marked.
	menu->ItemAt(1)->Action()->trigger();
	ASSERT_TRUE(Received(kMsgSecond, 2));
	EXPECT_EQ(menu->FindMarked(), menu->ItemAt(1));
	// Triggering a checkable Qt action can flip its check, so Qt's state is compared along with
	// the item's own mark.
	EXPECT_TRUE(menu->ItemAt(1)->Action()->isChecked());

	// Outside radio mode marks add up.
	BMenu* plain = new BMenu("plain");
	plain->AddItem(new BMenuItem("a", nullptr));
	plain->AddItem(new BMenuItem("b", nullptr));
	plain->ItemAt(0)->SetMarked(true);
	plain->ItemAt(1)->SetMarked(true);
	EXPECT_TRUE(plain->ItemAt(0)->IsMarked());
	// This menu was never added to a window or another menu, so the test has to delete it.
	delete plain;
}

} // namespace
