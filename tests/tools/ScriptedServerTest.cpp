/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ScriptedServer.h"

#include "RawClient.h"

#include <gtest/gtest.h>


namespace {

// Runs the scripted server against RawClient over a real loopback connection, to show that tests
// built on the server can rely on it. Bytes go in through one side and are compared on the other:
// the handshake first, then whole, split and joined transactions, then closes from either end. The
// fixture connects and waits for the server to accept before each test, so a test body starts with
// a live connection but no handshake done.
const Bytes kHandshake = {'T', 'R', 'T', 'P', 'H', 'O', 'T', 'L', 0, 1, 0, 2};
// A chat request "hi" with number 5, as a client would send it.
const Bytes kChatHi = {0, 0, 0, 105, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 1,
	0x00, 0x65, 0x00, 0x02, 'h', 'i'};


class ScriptedServerTest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_NE(fServer.Port(), 0);
		ASSERT_TRUE(fClient.Connect(fServer.Port()));
		ASSERT_TRUE(fServer.WaitConnection());
	}

	// Members are destroyed in reverse order, so the client closes its socket before the server
	// goes away.
	ScriptedServer	fServer;
	RawClient		fClient;
};

}	// namespace


TEST_F(ScriptedServerTest, SeesHandshakeAndDecodesTransactionWithRawBytes)
{
	ASSERT_TRUE(fClient.Send(kHandshake));
	Bytes handshake;
	ASSERT_TRUE(fServer.ReadHandshake(&handshake));
	EXPECT_EQ(handshake, kHandshake);

	ASSERT_TRUE(fServer.AnswerHandshake());
	Bytes answer;
	ASSERT_TRUE(fClient.Read(8, &answer));
	EXPECT_EQ(answer, (Bytes {'T', 'R', 'T', 'P', 0, 0, 0, 0}));

	ASSERT_TRUE(fClient.Send(kChatHi));
	WireTransaction transaction;
	ASSERT_TRUE(fServer.NextTransaction(&transaction));
	// The raw bytes must be exactly what was sent, apart from the decoded fields checked below.
	EXPECT_EQ(transaction.raw, kChatHi);
	EXPECT_EQ(transaction.type, 105);
	EXPECT_EQ(transaction.id, 5u);
	EXPECT_EQ(transaction.totalSize, 8u);
	EXPECT_EQ(transaction.paramCount, 1);
	EXPECT_EQ(transaction.Text(101), "hi");
}


TEST_F(ScriptedServerTest, TransactionSplitAcrossWritesIsReassembled)
{
	Bytes twice = kChatHi;
	twice.insert(twice.end(), kChatHi.begin(), kChatHi.end());
	// Pieces of 3 do not line up with the 28-byte transactions: the piece at 27 carries the last
	// byte of the first and two bytes of the second. The last piece has only 2 bytes, hence the
	// min.
	for (size_t i = 0; i < twice.size(); i += 3)
		ASSERT_TRUE(fClient.Send(Bytes(twice.begin() + i,
			twice.begin() + std::min(i + 3, twice.size()))));
	WireTransaction first;
	WireTransaction second;
	ASSERT_TRUE(fServer.NextTransaction(&first));
	ASSERT_TRUE(fServer.NextTransaction(&second));
	EXPECT_EQ(first.raw, kChatHi);
	EXPECT_EQ(second.raw, kChatHi);
}


TEST_F(ScriptedServerTest, BytesSentOneAtATimeArriveIntact)
{
	const std::string line = "\r         Alice:  hello";
	WireTransaction chat = WireRequest(106, {WireText(101, line)});
	chat.id = 4;
	ASSERT_TRUE(fServer.SendTransaction(chat, 1));
	// The expected bytes come from RawClient's own Frame and Param, so the server's encoder is not
	// checked against itself.
	Bytes expected = Frame(106, 4, {Param(101, Str(line))});
	Bytes received;
	ASSERT_TRUE(fClient.Read(expected.size(), &received));
	EXPECT_EQ(received, expected);
}


TEST_F(ScriptedServerTest, DetectsClientClosingAndKeepsItsLastBytes)
{
	// With the client still connected the wait has to run out; otherwise the true result further
	// down would prove nothing.
	EXPECT_FALSE(fServer.WaitPeerClosed(50));
	ASSERT_TRUE(fClient.Send(kChatHi));
	fClient.Close();
	EXPECT_TRUE(fServer.WaitPeerClosed());
	WireTransaction transaction;
	// The close has already been noticed here, yet the transaction sent before it must still come
	// out, once and no more.
	ASSERT_TRUE(fServer.NextTransaction(&transaction));
	EXPECT_EQ(transaction.raw, kChatHi);
	EXPECT_FALSE(fServer.NextTransaction(&transaction, 50));
}


TEST_F(ScriptedServerTest, CloseConnectionEndsTheClientsStream)
{
	fServer.CloseConnection();
	EXPECT_FALSE(fServer.HasConnection());
	EXPECT_TRUE(fClient.WaitClosed());
	// With no connection left, Send has to report failure.
	EXPECT_FALSE(fServer.Send(kChatHi));
}


TEST_F(ScriptedServerTest, NextConnectionIsAcceptedAfterTheFirstAndListenerCanRefuse)
{
	RawClient second;
	ASSERT_TRUE(second.Connect(fServer.Port()));
	ASSERT_TRUE(fServer.WaitConnection());
	// Accepting the second client drops the first, so the server talks to one client at a time.
	EXPECT_TRUE(fClient.WaitClosed());
	ASSERT_TRUE(second.Send(kHandshake));
	Bytes handshake;
	EXPECT_TRUE(fServer.ReadHandshake(&handshake));

	fServer.CloseListener();
	RawClient refused;
	EXPECT_FALSE(refused.Connect(fServer.Port()));
	EXPECT_FALSE(fServer.WaitConnection(50));
}


TEST_F(ScriptedServerTest, WaitForTransactionSkipsOtherTypes)
{
	// The type bytes 1, 44 make 1 * 256 + 44 = 300, and the total of 2 is the parameter count
	// alone. This transaction comes first, so waiting for type 105 has to pass over it.
	Bytes userList = {0, 0, 1, 44, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0};
	Bytes both = userList;
	both.insert(both.end(), kChatHi.begin(), kChatHi.end());
	ASSERT_TRUE(fClient.Send(both));
	WireTransaction transaction;
	ASSERT_TRUE(fServer.WaitForTransaction(105, &transaction));
	EXPECT_EQ(transaction.id, 5u);
}
