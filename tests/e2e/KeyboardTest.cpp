/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The keyboard paths: Ctrl+W and Escape close the folder, message, tracker and options
// windows, and the main window's keys work from every window of the program.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QMenu>

#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Window.h>

#include "FileListWindow.h"
#include "MainShortcuts.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "OptionsWindow.h"
#include "TargetLooper.h"
#include "TrackerServer.h"
#include "UiTestSupport.h"
#include "WindowTest.h"

namespace {

// The main window, not connected, with the loopback tracker as its tracker.
class KeyboardTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fTracker.Start());
		fTrackerTitle = "Tracker — 127.0.0.1:" + std::to_string(fTracker.Port());
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([] { return LastWindowTitled("Chat", kTitlePrefix) != nullptr; }));
		BMessage options(kMsgOptionsSave);
		options.AddString("tracker", fTrackerTitle.substr(strlen("Tracker — ")).c_str());
		fWindow->PostMessage(&options);
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		fTracker.Stop();
	}

	// Each kind of child window, opened as the user opens it.
	struct Child {
		const char* title;
		std::function<void(MainWindow*)> open;
	};

	std::vector<Child> Children() const
	{
		return {
			{"Files", [](MainWindow* main) { main->PostMessage(kMsgToolFiles); }},
			{"Message", [](MainWindow* main) {
				BMessage open(kMsgOpenPM);
				open.AddUInt16("socket", 7);
				open.AddString("nick", "Wren");
				main->PostMessage(&open);
			}},
			{"Tracker", [](MainWindow* main) { main->PostMessage(kMsgToolTracker); }},
			{"Options", [](MainWindow* main) { main->PostMessage(kMsgToolOptions); }},
		};
	}

	BWindow* OpenChild(const Child& child)
	{
		int32 before = CountWindowsTitled(child.title, kTitlePrefix);
		child.open(fWindow);
		if (!RunUntil([&] { return CountWindowsTitled(child.title, kTitlePrefix) == before + 1; }))
			return nullptr;
		BWindow* window = LastWindowTitled(child.title, kTitlePrefix);
		RunUntil([&] { return !window->IsHidden(); });
		return window;
	}

	TrackerServer fTracker;
	std::string fTrackerTitle;
	MainWindow* fWindow = nullptr;
};


TEST_F(KeyboardTest, CtrlWAndEscapeCloseTheChildWindows)
{
	const std::pair<const char*, std::function<void(BWindow*)>> keys[] = {
		{"Ctrl+W", [](BWindow* window) { PressKey(window, Qt::Key_W, Qt::ControlModifier); }},
		{"Escape", [](BWindow* window) { PressEscape(window); }},
	};
	for (const Child& child : Children()) {
		for (const auto& [name, press] : keys) {
			SCOPED_TRACE(std::string(child.title) + " " + name);
			BWindow* window = OpenChild(child);
			ASSERT_NE(nullptr, window);
			press(window);
			EXPECT_TRUE(RunUntil([&] {
				return CountWindowsTitled(child.title, kTitlePrefix) == 0; }));
		}
	}
}


// Ctrl+T brings the one Tracker window to the front from wherever it is pressed.
TEST_F(KeyboardTest, MainKeysWorkFromEveryWindow)
{
	std::vector<BWindow*> sources = {fWindow, LastWindowTitled("Chat", kTitlePrefix),
		LastWindowTitled("Users Online", kTitlePrefix)};
	for (const Child& child : Children()) {
		if (strcmp(child.title, "Tracker") != 0)
			sources.push_back(OpenChild(child));
	}
	for (BWindow* source : sources) {
		ASSERT_NE(nullptr, source);
		SCOPED_TRACE(source->Title());
		source->Activate();
		ASSERT_TRUE(RunUntil([&] { return source->IsActive(); }));
		PressKey(source, Qt::Key_T, Qt::ControlModifier);
		EXPECT_TRUE(RunUntil([&] {
			BWindow* tracker = LastWindowTitled(fTrackerTitle, kTitlePrefix);
			return tracker != nullptr && tracker->IsActive();
		}));
		EXPECT_EQ(1, CountWindowsTitled(fTrackerTitle, kTitlePrefix));
	}
}


// The Windows menu lists the open conversation and folder windows as it opens, and choosing
// one brings it to the front.
TEST_F(KeyboardTest, WindowsMenuListsTheOpenWindows)
{
	BMenu* windows = static_cast<BMenuBar*>(fWindow->FindView("menubar"))
		->FindItem("Windows")->Submenu();
	ASSERT_NE(nullptr, windows);
	auto open = [&] {
		Q_EMIT static_cast<QMenu*>(windows->Widget())->aboutToShow();
		ProcessEvents();
	};
	int32 own = windows->CountItems();
	// The listed windows come after the menu's own items (one of them is "Files" too).
	auto listed = [&](const std::string& title) -> BMenuItem* {
		for (int32 i = own; i < windows->CountItems(); i++) {
			if (title == windows->ItemAt(i)->Label())
				return windows->ItemAt(i);
		}
		return nullptr;
	};
	open();
	EXPECT_EQ(own, windows->CountItems()) << "nothing listed while nothing is open";

	std::vector<BWindow*> opened;
	for (const Child& child : Children()) {
		if (strcmp(child.title, "Files") == 0 || strcmp(child.title, "Message") == 0)
			opened.push_back(OpenChild(child));
	}
	ASSERT_EQ(2u, opened.size());
	open();
	for (BWindow* window : opened) {
		ASSERT_NE(nullptr, window);
		SCOPED_TRACE(window->Title());
		BMenuItem* item = listed(window->Title());
		ASSERT_NE(nullptr, item);
		fWindow->Activate();
		ASSERT_TRUE(RunUntil([&] { return fWindow->IsActive(); }));
		item->Invoke();
		EXPECT_TRUE(RunUntil([&] { return window->IsActive(); }));
	}

	std::string gone = opened[0]->Title();
	BMessenger goneMessenger(opened[0]);
	opened[0]->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(RunUntil([&] { return !goneMessenger.IsValid(); }));
	open();
	EXPECT_EQ(nullptr, listed(gone));
	EXPECT_NE(nullptr, listed(opened[1]->Title()));
}


// One Tracker and one About window at a time: asking again brings the open one forward.
TEST_F(KeyboardTest, OneTrackerAndOneAboutWindowAtATime)
{
	for (uint32 command : {kMsgToolTracker, kMsgToolAbout}) {
		const std::string title = command == kMsgToolAbout
			? "About Quillfen" : fTrackerTitle;
		SCOPED_TRACE(title);
		fWindow->PostMessage(command);
		ASSERT_TRUE(RunUntil([&] { return CountWindowsTitled(title, kTitlePrefix) == 1; }));
		BWindow* first = LastWindowTitled(title, kTitlePrefix);
		if (command == kMsgToolTracker) {
			fWindow->Activate();
			ASSERT_TRUE(RunUntil([&] { return fWindow->IsActive(); }));
		}
		fWindow->PostMessage(command);
		EXPECT_TRUE(RunUntil([&] { return first->IsActive(); }));
		EXPECT_EQ(1, CountWindowsTitled(title, kTitlePrefix));
		EXPECT_EQ(first, LastWindowTitled(title, kTitlePrefix));
	}
}


// The transfers window takes the main keys as every other does, and Escape or Ctrl+W put it
// away.
TEST_F(KeyboardTest, TransfersWindowTakesTheMainKeys)
{
	BWindow* transfers = LastWindowTitled("Transfers", kTitlePrefix);
	ASSERT_NE(nullptr, transfers);
	fWindow->PostMessage(kMsgToolTransfers);
	ASSERT_TRUE(RunUntil([&] { return !transfers->IsHidden(); }));
	int32 before = CountWindowsTitled(fTrackerTitle, kTitlePrefix);
	PressKey(transfers, Qt::Key_T, Qt::ControlModifier);
	EXPECT_TRUE(RunUntil([&] {
		return CountWindowsTitled(fTrackerTitle, kTitlePrefix) == before + 1; }));

	const std::pair<const char*, std::function<void(BWindow*)>> keys[] = {
		{"Ctrl+W", [](BWindow* window) { PressKey(window, Qt::Key_W, Qt::ControlModifier); }},
		{"Escape", [](BWindow* window) { PressEscape(window); }},
	};
	for (const auto& [name, press] : keys) {
		SCOPED_TRACE(name);
		fWindow->PostMessage(kMsgToolTransfers);
		ASSERT_TRUE(RunUntil([&] { return !transfers->IsHidden(); }));
		press(transfers);
		EXPECT_TRUE(RunUntil([&] { return transfers->IsHidden(); }));
	}
}


// Every key reaches the main window as its own command; Ctrl+Q as the main window's quit
// request, not the window's own close.
TEST(MainShortcutsTest, EachKeyBecomesTheMainWindowsCommand)
{
	const struct {
		int key;
		uint32 command;
	} cases[] = {
		{Qt::Key_K, kMsgToolConnect},
		{Qt::Key_D, kMsgToolDisconnect},
		{Qt::Key_1, kMsgToolChat},
		{Qt::Key_2, kMsgToolUsers},
		{Qt::Key_3, kMsgToolFiles},
		{Qt::Key_T, kMsgToolTracker},
		{Qt::Key_4, kMsgToolTransfers},
		{Qt::Key_Q, B_QUIT_REQUESTED},
	};
	// Keeps the quit request as a message instead of quitting.
	class Target : public TargetLooper {
	public:
		bool QuitRequested() override
		{
			BMessage asked(B_QUIT_REQUESTED);
			MessageReceived(&asked);
			return false;
		}
	} target;
	FileListWindow* window = new FileListWindow(BRect(200, 150, 560, 500), &target,
		FolderPath({"Docs"}), "");
	window->Show();
	BMessenger messenger(window);
	Settle(window);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.command);
		PressKey(window, c.key, Qt::ControlModifier);
		Settle(window);
		std::vector<BMessage> sent = target.Take();
		ASSERT_EQ(1u, sent.size());
		EXPECT_EQ(c.command, sent[0].what);
	}
	EXPECT_TRUE(messenger.IsValid());
	CloseWindow(messenger, window);
}

} // namespace
