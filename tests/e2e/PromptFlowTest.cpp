/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// What the main window asks before losing something: quitting while connected, by Ctrl+W,
// Ctrl+Q or the close box, asks first (Cancel keeps the program and its connection, Quit ends
// both; with nothing to lose it quits at once); a new connection while connected asks before
// it replaces the old one. And the connect window keeps what was typed in it.

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "ExitPrompt.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

// Brings the main window to its questions, answers them by button or key, and checks the outcome
// on both sides: whether the window still exists and how many users the server counts. The fixture
// starts the server before the window, and tests about losing a connection call Connect first.
// Alerts are found anew by title, and the lookup gives null when none is open, so the same call
// serves to await an alert and its closing. The last test needs neither window nor server and
// checks only the wording.
BAlert*
QuitAlert()
{
	return dynamic_cast<BAlert*>(WindowTitled("Quit"));
}

// The name labels a failure through SCOPED_TRACE; the function performs the gesture on the window
// it is given.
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
		// The name turns up in the main window's title and in the question about replacing the
		// connection.
		fServer.SetServerName("Loopback");
		ASSERT_TRUE(fServer.Start());
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		fMain = BMessenger(fWindow);
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Chat") != nullptr; }));
	}

	void TearDown() override
	{
		// After a confirmed quit fWindow points to a deleted window, so null is passed in its
		// place.
		QuitAllWindows(MainOpen() ? fWindow : nullptr);
		fServer.Stop();
	}

	bool MainOpen() const { return fMain.IsValid(); }

	void Connect()
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		// The server's count is polled from RunUntil, so the window's events keep running while
		// the login goes on.
		ASSERT_TRUE(RunUntil([&] { return fServer.WaitUserCount(1, 0); }));
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	// Taken while the window is open. A messenger turns invalid when its window is gone, so it can
	// be asked at a time when fWindow may not be touched.
	BMessenger fMain;
};

TEST_F(QuitPromptTest, WhileConnectedEveryWayOfQuittingAsksAndCancelKeepsTheConnection)
{
	Connect();
	// All three ways share one connection, so each Cancel must leave it whole for the next round.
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
		ProcessEvents();
		EXPECT_EQ(alert, QuitAlert());

		Click(alert->ButtonAt(0));
		ASSERT_TRUE(RunUntil([] { return QuitAlert() == nullptr; }));
		// A quit that went through despite Cancel would still be on its way when the alert closes;
		// this lets it arrive before the checks.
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
	// The server has to see the user leave as well, which may come later than the window's end.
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
	// The window could also have gone with a question left open; this rules that out.
	EXPECT_EQ(nullptr, QuitAlert());
}

// Connect while connected (the connect window, or a tracker double-click) asks first.
TEST_F(QuitPromptTest, ANewConnectionAsksBeforeReplacingTheOld)
{
	Connect();
	// The user count can reach 1 before the server's name is in the title, and the question below
	// needs that name.
	ASSERT_TRUE(RunUntil([&] { return strcmp(fWindow->Title(), "Quillfen — Loopback") == 0; }));
	HotlineServer other;
	ASSERT_TRUE(other.Start());
	// The new server's port is named where it is not the one connected to.
	BMessage samePort(kMsgStartConnect);
	samePort.AddString("address", "localhost");
	samePort.AddInt16("port", (int16)fServer.Port());
	fWindow->PostMessage(&samePort);
	BAlert* asked = nullptr;
	ASSERT_TRUE(RunUntil([&] {
		return (asked = dynamic_cast<BAlert*>(WindowTitled("Connect"))) != nullptr;
	}));
	EXPECT_STREQ("Disconnect from Loopback and connect to localhost?", asked->Text());
	Click(asked->ButtonAt(0));
	ASSERT_TRUE(RunUntil([] { return WindowTitled("Connect") == nullptr; }));
	// Both servers listen at the same time, so their ports differ and the question has to include
	// this one.
	std::string otherText = "Disconnect from Loopback and connect to localhost:"
		+ std::to_string(other.Port()) + "?";
	// The index of the button to click: 0 cancels, 1 connects. Cancel has to come first, since
	// connecting ends the old connection that the second question is about.
	for (int32 which : {0, 1}) {
		BMessage request(kMsgStartConnect);
		request.AddString("address", "localhost");
		request.AddInt16("port", (int16)other.Port());
		fWindow->PostMessage(&request);
		BAlert* alert = nullptr;
		ASSERT_TRUE(RunUntil([&] {
			return (alert = dynamic_cast<BAlert*>(WindowTitled("Connect"))) != nullptr;
		}));
		EXPECT_EQ(otherText, alert->Text());
		EXPECT_STREQ("Connect", alert->ButtonAt(1)->Label());
		ProcessEvents();
		EXPECT_TRUE(other.WaitUserCount(0, 0)) << "nothing happens before the answer";
		Click(alert->ButtonAt(which));
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Connect") == nullptr; }));
		ProcessEvents();
		// Only Cancel can be checked at once. After Connect the counts change over time, so they
		// are awaited below the loop.
		if (which == 0) {
			EXPECT_TRUE(fServer.WaitUserCount(1, 0)) << "Cancel keeps the connection";
		}
	}
	EXPECT_TRUE(RunUntil([&] { return other.WaitUserCount(1, 0); }));
	EXPECT_TRUE(RunUntil([&] { return fServer.WaitUserCount(0, 0); }));
	other.Stop();
}

// After a failed connect the connect window shows what was typed, except the password.
TEST_F(QuitPromptTest, TheConnectWindowKeepsWhatWasTyped)
{
	// Starting and stopping a server yields a port that was just free, where the connect can be
	// expected to fail.
	HotlineServer gone;
	ASSERT_TRUE(gone.Start());
	uint16 port = gone.Port();
	gone.Stop();
	fWindow->PostMessage(kMsgToolConnect);
	BWindow* connect = nullptr;
	ASSERT_TRUE(RunUntil([&] { return (connect = WindowTitled("Connect to Server")) != nullptr; }));
	// Captures the pointer by reference, so after the window is closed and opened again the same
	// lambda reads the fields of the new one.
	auto field = [&](const char* name) {
		return static_cast<BTextControl*>(connect->FindView(name));
	};
	field("address")->SetText("127.0.0.1");
	field("port")->SetText(std::to_string(port).c_str());
	field("login")->SetText("guest");
	field("password")->SetText("secret");
	Click(static_cast<BButton*>(connect->FindView("connect")));
	// The first window must be gone before the second is asked for, or the next lookup could find
	// the old one with its fields still filled.
	ASSERT_TRUE(RunUntil([] { return WindowTitled("Connect to Server") == nullptr; }));

	fWindow->PostMessage(kMsgToolConnect);
	ASSERT_TRUE(RunUntil([&] { return (connect = WindowTitled("Connect to Server")) != nullptr; }));
	EXPECT_STREQ("127.0.0.1", field("address")->Text());
	EXPECT_STREQ(std::to_string(port).c_str(), field("port")->Text());
	EXPECT_STREQ("guest", field("login")->Text());
	EXPECT_STREQ("", field("password")->Text());
}

TEST(QuitPromptTextTest, SaysHowManyTransfersRun)
{
	// Covers the three wordings: none running speaks of the connection, 1 takes the singular and 2
	// the plural.
	const std::pair<int32, const char*> cases[] = {
		{0, "Quit Quillfen? The connection to the server will end."},
		{1, "Quit Quillfen? 1 transfer is running."},
		{2, "Quit Quillfen? 2 transfers are running."},
	};
	for (const auto& [transfers, text] : cases)
		EXPECT_STREQ(text, ExitPrompt::Text(transfers).String());
}

} // namespace
