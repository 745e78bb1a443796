/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineServer.h"

#include "RawClient.h"

#include <gtest/gtest.h>


namespace {

const uint32_t kReply = 0x00010000;
// The 12 bytes that open a connection, sent here by the tests that do without RawClient's LogIn.
// The server answers them with 8 bytes, which have to be read before the first frame.
const Bytes kHandshake = {'T', 'R', 'T', 'P', 'H', 'O', 'T', 'L', 0, 1, 0, 2};


// Each test gets a fresh server on its own fixture object, so a mode set in one test does not
// reach the next. The clients are locals of the tests and close before the server member is
// destroyed.
class HotlineServerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fServer.SetServerName("Test Server");
		fServer.SetAgreement("Be nice.\rThanks.");
		fServer.AddAccount("admin", "secret", true);
		fWren = fServer.AddSimulatedUser("Wren", 128);
		fMoss = fServer.AddSimulatedUser("Moss", 140, 1);
		// Started with 0, the server must report a port other than 0; every client connects to the
		// port reported here.
		ASSERT_TRUE(fServer.Start(0));
		ASSERT_NE(fServer.Port(), 0);
	}

	// Logs in and reads up to the user-access transaction (354).
	void LogIn(RawClient* client, const std::string& nick, uint16_t icon = 150)
	{
		// The ASSERTs end only this helper, not the test that called it, so after a failed login
		// the test runs on and reports further failures.
		RawFrame frame;
		ASSERT_TRUE(client->LogIn(fServer.Port(), nick, icon, &frame));
		ASSERT_EQ(frame.error, 0u);
		ASSERT_TRUE(client->ReadFrameOfType(354, &frame));
	}

	uint16_t SocketOf(const std::string& nick)
	{
		// The first user with the nickname wins, so a test that looks up sockets needs distinct
		// nicknames. 0 means that nobody has the name, which the refused-login test relies on.
		for (const HotlineServer::User& user : fServer.Users()) {
			if (user.nick == nick)
				return user.socket;
		}
		return 0;
	}

	HotlineServer	fServer;
	// Sockets of the two simulated users. The user-list test writes them as a zero byte and a low
	// byte, so its comparison holds only while they stay below 256.
	uint16_t		fWren = 0;
	uint16_t		fMoss = 0;
};

}	// namespace


// Reads with ReadFrame rather than ReadFrameOfType, so an extra frame or a changed order of reply,
// agreement and access fails the test instead of being skipped.
TEST_F(HotlineServerTest, AnswersHandshakeAndGuestLoginInOrder)
{
	RawClient client;
	ASSERT_TRUE(client.Connect(fServer.Port()));
	ASSERT_TRUE(client.Send(kHandshake));
	Bytes answer;
	ASSERT_TRUE(client.Read(8, &answer));
	EXPECT_EQ(answer, (Bytes {'T', 'R', 'T', 'P', 0, 0, 0, 0}));

	// No login name or password is given, which makes this a guest login.
	ASSERT_TRUE(client.Send(Frame(107, 1, {Param16(104, 137), Param(102, Str("HaikuUser")),
		Param16(160, 151)})));
	RawFrame reply;
	ASSERT_TRUE(client.ReadFrame(&reply));
	EXPECT_EQ(reply.typeWord, kReply);
	EXPECT_EQ(reply.id, 1u);
	EXPECT_EQ(reply.error, 0u);
	// 0x00BE is 190: the server states its own value here and does not echo the 151 that the login
	// sent in the same field.
	EXPECT_EQ(reply.Field(160), (Bytes {0x00, 0xBE}));
	EXPECT_EQ(reply.Field(161), (Bytes {0x00, 0x00}));
	EXPECT_EQ(reply.Text(162), "Test Server");

	RawFrame agreement;
	ASSERT_TRUE(client.ReadFrame(&agreement));
	EXPECT_EQ(agreement.typeWord, 109u);
	// Comparing the whole parameter block shows that the default mode sends the text alone, with
	// its carriage return kept.
	EXPECT_EQ(agreement.params, Param(101, Str("Be nice.\rThanks.")));

	RawFrame access;
	ASSERT_TRUE(client.ReadFrame(&access));
	EXPECT_EQ(access.typeWord, 354u);
	ASSERT_TRUE(access.Field(110));
	EXPECT_EQ(access.Field(110)->size(), 8u);
}


TEST_F(HotlineServerTest, AgreementVariantsAndAccessFirstOrder)
{
	struct Case {
		HotlineServer::AgreementMode	mode;
		Bytes							params;
	};
	// Each mode is paired with the exact parameters that must follow the count word. The last one
	// sends none, not even the text "Hi" that was set.
	const Case cases[] = {
		{HotlineServer::kAgreementNoAgreement, Param(101, Str("Hi")) + Param(154, {1})},
		{HotlineServer::kAgreementFlag152, Param(101, Str("Hi")) + Param(152, {1})},
		{HotlineServer::kAgreementBannerKind, Param(101, Str("Hi")) + Param(152, Str("JPEG"))},
		{HotlineServer::kAgreementEmpty, {}},
	};
	// This order puts the access frame (354) ahead of the login reply, so the reads below take
	// access, reply and agreement in that sequence.
	fServer.SetLoginOrder(HotlineServer::kAccessReplyAgreement);
	for (const Case& c : cases) {
		fServer.SetAgreement("Hi", c.mode);
		RawClient client;
		RawFrame first;
		ASSERT_TRUE(client.Connect(fServer.Port()));
		// Handshake and login go out back to back, before the answer is read, so the server has to
		// keep apart the two messages that may arrive together.
		ASSERT_TRUE(client.Send(kHandshake));
		ASSERT_TRUE(client.Send(Frame(107, 1, {Param16(104, 137)})));
		Bytes answer;
		RawFrame access;
		RawFrame reply;
		RawFrame agreement;
		ASSERT_TRUE(client.Read(8, &answer));
		ASSERT_TRUE(client.ReadFrame(&access));
		ASSERT_TRUE(client.ReadFrame(&reply));
		ASSERT_TRUE(client.ReadFrame(&agreement));
		EXPECT_EQ(access.typeWord, 354u);
		EXPECT_EQ(reply.typeWord, kReply);
		EXPECT_EQ(agreement.typeWord, 109u);
		EXPECT_EQ(agreement.params, c.params) << "mode " << c.mode;
		// The size covers the 2-byte count word and the parameters. With the 154 flag that is 2 +
		// 6 + 5 = 13, and for the empty agreement just 2.
		EXPECT_EQ(agreement.totalSize, 2 + c.params.size());
	}
}


TEST_F(HotlineServerTest, UserListHoldsSimulatedUsersAndTheClient)
{
	RawClient client;
	LogIn(&client, "Alice", 150);
	uint16_t alice = SocketOf("Alice");
	// Without this check a missing Alice would give socket 0 and show up only as a puzzling
	// mismatch in the entry below.
	ASSERT_NE(alice, 0);

	ASSERT_TRUE(client.Send(Frame(300, 2, {})));
	RawFrame reply;
	ASSERT_TRUE(client.ReadFrameOfType(kReply, &reply));
	EXPECT_EQ(reply.id, 2u);
	ASSERT_EQ(reply.Count(300), 3);
	// An entry is four 16-bit words, namely socket, icon, the user's flag value and name length,
	// followed by the name. The simulated users come first, in the order they were added, then
	// Alice.
	EXPECT_EQ(reply.Field(300, 0),
		(Bytes {0, uint8_t(fWren), 0, 128, 0, 0, 0, 4, 'W', 'r', 'e', 'n'}));
	EXPECT_EQ(reply.Field(300, 1),
		(Bytes {0, uint8_t(fMoss), 0, 140, 0, 1, 0, 4, 'M', 'o', 's', 's'}));
	EXPECT_EQ(reply.Field(300, 2),
		(Bytes {0, uint8_t(alice), 0, 150, 0, 0, 0, 5, 'A', 'l', 'i', 'c', 'e'}));
}


TEST_F(HotlineServerTest, ChatComesBackFormattedToEveryone)
{
	struct Case {
		HotlineServer::ChatFormat format;
		std::string		nick;
		std::string		text;
		std::string		line;
	};
	// The padded form fits the nickname to 13 characters: "Alice" gets 8 spaces in front, and
	// "Bartholomew the Great" is cut to "Bartholomew t". The plain form does neither.
	const Case cases[] = {
		{HotlineServer::kChatPadded, "Alice", "hello", "\r        Alice:  hello"},
		{HotlineServer::kChatPadded, "Bartholomew the Great", "hi", "\rBartholomew t:  hi"},
		{HotlineServer::kChatPlain, "Alice", "hello", "\rAlice:  hello"},
		{HotlineServer::kChatPlain, "Bartholomew the Great", "hi", "\rBartholomew the Great:  hi"},
	};
	// The listener stays for all cases while each speaker leaves at the end of its round. The
	// arrivals and departures it hears of in between are passed over by ReadFrameOfType.
	RawClient listener;
	LogIn(&listener, "Listener");
	for (const Case& c : cases) {
		fServer.SetChatFormat(c.format);
		RawClient speaker;
		LogIn(&speaker, c.nick);
		ASSERT_TRUE(speaker.Send(Frame(105, 9, {Param(101, Str(c.text))})));
		RawFrame echoed;
		RawFrame heard;
		// The speaker has no local echo to rely on: its own line comes back from the server,
		// formatted like everyone else's.
		ASSERT_TRUE(speaker.ReadFrameOfType(106, &echoed));
		ASSERT_TRUE(listener.ReadFrameOfType(106, &heard));
		EXPECT_EQ(echoed.params, Param(101, Str(c.line))) << c.nick;
		EXPECT_EQ(heard.params, Param(101, Str(c.line))) << c.nick;
	}

	fServer.SetChatFormat(HotlineServer::kChatPadded);
	// A simulated user has no connection, yet its line takes the same format: "Wren" has 4 letters
	// and so gets 9 spaces.
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "tea?"));
	RawFrame simulated;
	ASSERT_TRUE(listener.ReadFrameOfType(106, &simulated));
	EXPECT_EQ(simulated.Text(101), "\r         Wren:  tea?");
}


TEST_F(HotlineServerTest, PrivateMessageReachesOnlyItsTarget)
{
	RawClient alice;
	RawClient bob;
	LogIn(&alice, "Alice");
	LogIn(&bob, "Bob");
	uint16_t aliceSocket = SocketOf("Alice");
	uint16_t bobSocket = SocketOf("Bob");

	ASSERT_TRUE(alice.Send(Frame(108, 4, {Param16(103, bobSocket), Param(101, Str("psst"))})));
	RawFrame message;
	ASSERT_TRUE(bob.ReadFrameOfType(104, &message));
	// Field 103 changes its meaning on the way: Alice put the target's socket in it, and Bob
	// receives the sender's.
	EXPECT_EQ(message.Field(103), (Bytes {0, uint8_t(aliceSocket)}));
	EXPECT_EQ(message.Text(101), "psst");
	EXPECT_EQ(message.Text(102), "Alice");

	RawFrame reply;
	ASSERT_TRUE(alice.ReadFrameOfType(kReply, &reply));
	EXPECT_EQ(reply.id, 4u);
	EXPECT_EQ(reply.error, 0u);

	// No user has socket 999, so the sender must get an error reply rather than silence.
	ASSERT_TRUE(alice.Send(Frame(108, 5, {Param16(103, 999), Param(101, Str("lost"))})));
	ASSERT_TRUE(alice.ReadFrameOfType(kReply, &reply));
	EXPECT_EQ(reply.error, 1u);
}


TEST_F(HotlineServerTest, WrongLoginIsRefusedThenClosed)
{
	struct Case {
		std::string		login;
		std::string		password;
		bool			silent;
	};
	// An unknown login with a password that is valid for another account gets the same answer as a
	// wrong password, so the reply does not tell which part was wrong.
	const Case cases[] = {{"admin", "wrong", false}, {"nobody", "secret", false},
		{"admin", "", false}, {"admin", "wrong", true}, {"nobody", "", true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.login + "/" + c.password + (c.silent ? " silent" : ""));
		fServer.SetSilentLoginRefusal(c.silent);
		RawClient client;
		RawFrame reply;
		// LogIn returns false when no reply arrives, which is how a silent refusal shows; the
		// connection must close in both modes.
		bool replied = client.LogIn(fServer.Port(), "Eve", 130, &reply, c.login, c.password);
		EXPECT_EQ(replied, !c.silent);
		if (replied) {
			EXPECT_EQ(reply.error, 1u);
			EXPECT_EQ(reply.params, Param(100, Str("Incorrect login.")));
		}
		EXPECT_TRUE(client.WaitClosed());
	}
	fServer.SetSilentLoginRefusal(false);
	// Even after five refused attempts there must be no trace of Eve in the user list.
	EXPECT_EQ(SocketOf("Eve"), 0);

	RawClient admin;
	RawFrame reply;
	ASSERT_TRUE(admin.LogIn(fServer.Port(), "Boss", 130, &reply, "admin", "secret"));
	EXPECT_EQ(reply.error, 0u);
}


TEST_F(HotlineServerTest, OthersSeeJoinChangeAndLeave)
{
	RawClient alice;
	LogIn(&alice, "Alice");
	uint16_t aliceSocket = SocketOf("Alice");
	{
		// Bob lives in this inner scope so that his connection closes at its end, which sets off
		// the 302 read after it.
		RawClient bob;
		LogIn(&bob, "Bob", 133);
		uint16_t bobSocket = SocketOf("Bob");
		RawFrame joined;
		ASSERT_TRUE(alice.ReadFrameOfType(301, &joined));
		// The block is compared whole, so the order of the fields counts as well: socket, icon,
		// 112, nickname.
		EXPECT_EQ(joined.params, Param16(103, bobSocket) + Param16(104, 133)
			+ Param16(112, 0) + Param(102, Str("Bob")));

		ASSERT_TRUE(alice.Send(Frame(304, 3, {Param16(104, 141), Param(102, Str("Ally"))})));
		// Alice's own arrival may still reach Bob, who logged in just after her; the change
		// is the 301 that carries her new nickname.
		RawFrame changed;
		do
			ASSERT_TRUE(bob.ReadFrameOfType(301, &changed));
		while (changed.Text(102) == "Alice");
		EXPECT_EQ(changed.params, Param16(103, aliceSocket) + Param16(104, 141)
			+ Param16(112, 0) + Param(102, Str("Ally")));
		// The one who makes a change is told of it too. Bob's arrival was read above, so the next
		// 301 is Alice's own change.
		ASSERT_TRUE(alice.ReadFrameOfType(301, &changed));
		EXPECT_EQ(changed.Text(102), "Ally");
	}
	RawFrame left;
	ASSERT_TRUE(alice.ReadFrameOfType(302, &left));
	// One 16-bit parameter takes 6 bytes: 2 for its type, 2 for its length and 2 for the socket.
	// Nothing else may come with it.
	EXPECT_EQ(left.params.size(), 6u);
	// Three remain: Wren, Moss and Alice.
	EXPECT_TRUE(fServer.WaitUserCount(3, kRawTimeoutMs));

	ASSERT_TRUE(fServer.RemoveSimulatedUser(fMoss));
	ASSERT_TRUE(alice.ReadFrameOfType(302, &left));
	EXPECT_EQ(left.params, Param16(103, fMoss));
}


TEST_F(HotlineServerTest, AgreedIsAcceptedAndAnnounced)
{
	RawClient alice;
	RawClient bob;
	LogIn(&alice, "Alice");
	LogIn(&bob, "Bob");
	RawFrame frame;
	// If this frame were left unread, the later read of a 301 would return it and find "Bob"
	// instead of "Robert".
	ASSERT_TRUE(alice.ReadFrameOfType(301, &frame));	// Bob's login

	ASSERT_TRUE(bob.Send(Frame(121, 2, {Param(102, Str("Robert")), Param16(104, 160),
		Param16(113, 0)})));
	ASSERT_TRUE(bob.ReadFrameOfType(kReply, &frame));
	EXPECT_EQ(frame.error, 0u);
	ASSERT_TRUE(alice.ReadFrameOfType(301, &frame));
	EXPECT_EQ(frame.Text(102), "Robert");
	EXPECT_EQ(frame.Field(104), (Bytes {0, 160}));
}


TEST_F(HotlineServerTest, BroadcastAndServerMessageFromTheApi)
{
	RawClient alice;
	LogIn(&alice, "Alice");
	fServer.Broadcast("Maintenance at noon");
	RawFrame frame;
	ASSERT_TRUE(alice.ReadFrameOfType(355, &frame));
	EXPECT_EQ(frame.params, Param(101, Str("Maintenance at noon")));

	ASSERT_TRUE(fServer.ServerMessage(SocketOf("Alice"), "Hello from the server"));
	ASSERT_TRUE(alice.ReadFrameOfType(104, &frame));
	// A message from the server carries the text only, unlike a private message, which also names
	// its sender in 103 and 102.
	EXPECT_EQ(frame.params, Param(101, Str("Hello from the server")));

	ASSERT_TRUE(fServer.PoliteQuit(SocketOf("Alice"), "Bye"));
	ASSERT_TRUE(alice.ReadFrameOfType(111, &frame));
	EXPECT_EQ(frame.Text(101), "Bye");
}


TEST_F(HotlineServerTest, HostileInputClosesOnlyThatConnection)
{
	// The header claims 0x7FFFFFFF bytes of data but only the 2-byte count word follows. The
	// server must close at once instead of waiting for the rest or making room for it.
	const Bytes hugeHeader = {0, 0, 0, 105, 0, 0, 0, 1, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF,
		0x7F, 0xFF, 0xFF, 0xFF, 0, 1};
	RawClient huge;
	ASSERT_TRUE(huge.Connect(fServer.Port()));
	ASSERT_TRUE(huge.Send(kHandshake));
	ASSERT_TRUE(huge.Send(hugeHeader));
	EXPECT_TRUE(huge.WaitClosed());

	RawClient badMagic;
	ASSERT_TRUE(badMagic.Connect(fServer.Port()));
	// The first 12 bytes are not the handshake, so the server closes without taking any frame.
	ASSERT_TRUE(badMagic.Send(Str("GET / HTTP/1.0\r\n\r\n")));
	EXPECT_TRUE(badMagic.WaitClosed());

	// A login whose parameters lie about their lengths still gets a reply.
	RawClient sloppy;
	ASSERT_TRUE(sloppy.Connect(fServer.Port()));
	ASSERT_TRUE(sloppy.Send(kHandshake));
	Bytes answer;
	ASSERT_TRUE(sloppy.Read(8, &answer));
	Bytes login = Frame(107, 1, {Param16(104, 1)});
	// Puts a header for field 102 with length 65535 in front of the real parameter, although only
	// 6 bytes follow it. The count word stays at 1, so the false field is the one it covers.
	login.insert(login.end() - 6, {0x00, 0x66, 0xFF, 0xFF});
	// Bytes 15 and 19 are the low bytes of the frame's two size fields. Both go from 8 to 12, so
	// the frame itself is well formed and only the parameter's length is wrong.
	login[15] += 4;
	login[19] += 4;
	ASSERT_TRUE(sloppy.Send(login));
	RawFrame reply;
	ASSERT_TRUE(sloppy.ReadFrameOfType(kReply, &reply));
	EXPECT_EQ(reply.error, 0u);
}


TEST_F(HotlineServerTest, RecordsWhatClientsSentByteForByte)
{
	RawClient alice;
	LogIn(&alice, "Alice");
	Bytes chat = Frame(105, 6, {Param(101, Str("logged"))});
	ASSERT_TRUE(alice.Send(chat));
	HotlineServer::Received received;
	// The server takes frames in its own time, so the test waits for the record instead of looking
	// once.
	ASSERT_TRUE(fServer.WaitReceived(105, kRawTimeoutMs, &received));
	EXPECT_EQ(received.socket, SocketOf("Alice"));
	EXPECT_EQ(received.transaction.raw, chat);
	// Getting a record removes it: the one chat frame was handed out above, so a second request
	// without waiting finds nothing.
	EXPECT_FALSE(fServer.WaitReceived(105, 0));
}


// The strict server refuses 121 after a login that named the user, and announces its banner
// only from inside a 121 it accepted; what comes before the fence's reply is all there is.
TEST_F(HotlineServerTest, StrictAgreedRefusesNamedLoginAndAnnouncesBannerOnlyFromA121)
{
	struct Case {
		std::vector<Bytes>	login;
		uint32_t			agreedError;
		int					announcements;
	};
	// It takes both an icon (104) and a nickname (102) in the login to have the 121 refused. With
	// either one alone the 121 is accepted and brings one announcement.
	const Case cases[] = {
		{{Param16(104, 150), Param(102, Str("Bob")), Param16(160, 151)}, 1, 0},
		{{Param(102, Str("Bob")), Param16(160, 151)}, 0, 1},
		{{Param16(104, 150), Param16(160, 151)}, 0, 1},
	};
	fServer.SetStrictAgreed(true);
	fServer.SetBanner(Str("banner bytes"), "JPEG");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.login.size());
		RawClient bob;
		Bytes answer;
		ASSERT_TRUE(bob.Connect(fServer.Port()));
		ASSERT_TRUE(bob.Send(kHandshake));
		ASSERT_TRUE(bob.Read(8, &answer));
		ASSERT_TRUE(bob.Send(Frame(107, 1, c.login)));
		ASSERT_TRUE(bob.Send(Frame(121, 2, {Param(102, Str("Bob")), Param16(104, 160),
			Param16(113, 0)})));
		// The user list request is the fence: its reply, with ID 3, ends the loop below, so an
		// unwanted announcement is found without waiting for a time-out.
		ASSERT_TRUE(bob.Send(Frame(300, 3, {})));
		RawFrame frame;
		int announcements = 0;
		int announcementsBefore121 = 0;
		bool agreedReplied = false;
		do {
			ASSERT_TRUE(bob.ReadFrame(&frame));
			if (frame.typeWord == 122) {
				announcements++;
				// Counts an announcement that comes ahead of the reply to the 121; the total alone
				// would not show the wrong order.
				announcementsBefore121 += agreedReplied ? 0 : 1;
				EXPECT_EQ(frame.Field(152), Str("JPEG"));
			}
			if (frame.typeWord == kReply && frame.id == 2) {
				agreedReplied = true;
				EXPECT_EQ(frame.error, c.agreedError);
				if (c.agreedError != 0) {
					EXPECT_EQ(frame.Text(100),
						"Transaction rejected. (Unknown or non-authorised)");
				}
			}
		} while (frame.typeWord != kReply || frame.id != 3);
		// In the refused case no announcement is expected anyway, so without this check a server
		// that ignored the 121 would pass.
		EXPECT_TRUE(agreedReplied);
		EXPECT_EQ(announcements, c.announcements);
		EXPECT_EQ(announcementsBefore121, 0);

		// Asked for, the banner comes with a 2-byte size, but only after an accepted 121.
		ASSERT_TRUE(bob.Send(Frame(212, 4, {})));
		ASSERT_TRUE(bob.ReadFrameOfType(kReply, &frame));
		EXPECT_EQ(frame.error, c.agreedError);
		if (c.agreedError != 0) {
			EXPECT_EQ(frame.Text(100), "Transaction rejected. (Unknown or non-authorised)");
			continue;
		}
		// 12 is the length of "banner bytes". A server that is not strict sends this size in 4
		// bytes, as the banner test in FileServerTest reads it.
		EXPECT_EQ(frame.Field(108), (Bytes {0, 12}));
		ASSERT_TRUE(frame.Field(107));
		EXPECT_EQ(frame.Field(107)->size(), 4u);
	}
}


TEST_F(HotlineServerTest, DropAndStopCloseLiveConnections)
{
	RawClient alice;
	RawClient bob;
	// This client connects but never sends a handshake, so it is not a user; Stop has to close
	// such a connection as well.
	RawClient silent;
	LogIn(&alice, "Alice");
	LogIn(&bob, "Bob");
	ASSERT_TRUE(silent.Connect(fServer.Port()));
	uint16_t bobSocket = SocketOf("Bob");

	ASSERT_TRUE(fServer.DropClient(bobSocket));
	EXPECT_TRUE(bob.WaitClosed());
	RawFrame left;
	ASSERT_TRUE(alice.ReadFrameOfType(302, &left));
	// A dropped client is announced to the others in the same way as one that left by itself.
	EXPECT_EQ(left.params, Param16(103, bobSocket));

	fServer.Stop();
	EXPECT_TRUE(alice.WaitClosed());
	EXPECT_TRUE(silent.WaitClosed());
}
