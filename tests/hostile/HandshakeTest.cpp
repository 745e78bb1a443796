/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server that hangs up after every byte of its handshake answer and of its login reply, and
// one that answers with something else than "TRTP": each attempt ends in exactly one line that
// tells the user, never in "Logged in", and the next attempt starts cleanly.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostileSupport.h"
#include "HotlineWire.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

const uint16 kLogin = 107;
const char* kFailed = "*** Connection failed: ";
const char* kLost = "*** Connection lost ***\n";
const char* kLoggedIn = "*** Logged in ***\n";


WireTransaction
LoginReply(uint32 id)
{
	return WireReply(id, 0, {WireText(162, "Liar"), WireInt16(160, 190)});
}


class Handshake : public ::testing::Test {
protected:
	// The client's 12 bytes, read once the main window has started the attempt.
	bool Accept()
	{
		fSession.StartConnect(fServer.Port());
		std::vector<uint8_t> handshake;
		return RunUntil([&] { return fServer.WaitConnection(10); })
			&& fServer.ReadHandshake(&handshake);
	}

	// Waits until the transcript holds one more of the line than before.
	bool OneMore(const std::string& line, size_t before)
	{
		return RunUntil([&] { return Occurrences(fSession.Transcript(), line) > before; },
			5000);
	}

	size_t Count(const std::string& line) const
	{
		return Occurrences(fSession.Transcript(), line);
	}

	ScriptedServer fServer;
	HostileSession fSession;
};


TEST_F(Handshake, EveryCutOfTheAnswerFailsOnce)
{
	const std::vector<uint8_t> answer = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
	for (size_t cut = 0; cut < answer.size(); cut++) {
		SCOPED_TRACE("answer cut after " + std::to_string(cut) + " bytes");
		size_t failed = Count(kFailed);
		ASSERT_TRUE(Accept());
		ASSERT_TRUE(fServer.Send(std::vector<uint8_t>(answer.begin(), answer.begin() + cut)));
		fServer.CloseConnection();
		ASSERT_TRUE(OneMore(kFailed, failed)) << fSession.Transcript();
	}
	EXPECT_EQ(answer.size(), Count(kFailed));
	EXPECT_EQ(0u, Count(kLoggedIn));
	EXPECT_EQ(0u, Count(kLost));
	EXPECT_LT(fSession.AnswerTime(), kFrozen);
}


TEST_F(Handshake, AnswersThatAreNotHotlineFail)
{
	const std::vector<std::vector<uint8_t>> answers = {
		{'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '4', '0', '0'},
		{'t', 'r', 't', 'p', 0, 0, 0, 0},
		{0, 0, 0, 0, 0, 0, 0, 0},
		std::vector<uint8_t>(70000, 0xFF),
	};
	for (const std::vector<uint8_t>& answer : answers) {
		size_t failed = Count(kFailed);
		ASSERT_TRUE(Accept());
		ASSERT_TRUE(fServer.Send(answer));
		ASSERT_TRUE(OneMore(kFailed, failed)) << fSession.Transcript();
		EXPECT_TRUE(fServer.WaitPeerClosed()) << "the client keeps a garbage connection";
		fServer.CloseConnection();
	}
	EXPECT_EQ(answers.size(), Count("*** Connection failed: Invalid server response ***\n"));
	EXPECT_EQ(0u, Count(kLoggedIn));
}


TEST_F(Handshake, EveryCutOfTheLoginReplyIsALostConnection)
{
	size_t replySize = WireEncode(LoginReply(1)).size();
	for (size_t cut = 0; cut <= replySize; cut++) {
		SCOPED_TRACE("login reply cut after " + std::to_string(cut) + " bytes");
		size_t lost = Count(kLost);
		size_t loggedIn = Count(kLoggedIn);
		ASSERT_TRUE(Accept());
		ASSERT_TRUE(fServer.AnswerHandshake());
		WireTransaction login;
		ASSERT_TRUE(fServer.WaitForTransaction(kLogin, &login));
		std::vector<uint8_t> reply = WireEncode(LoginReply(login.id));
		reply.resize(cut);
		ASSERT_TRUE(fServer.Send(reply));
		if (cut == replySize) {
			ASSERT_TRUE(OneMore(kLoggedIn, loggedIn)) << fSession.Transcript();
		}
		fServer.CloseConnection();
		ASSERT_TRUE(OneMore(kLost, lost)) << fSession.Transcript();
		EXPECT_EQ(cut == replySize ? loggedIn + 1 : loggedIn, Count(kLoggedIn));
	}
	EXPECT_EQ(0u, Count(kFailed));
	EXPECT_LT(fSession.AnswerTime(), kFrozen);
}

}	// namespace
