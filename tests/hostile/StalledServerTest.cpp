/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server that stops reading while the user goes on sending: once the socket's buffers are
// full the window must still answer, Disconnect must work at once, and the user must hear
// that the connection is gone rather than see it hang.

#include <string>

#include <gtest/gtest.h>

#include "ChatWindow.h"
#include "HostileSupport.h"
#include "MainWindow.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

// Far more than the loopback socket's buffers on both sides hold.
const int kLines = 400;
const size_t kLineSize = 60000;


TEST(StalledServer, SendingIntoAServerThatStopsReadingNeverFreezes)
{
	ScriptedServer server;
	HostileSession session;
	ASSERT_TRUE(session.LogIn(server));

	std::string text(kLineSize, 'w');
	bigtime_t slowest = 0;
	for (int i = 0; i < kLines; i++) {
		BMessage chat(kMsgSendChat);
		chat.AddString("text", text.c_str());
		session.Window()->PostMessage(&chat);
		if (i % 50 == 49)
			slowest = std::max(slowest, session.AnswerTime());
	}
	slowest = std::max(slowest, session.AnswerTime());
	EXPECT_LT(slowest, kFrozen);
	EXPECT_TRUE(session.AwaitTranscript("*** Connection lost ***\n")) << "not told";
	EXPECT_TRUE(session.DisconnectAnswers());
}

}	// namespace
