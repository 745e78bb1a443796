/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The end of a connection: who reports it, and that a client the controller has
// let go stays silent, whatever moment it is let go at.

#include "ClientHarness.h"

#include "HotlineServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>


class ClientLifecycleTest : public ScriptedClientTest {
};


TEST_F(ClientLifecycleTest, ServerClosingIsReportedOnceAndDisconnectAddsNothing)
{
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	fServer.CloseConnection();
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLDisconnected));
	EXPECT_FALSE(fClient->IsConnected());
	fClient->Disconnect();
	fClient.reset();
	std::vector<std::string> posted = Describe(fRecorder.Drain());
	EXPECT_EQ(posted, (std::vector<std::string> {"HLcn", "HLsi serverName=\"Scripted\""
		" version=190", "HLli", "HLdc"}));
}


// The server stops reading: chats fill the socket's buffers until one runs out
// of time part-way. That ends the connection as broken: nothing goes out after
// the cut frame, so what the server can still read is whole chats, then the end.
TEST_F(ClientLifecycleTest, ASendThatRunsOutOfTimeEndsTheConnectionAsBroken)
{
	fTimeout = 50000;
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	// Far more than the loopback buffers hold.
	const std::string text(60000, 'x');
	for (int i = 0; i < 400 && fClient->IsConnected(); i++)
		fClient->SendChat(text.c_str());
	EXPECT_FALSE(fClient->IsConnected());
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLDisconnected));
	fClient->SendChat("after the end");
	fClient->RequestUserList();

	WireTransaction chat;
	int whole = 0;
	while (fServer.NextTransaction(&chat, 1000)) {
		ASSERT_EQ(chat.type, kCmdSendChat);
		ASSERT_EQ(chat.params.size(), 1u);
		ASSERT_EQ(std::string(chat.params[0].data.begin(), chat.params[0].data.end()), text);
		whole++;
	}
	EXPECT_GT(whole, 0);
	EXPECT_TRUE(fServer.WaitPeerClosed());
}


// What the socket does not take at once goes out as the server reads, though the server sends
// nothing meanwhile: whoever leaves bytes to send wakes the connection's thread.
TEST_F(ClientLifecycleTest, LongLinesReachAQuietServerThroughSmallBuffers)
{
	fSendBuffer = 8192;
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	// Far more than the socket takes, less than what the client holds for a server.
	const std::string text(60000, 'y');
	const int kLines = 8;
	for (int i = 0; i < kLines; i++)
		fClient->SendChat(text.c_str());
	// The whole of them within the harness's one wait, not within one wait a line: a thread
	// that is not woken sends on only when the server sends or a request expires.
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
	for (int i = 0; i < kLines; i++) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now());
		WireTransaction chat;
		ASSERT_TRUE(fServer.NextTransaction(&chat, std::max<int>(0, (int)left.count())))
			<< "line " << i;
		EXPECT_EQ(chat.Text(kFieldData), text);
	}
}


// A request the server leaves unanswered ends on the connection's thread, though nothing
// arrives meanwhile; the automatic user-list request ahead of it ends first.
TEST_F(ClientLifecycleTest, UnansweredRequestsEndWhileTheServerIsQuiet)
{
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	fClient->SetReplyTimeout(100000);
	fClient->RequestFileList(FolderPath({"Docs"}));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLNoAnswer, 2));
	std::vector<std::string> posted = Describe(fRecorder.Drain());
	EXPECT_EQ(std::vector<std::string>(posted.end() - 2, posted.end()),
		(std::vector<std::string> {"HLna what=\"the list of users\"",
			"HLna what=\"the list of files in Docs\""}));
	EXPECT_TRUE(fClient->IsConnected());
}


TEST_F(ClientLifecycleTest, NothingIsPostedAfterDisconnectWhileTheServerGoesOnSending)
{
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	std::atomic<bool> sending(true);
	std::thread server([&] {
		std::vector<uint8_t> chat = Encode(WireRequest(kSrvChat,
			{WireText(kFieldData, "flood")}));
		while (sending && fServer.Send(chat))
			;
	});
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLChatReceived, 20));
	fClient->Disconnect();
	fRecorder.Drain();
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	fClient.reset();
	sending = false;
	fServer.CloseConnection();
	server.join();
	fRecorder.Drain();
	EXPECT_TRUE(fRecorder.AfterMarker(1).empty());
}


TEST_F(ClientLifecycleTest, DestructionWithoutDisconnectEndsAndPostsNothing)
{
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	size_t before = fRecorder.Drain().size();
	fClient.reset();
	ASSERT_TRUE(fServer.WaitPeerClosed());
	EXPECT_EQ(fRecorder.Drain().size(), before);
}


// Connect and let go at random moments: while resolving, connecting, during
// the handshake and the login, and while chat flows. After Disconnect (or the
// destructor) has returned, the client posts nothing; the controller destroys
// it on another thread later, as it does.
TEST(ClientCycleTest, RandomlyTimedDisconnectsLeaveNoTrace)
{
	HotlineServer server;
	server.SetAgreement("Rules");
	ASSERT_TRUE(server.Start());
	uint16 chatter = server.AddSimulatedUser("Chatter", 130);
	Recorder recorder;
	std::mt19937 random(20261218);
	std::vector<std::thread> cleanups;

	for (size_t cycle = 1; cycle <= 40; cycle++) {
		SCOPED_TRACE(cycle);
		auto* client = new HotlineClient(recorder.Looper());
		client->Connect("127.0.0.1", server.Port(), nullptr, nullptr, "Cycler", 140);
		int wait = std::uniform_int_distribution<int>(0, 4)(random) == 0
			? std::uniform_int_distribution<int>(5, 30)(random)
			: std::uniform_int_distribution<int>(0, 2000)(random) / 1000;
		std::this_thread::sleep_for(std::chrono::milliseconds(wait));
		server.SimulatedChat(chatter, "tick");
		bool destroyAtOnce = cycle % 5 == 0;
		if (destroyAtOnce)
			delete client;
		else
			client->Disconnect();
		recorder.Drain();
		if (!destroyAtOnce) {
			int pause = std::uniform_int_distribution<int>(0, 20)(random);
			cleanups.emplace_back([client, pause] {
				snooze(pause * 1000);
				delete client;
			});
		}
		server.SimulatedChat(chatter, "tock");
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
		recorder.Drain();
		EXPECT_TRUE(recorder.AfterMarker(2 * cycle - 1).empty());
	}
	for (std::thread& cleanup : cleanups)
		cleanup.join();
	recorder.Drain();
	EXPECT_EQ(recorder.Log().Count(kHLDisconnected), 0u);
	EXPECT_EQ(recorder.Log().Count(kHLConnectFailed), 0u);
}
