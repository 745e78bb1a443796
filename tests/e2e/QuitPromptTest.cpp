/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Quitting while connected, by Ctrl+W, Ctrl+Q or the close box, asks first; Cancel keeps
// the program and its connection, Quit ends both. With nothing to lose it quits at once.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <StringView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "QuitPrompt.h"
#include "UiTestSupport.h"

namespace {

// Takes the first window whose title matches exactly, or null when none does, so tests can poll it
// while a window opens or closes.
BWindow*
WindowTitled(const char* title)
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (strcmp(be_app->WindowAt(i)->Title(), title) == 0)
			return be_app->WindowAt(i);
	}
	return nullptr;
}

// The cast of a null window is null too, so no window and a "Quit" window that is not an alert
// both read as no alert.
BAlert*
QuitAlert()
{
	return dynamic_cast<BAlert*>(WindowTitled("Quit"));
}

const struct {
	const char* name;
	std::function<void(BWindow*)> ask;
} kWaysToQuit[] = {
	{"Ctrl+W", [](BWindow* window) { PressKey(window, Qt::Key_W, Qt::ControlModifier); }},
	{"Ctrl+Q", [](BWindow* window) { PressKey(window, Qt::Key_Q, Qt::ControlModifier); }},
	{"close box", [](BWindow* window) { CloseBox(window); }},
};

class QuitPromptTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fServer.SetServerName("Loopback");
		ASSERT_TRUE(fServer.Start());
		fWindow = new MainWindow();
		fWindow->Show();
		// The pointer dangles once the window has quit; the messenger can still be asked whether
		// its target exists, so MainOpen() never touches the window.
		fMain = BMessenger(fWindow);
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Chat") != nullptr; }));
	}

	void TearDown() override
	{
		// A test that has quit the program leaves fWindow dangling, so null is passed instead.
		QuitAllWindows(MainOpen() ? fWindow : nullptr);
		fServer.Stop();
	}

	bool MainOpen() const { return fMain.IsValid(); }

	void Connect()
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		// The message field is signed, so a port above 32767 travels as a negative number with the
		// same 16 bits: 50000 goes as -15536.
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] { return fServer.WaitUserCount(1, 0); }));
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	BMessenger fMain;
};

TEST_F(QuitPromptTest, WhileConnectedEveryWayOfQuittingAsksAndCancelKeepsTheConnection)
{
	Connect();
	// The passes share one connection, so the second and third also show that the earlier cancels
	// left it working.
	for (const auto& way : kWaysToQuit) {
		SCOPED_TRACE(way.name);
		way.ask(fWindow);
		ASSERT_TRUE(RunUntil([] { return QuitAlert() != nullptr; }));
		BAlert* alert = QuitAlert();
		EXPECT_STREQ("Quit Quillfen? The connection to the server will end.", alert->Text());
		ASSERT_EQ(2, alert->CountButtons());
		EXPECT_STREQ("Cancel", alert->ButtonAt(0)->Label());
		EXPECT_STREQ("Quit", alert->ButtonAt(1)->Label());

		// Asking again while it is open brings the same alert forward.
		way.ask(fWindow);
		// Handles the events of the second request first; compared at once, the alert could match
		// merely because nothing had happened yet.
		ProcessEvents();
		EXPECT_EQ(alert, QuitAlert());

		Click(alert->ButtonAt(0));
		ASSERT_TRUE(RunUntil([] { return QuitAlert() == nullptr; }));
		// The alert closing does not prove that no quit follows, so pending events run before the
		// main window is checked.
		ProcessEvents();
		EXPECT_TRUE(MainOpen());
		EXPECT_TRUE(fServer.WaitUserCount(1, 0));
	}
}

TEST_F(QuitPromptTest, QuitEndsTheProgramAndItsConnection)
{
	Connect();
	PressKey(fWindow, Qt::Key_W, Qt::ControlModifier);
	ASSERT_TRUE(RunUntil([] { return QuitAlert() != nullptr; }));
	Click(QuitAlert()->ButtonAt(1));
	EXPECT_TRUE(RunUntil([&] { return !MainOpen(); }));
	// The server notices the lost connection separately from the window's end, so this is awaited
	// on its own.
	EXPECT_TRUE(RunUntil([&] { return fServer.WaitUserCount(0, 0); }));
}

TEST_F(QuitPromptTest, EscapeIsCancel)
{
	Connect();
	CloseBox(fWindow);
	ASSERT_TRUE(RunUntil([] { return QuitAlert() != nullptr; }));
	PressEscape(QuitAlert());
	ASSERT_TRUE(RunUntil([] { return QuitAlert() == nullptr; }));
	ProcessEvents();
	EXPECT_TRUE(MainOpen());
}

TEST_F(QuitPromptTest, NotConnectedQuitsAtOnce)
{
	PressKey(fWindow, Qt::Key_W, Qt::ControlModifier);
	EXPECT_TRUE(RunUntil([&] { return !MainOpen(); }));
	EXPECT_EQ(nullptr, QuitAlert());
}

// Needs neither fixture nor server, as the text depends on the count alone.
TEST(QuitPromptTextTest, SaysHowManyTransfersRun)
{
	// Zero falls back to the connection warning, one takes the singular and two the plural.
	const std::pair<int32, const char*> cases[] = {
		{0, "Quit Quillfen? The connection to the server will end."},
		{1, "Quit Quillfen? 1 transfer is running."},
		{2, "Quit Quillfen? 2 transfers are running."},
	};
	for (const auto& [transfers, text] : cases)
		EXPECT_STREQ(text, QuitPrompt::Text(transfers).String());
}

} // namespace
