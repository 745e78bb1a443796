/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Connecting, the handshake, the login transaction and the routing of its reply.

#include "ClientHarness.h"

#include <atomic>
#include <thread>


namespace {

using ByteVector = std::vector<uint8_t>;


struct HandshakeCase {
	const char*		name;
	// What the server does once the client's 12 bytes are in.
	ByteVector		answer;
	bool			closeAfterAnswer;
	// Empty when the connection is accepted.
	const char*		error;
};


// Starts the client against the server and reads the 12 bytes it opens with.
void
StartHandshake(ScriptedServer* server, HotlineClient* client, ByteVector* handshake)
{
	client->Connect("127.0.0.1", server->Port(), nullptr, nullptr, nullptr, 137);
	ASSERT_TRUE(server->WaitConnection());
	ASSERT_TRUE(server->ReadHandshake(handshake));
}

}	// namespace


TEST(ClientConnectFailureTest, UnresolvableAddressFailsOnceAndPostsNothingElse)
{
	Recorder recorder;
	{
		HotlineClient client(recorder.Looper());
		client.Connect("no such host", 5500, nullptr, nullptr, nullptr, 137);
		ASSERT_TRUE(recorder.Log().WaitForCode(kHLConnectFailed));
	}
	EXPECT_EQ(Describe(recorder.Drain()),
		(std::vector<std::string> {"HLcf error=\"Could not resolve address\""}));
}


// A client serves one attempt: a second Connect must not start a second thread that
// reads the settings the first one is using and outlives the destructor's wait.
TEST(ClientConnectFailureTest, SecondConnectOnTheSameClientIsIgnored)
{
	Recorder recorder;
	{
		HotlineClient client(recorder.Looper());
		client.Connect("no such host", 5500, nullptr, nullptr, nullptr, 137);
		client.Connect("no such host either", 5500, nullptr, nullptr, nullptr, 137);
		ASSERT_TRUE(recorder.Log().WaitForCode(kHLConnectFailed));
	}
	EXPECT_EQ(Describe(recorder.Drain()),
		(std::vector<std::string> {"HLcf error=\"Could not resolve address\""}));
}


TEST(ClientConnectFailureTest, RefusedConnectionFails)
{
	ScriptedServer server;
	uint16 port = server.Port();
	server.CloseListener();
	Recorder recorder;
	{
		HotlineClient client(recorder.Looper());
		client.Connect("127.0.0.1", port, nullptr, nullptr, nullptr, 137);
		ASSERT_TRUE(recorder.Log().WaitForCode(kHLConnectFailed));
	}
	EXPECT_EQ(Describe(recorder.Drain()),
		(std::vector<std::string> {"HLcf error=\"Could not connect to server\""}));
}


TEST(ClientConnectFailureTest, HandshakeAnswersDecideTheOutcome)
{
	const HandshakeCase cases[] = {
		{"accepted", {'T', 'R', 'T', 'P', 0, 0, 0, 0}, false, ""},
		{"version error still accepted", {'T', 'R', 'T', 'P', 0, 0, 0, 1}, false, ""},
		{"other bytes after the magic", {'T', 'R', 'T', 'P', 0xDE, 0xAD, 0xBE, 0xEF}, false, ""},
		{"closed after half", {'T', 'R', 'T', 'P'}, true, "Server did not respond to handshake"},
		{"closed at once", {}, true, "Server did not respond to handshake"},
		{"wrong magic", {'H', 'T', 'T', 'P', '/', '1', '.', '1'}, false,
			"Invalid server response"},
	};
	for (const HandshakeCase& test : cases) {
		SCOPED_TRACE(test.name);
		ScriptedServer server;
		Recorder recorder;
		{
			HotlineClient client(recorder.Looper());
			ByteVector handshake;
			ASSERT_NO_FATAL_FAILURE(StartHandshake(&server, &client, &handshake));
			EXPECT_EQ(handshake, ByteVector(kClientMagic, kClientMagic + kClientMagicLen));
			ASSERT_TRUE(test.answer.empty() || server.Send(test.answer));
			if (test.closeAfterAnswer)
				server.CloseConnection();
			uint32 outcome = test.error[0] == '\0' ? kHLConnected : kHLConnectFailed;
			ASSERT_TRUE(recorder.Log().WaitForCode(outcome));
		}
		std::string expected = test.error[0] == '\0'
			? "HLcn" : std::string("HLcf error=\"") + test.error + "\"";
		EXPECT_EQ(Describe(recorder.Drain()), std::vector<std::string> {expected});
	}
}


TEST(ClientConnectFailureTest, SilentServerIsLeftAtDisconnectWithoutAnyNotification)
{
	ScriptedServer server;
	Recorder recorder;
	{
		HotlineClient client(recorder.Looper());
		ByteVector handshake;
		ASSERT_NO_FATAL_FAILURE(StartHandshake(&server, &client, &handshake));
		// The connect thread is now waiting for the answer; Disconnect wakes it.
		client.Disconnect();
		ASSERT_TRUE(server.WaitPeerClosed());
	}
	EXPECT_TRUE(recorder.Drain().empty());
}


// #pragma mark - login


namespace {

struct LoginCase {
	const char*		name;
	const char*		login;
	const char*		password;
	const char*		nick;
	uint16			icon;
	// Field ids in wire order, and the values of the text fields as sent.
	std::vector<uint16> fields;
	std::string		sentLogin;
	std::string		sentPassword;
	std::string		sentNick;
};

}	// namespace


class ClientLoginTest : public ScriptedClientTest {
};


// The nickname is not in the login: it goes in 121, or in 304 to a server without an
// agreement, as one server sends its banner only from a 121 it took after a login without one.
TEST_F(ClientLoginTest, DefaultLoginIsByteExact)
{
	ASSERT_NO_FATAL_FAILURE(Connect(nullptr, nullptr, nullptr, 137));
	const ByteVector expected = {
		0x00, 0x00, 0x00, 0x6B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
		0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x02,
		0x00, 0x68, 0x00, 0x02, 0x00, 0x89,
		0x00, 0xA0, 0x00, 0x02, 0x00, 0x97};
	EXPECT_EQ(fLogin.raw, expected);
}


TEST_F(ClientLoginTest, CredentialsAreComplementedAndEmptyFieldsLeftOut)
{
	const std::string longText(700, 'x');
	const LoginCase cases[] = {
		{"all given", "abc", "pw", "Al", 5, {104, 105, 106, 160}, "abc", "pw", ""},
		{"empty nick", "", "", "", 1, {104, 160}, "", "", ""},
		{"password only", nullptr, "secret", "N", 2, {104, 106, 160}, "", "secret", ""},
		// Together far beyond a 1024-byte frame: sent whole.
		{"long", longText.c_str(), longText.c_str(), longText.c_str(), 3,
			{104, 105, 106, 160}, longText, longText, ""},
	};
	for (const LoginCase& test : cases) {
		SCOPED_TRACE(test.name);
		ASSERT_NO_FATAL_FAILURE(Connect(test.login, test.password, test.nick, test.icon));
		std::vector<uint16> fields;
		for (const WireParam& param : fLogin.params)
			fields.push_back(param.type);
		EXPECT_EQ(fields, test.fields);
		EXPECT_EQ(fLogin.paramCount, test.fields.size());
		EXPECT_EQ(fLogin.id, 1u);
		EXPECT_EQ(fLogin.totalSize, fLogin.raw.size() - kHeaderSize + 2);
		EXPECT_EQ(fLogin.dataSize, fLogin.totalSize);
		EXPECT_EQ(fLogin.Int(kFieldIcon), test.icon);
		EXPECT_EQ(fLogin.Int(kFieldVersion), 151u);
		const WireParam* login = fLogin.Find(kFieldLogin);
		EXPECT_EQ(login != nullptr ? WireDecodeCredential(*login) : "", test.sentLogin);
		const WireParam* password = fLogin.Find(kFieldPassword);
		EXPECT_EQ(password != nullptr ? WireDecodeCredential(*password) : "",
			test.sentPassword);
		EXPECT_EQ(fLogin.Text(kFieldNick), test.sentNick);
		fClient.reset();
	}
}


TEST_F(ClientLoginTest, LoginOfAbcTravelsComplemented)
{
	ASSERT_NO_FATAL_FAILURE(Connect("abc", nullptr, nullptr, 137));
	const WireParam* login = fLogin.Find(kFieldLogin);
	ASSERT_NE(login, nullptr);
	EXPECT_EQ(login->data, (ByteVector {0x9E, 0x9D, 0x9C}));
}


TEST_F(ClientLoginTest, AcceptedLoginReportsServerThenLoginThenAsksForUsers)
{
	ASSERT_NO_FATAL_FAILURE(Connect());
	const std::string longName(300, 'n');
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0, {
		WireInt16(kFieldVersion, 191), WireText(kFieldServerName, longName),
		WireInt16(kFieldSocket, 9)})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
	EXPECT_EQ(Describe(fRecorder.Drain()), (std::vector<std::string> {"HLcn",
		"HLsi serverName=\"" + longName.substr(0, 255) + "\" version=191", "HLli"}));
	EXPECT_EQ(std::string(fClient->ServerName().String()), longName.substr(0, 255));
	EXPECT_EQ(fClient->ServerVersion(), 191);
	EXPECT_EQ(std::string(fClient->Address()), "127.0.0.1");
	EXPECT_EQ(fClient->Port(), fServer.Port());

	WireTransaction request;
	ASSERT_TRUE(fServer.NextTransaction(&request));
	EXPECT_EQ(request.raw, (ByteVector {0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x02,
		0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0}));
}


// The controller may ask a client for its server while the login reply is being
// read (a replaced client's late notification); run under TSan this shows a race.
TEST_F(ClientLoginTest, ServerNameAndVersionCanBeAskedWhileTheLoginReplyIsRead)
{
	ASSERT_NO_FATAL_FAILURE(Connect());
	std::atomic<bool> stop(false);
	std::thread asker([&] {
		while (!stop) {
			BString name = fClient->ServerName();
			uint16 version = fClient->ServerVersion();
			EXPECT_TRUE(name.IsEmpty() || name == "Scripted");
			EXPECT_TRUE(version == 0 || version == 190);
		}
	});
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0,
		{WireInt16(kFieldVersion, 190), WireText(kFieldServerName, "Scripted")})));
	bool loggedIn = fRecorder.Log().WaitForCode(kHLLoggedIn);
	stop = true;
	asker.join();
	ASSERT_TRUE(loggedIn);
	EXPECT_EQ(fClient->ServerVersion(), 190);
}


TEST_F(ClientLoginTest, OldServerReplyWithoutFieldsReportsEmptyNameAndVersionZero)
{
	ASSERT_NO_FATAL_FAILURE(Connect());
	// Only a field the client does not read, so that the reply has a payload.
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0, {WireInt16(161, 0)})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
	EXPECT_EQ(Describe(fRecorder.Drain()), (std::vector<std::string> {"HLcn",
		"HLsi serverName=\"\" version=0", "HLli"}));
}


// A login reply without any field logs in all the same: dropped, it would leave the user
// waiting on "logging in" for ever.
TEST_F(ClientLoginTest, BareLoginReplyLogsIn)
{
	ASSERT_NO_FATAL_FAILURE(Connect());
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0)));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
	EXPECT_EQ(Describe(fRecorder.Drain()), (std::vector<std::string> {"HLcn",
		"HLsi serverName=\"\" version=0", "HLli"}));
}


TEST_F(ClientLoginTest, RefusedLoginReportsTheErrorAndKeepsTheConnection)
{
	ASSERT_NO_FATAL_FAILURE(Connect());
	// Any non-zero code refuses a login, not only 1.
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 2,
		{WireText(kFieldError, "Incorrect login.")})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLTaskError));
	EXPECT_TRUE(fClient->IsConnected());
	std::vector<std::string> later = Exchange(Encode(WireRequest(kSrvChat,
		{WireText(kFieldData, "still here")})));
	EXPECT_EQ(later, (std::vector<std::string> {"HLch text=\"still here\" chatRef=0"}));
	EXPECT_EQ(Describe(fRecorder.Drain()).front(), "HLcn");
	EXPECT_EQ(fRecorder.Log().Count(kHLLoggedIn), 0u);
	// No user-list request followed the refusal: the next thing the server
	// sees is the client closing.
	fClient->Disconnect();
	WireTransaction none;
	EXPECT_FALSE(fServer.NextTransaction(&none, 500));
}


TEST_F(ClientLoginTest, StrayReplyNumberedZeroIsNotTakenForASecondLogin)
{
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	std::vector<std::string> posted = Exchange(Encode(WireReply(0, 0,
		{WireText(kFieldServerName, "Again")})));
	EXPECT_TRUE(posted.empty());
	EXPECT_EQ(fRecorder.Log().Count(kHLLoggedIn), 1u);
}
