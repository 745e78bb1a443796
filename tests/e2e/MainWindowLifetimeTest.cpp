/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// What the main window keeps alive and for how long: its record of private-message windows,
// one per user, against the order in which closing notices and messages really arrive, and
// the clients it lets go.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Application.h>
#include <OS.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HangingResolver.h"
#include "HotlineClient.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

std::string
Conversation(BWindow* window)
{
	return static_cast<BTextView*>(window->FindView("pmchat"))->Text();
}

class MainWindowLifetime : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([] { return !WindowsTitled("Chat").empty(); }));
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
	}

	// As the client reports a private message.
	void Receive(uint16 socket, const char* nick, const char* text)
	{
		BMessage message(kHLMsgReceived);
		message.AddUInt16("socket", socket);
		message.AddString("nick", nick);
		message.AddString("text", text);
		fWindow->PostMessage(&message);
	}

	// The one window showing the line, once it shows it.
	BWindow* AwaitLine(const char* title, const std::string& line)
	{
		BWindow* shown = nullptr;
		RunUntil([&] {
			for (BWindow* window : WindowsTitled(title, kTitleOrUnread)) {
				if (Conversation(window).find(line) != std::string::npos)
					shown = window;
			}
			return shown != nullptr;
		});
		return shown;
	}

	bool StatusIs(const char* text) const
	{
		return strcmp(static_cast<BStringView*>(fWindow->FindView("status"))->Text(), text) == 0;
	}

	MainWindow* fWindow = nullptr;
};

// The user closes Ann's window while her next message is already queued for the main window:
// that message opens a new window, and the old window's closing notice, arriving after it,
// must not unrecord the new one, or her third message would open a second window.
TEST_F(MainWindowLifetime, ALateClosingNoticeKeepsTheNewerWindowOfThatUser)
{
	Receive(5, "Ann", "first");
	BWindow* first = AwaitLine("Message — Ann", "Ann: first");
	ASSERT_NE(nullptr, first);

	first->PostMessage(B_QUIT_REQUESTED);
	Receive(5, "Ann", "second");
	BWindow* second = AwaitLine("Message — Ann", "Ann: second");
	ASSERT_NE(nullptr, second);
	ProcessEvents();

	Receive(5, "Ann", "third");
	ASSERT_NE(nullptr, AwaitLine("Message — Ann", "Ann: third"));
	std::vector<BWindow*> windows = WindowsTitled("Message — Ann", kTitleOrUnread);
	ASSERT_EQ(1u, windows.size());
	EXPECT_EQ("Ann: second\nAnn: third\n", Conversation(windows[0]));
}

// A name server that does not answer holds the client's own thread, never a window's: the
// user's Disconnect, a new Connect and the main window's end all come while the names are
// still being resolved.
TEST_F(MainWindowLifetime, NothingWaitsForANameServerThatDoesNotAnswer)
{
	BMessage request(kMsgStartConnect);
	request.AddString("address", HangingResolver::kHangingHost);
	request.AddInt16("port", 5500);
	fWindow->PostMessage(&request);
	ASSERT_TRUE(RunUntil([] { return HangingResolver::IsResolving(); }));
	fWindow->PostMessage(kMsgToolDisconnect);
	fWindow->PostMessage(&request);
	fWindow->PostMessage(&request);
	ASSERT_TRUE(RunUntil([&] { return StatusIs("Connecting to unanswered.invalid:5500…"); }));

	QuitAllWindows(fWindow);
	fWindow = nullptr;
	EXPECT_TRUE(HangingResolver::IsResolving());
	HangingResolver::Release();
}

} // namespace
