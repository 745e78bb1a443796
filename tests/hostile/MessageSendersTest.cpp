/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server that has thousands of users, each sending one private message: the windows they
// open stay within a bound, every message beyond it is shown in the chat transcript, and the
// window the user is typing in keeps the focus.

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QWidget>

#include <Application.h>
#include <Font.h>
#include <OS.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HostileSupport.h"
#include "HotlineProtocol.h"
#include "HotlineWire.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

const int kSenders = 5000;
// The bound the main window keeps on windows that messages open.
const int32 kWindowBound = 50;
// What the flood may add to the process: 50 windows take about 28 MiB in a release build; an
// address-sanitized build keeps far more for each allocation.
#if defined(__SANITIZE_ADDRESS__)
const size_t kMemoryBound = 768 * 1024 * 1024;
#else
const size_t kMemoryBound = 96 * 1024 * 1024;
#endif
// As a private-message window writes the other user's name.
const rgb_color kPrivateRed = {180, 0, 0, 255};

std::string
SenderNick(int sender)
{
	return "Sender" + std::to_string(sender);
}

std::string
SenderText(int sender)
{
	return "note " + std::to_string(sender) + " of many";
}

class MessageSenders : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([&] {
			return (fChat = WindowTitled("Chat", kTitleOrUnread)) != nullptr; }));
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	// Handshake and a login the server accepts, up to "Logged in".
	void LogIn()
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Connecting to"); }));
		ASSERT_TRUE(fServer.WaitConnection());
		std::vector<uint8_t> handshake;
		ASSERT_TRUE(fServer.ReadHandshake(&handshake));
		ASSERT_TRUE(fServer.AnswerHandshake());
		WireTransaction login;
		ASSERT_TRUE(fServer.WaitForTransaction(kCmdLogin, &login));
		ASSERT_TRUE(fServer.SendTransaction(WireReply(login.id, 0,
			{WireText(kFieldServerName, "Crowded")})));
		ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Logged in ***"); }));
	}

	ScriptedServer fServer;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
};

TEST_F(MessageSenders, ThousandsOfSendersOpenABoundedNumberOfWindowsAndTakeNoFocus)
{
	LogIn();
	// The user is typing in the chat window.
	fChat->Activate();
	ASSERT_TRUE(RunUntil([&] { return fChat->IsActive(); }));
	BTextControl* input = static_cast<BTextControl*>(fChat->FindView("chatinput"));
	ASSERT_TRUE(RunUntil([&] { return input->IsEnabled(); }));

	size_t before = ResidentBytes();
	std::thread server([&] {
		for (int sender = 1; sender <= kSenders; sender++) {
			fServer.SendTransaction(WireRequest(kSrvMsg, {
				WireInt16(kFieldSocket, (uint16_t)sender),
				WireText(kFieldNick, SenderNick(sender)),
				WireText(kFieldData, SenderText(sender))}));
		}
	});
	int32 mostWindows = 0;
	bool chatLostFocus = false;
	std::string last = SenderText(kSenders);
	bool delivered = RunUntil([&] {
		mostWindows = std::max(mostWindows, CountWindowsTitled("Message — ", kTitlePrefix));
		chatLostFocus = chatLostFocus || !fChat->IsActive();
		return TranscriptHas(last) || WindowTitled("Message — " + SenderNick(kSenders), kTitleOrUnread);
	}, 30000);
	server.join();
	size_t after = ResidentBytes();
	size_t grown = after > before ? after - before : 0;

	EXPECT_TRUE(delivered);
	EXPECT_LE(mostWindows, kWindowBound);
	EXPECT_LT(grown, kMemoryBound);
	EXPECT_FALSE(chatLostFocus);

	// The first senders have windows on screen; each one past the bound is a line of its own.
	BWindow* first = WindowTitled(("Message — " + SenderNick(1)).c_str(), kTitleOrUnread);
	ASSERT_NE(nullptr, first);
	EXPECT_TRUE(first->Widget()->isVisible());
	std::string transcript = Transcript();
	BTextView* transcriptView = static_cast<BTextView*>(fChat->FindView("chatview"));
	for (int sender : {kWindowBound + 1, kSenders / 2, kSenders}) {
		std::string line = "*** Private message from " + SenderNick(sender) + " ***\n"
			+ SenderText(sender) + "\n";
		size_t at = transcript.find(line);
		ASSERT_NE(std::string::npos, at) << line;
		BFont font;
		rgb_color color;
		for (size_t offset : {at, at + line.size() - 1}) {
			transcriptView->GetFontAndColor((int32)offset, &font, &color);
			EXPECT_EQ(kPrivateRed, color) << line << " at " << offset;
		}
	}

	// The bound is on what messages open: the user can still open a conversation.
	BMessage open(kMsgOpenPM);
	open.AddUInt16("socket", kSenders);
	open.AddString("nick", SenderNick(kSenders).c_str());
	fWindow->PostMessage(&open);
	EXPECT_TRUE(RunUntil([&] {
		return WindowTitled("Message — " + SenderNick(kSenders), kTitleOrUnread) != nullptr;
	}));
}

} // namespace
