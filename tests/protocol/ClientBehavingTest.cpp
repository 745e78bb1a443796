/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The client against a server that behaves like the ones people meet.

#include "ClientHarness.h"

#include "HotlineServer.h"


namespace {

bool
HasMessage(const std::vector<BMessage>& messages, uint32 what, const char* field,
	const std::string& value)
{
	for (const BMessage& message : messages) {
		if (message.what == what && value == message.GetString(field, ""))
			return true;
	}
	return false;
}


class ClientBehavingTest : public testing::Test {
protected:
	void SetUp() override
	{
		fServer.SetServerName("Loopback Test");
		fServer.SetAgreement("Be nice.\rNo spam.");
	}

	void TearDown() override
	{
		fClient.reset();
		fServer.Stop();
	}

	void Connect(const char* login = nullptr, const char* password = nullptr)
	{
		ASSERT_TRUE(fServer.Start());
		fClient = std::make_unique<HotlineClient>(fRecorder.Looper());
		fClient->Connect("127.0.0.1", fServer.Port(), login, password, "Tester", 140);
	}

	bool WaitFor(uint32 what, const char* field, const std::string& value)
	{
		return fRecorder.Log().WaitFor([&](const std::vector<BMessage>& messages) {
			return HasMessage(messages, what, field, value);
		});
	}

	uint16 OwnSocket()
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (user.nick == "Tester")
				return user.socket;
		}
		return 0;
	}

	HotlineServer	fServer;
	Recorder		fRecorder;
	std::unique_ptr<HotlineClient> fClient;
};

}	// namespace


TEST_F(ClientBehavingTest, LogsInAgreesChatsAndExchangesMessages)
{
	uint16 alice = fServer.AddSimulatedUser("Alice", 130, 2);
	ASSERT_NO_FATAL_FAILURE(Connect());
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLAgreement));
	std::vector<std::string> start = Describe(fRecorder.Log().Messages());
	ASSERT_GE(start.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(start.begin(), start.begin() + 4),
		(std::vector<std::string> {"HLcn", "HLsi serverName=\"Loopback Test\" version=190",
			"HLli", "HLag text=\"Be nice.\\nNo spam.\""}));
	EXPECT_EQ(std::string(fClient->ServerName().String()), "Loopback Test");

	fClient->SendAgreed("Tester", 140);
	ASSERT_TRUE(WaitFor(kHLUserJoined, "nick", "Alice"));
	// Named by the 121, which the server echoes to everyone, the sender included.
	ASSERT_TRUE(WaitFor(kHLUserChanged, "nick", "Tester"));
	for (const BMessage& message : fRecorder.Log().Messages()) {
		if (message.what == kHLUserJoined
			&& std::string(message.GetString("nick", "")) == "Alice") {
			EXPECT_EQ(message.GetUInt16("socket", 0), alice);
			EXPECT_EQ(message.GetUInt16("icon", 0), 130);
			EXPECT_EQ(message.GetUInt16("color", 0), 2);
		}
	}

	fClient->SendChat("hello there");
	EXPECT_TRUE(WaitFor(kHLChatReceived, "text", "\n       Tester:  hello there"));
	ASSERT_TRUE(fServer.SimulatedChat(alice, "hi\rall"));
	EXPECT_TRUE(WaitFor(kHLChatReceived, "text", "\n        Alice:  hi\nall"));

	fClient->SendPrivateMsg(alice, "just you");
	HotlineServer::Received sent;
	ASSERT_TRUE(fServer.WaitReceived(kCmdSendMsg, kWaitMs, &sent));
	EXPECT_EQ(sent.transaction.Int(kFieldSocket), alice);
	EXPECT_EQ(sent.transaction.Text(kFieldData), "just you");
	ASSERT_TRUE(fServer.SimulatedMessage(alice, OwnSocket(), "back\rat you"));
	ASSERT_TRUE(WaitFor(kHLMsgReceived, "text", "back\nat you"));
	for (const BMessage& message : fRecorder.Log().Messages()) {
		if (message.what == kHLMsgReceived) {
			EXPECT_STREQ(message.GetString("nick", ""), "Alice");
			EXPECT_EQ(message.GetUInt16("socket", 0), alice);
		}
	}

	fServer.Broadcast("Server going down");
	EXPECT_TRUE(WaitFor(kHLBroadcast, "text", "Server going down"));
	ASSERT_TRUE(fServer.PoliteQuit(OwnSocket(), "Bye"));
	EXPECT_TRUE(fRecorder.Log().WaitForCode(kHLPoliteQuit));
	ASSERT_TRUE(fServer.DropClient(OwnSocket()));
	EXPECT_TRUE(fRecorder.Log().WaitForCode(kHLDisconnected));
	EXPECT_EQ(fRecorder.Drain().back().what, kHLDisconnected);
}


TEST_F(ClientBehavingTest, FileRequestsReachTheServerAndItsRefusalIsReported)
{
	// This server has no files: it refuses listings, downloads and banners
	// with error 1, which the client reports but for the banner (the replies
	// themselves are checked against a scripted server).
	ASSERT_NO_FATAL_FAILURE(Connect());
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLAgreement));
	fClient->RequestFileList(FolderPath({"Uploads"}));
	fClient->RequestDownload(FolderPath({"Uploads"}), "a.txt");
	fClient->RequestBanner();
	ASSERT_TRUE(fServer.WaitReceived(kCmdGetFileList, kWaitMs));
	ASSERT_TRUE(fServer.WaitReceived(kCmdGetFile, kWaitMs));
	ASSERT_TRUE(fServer.WaitReceived(kCmdDownloadBanner, kWaitMs));
	EXPECT_TRUE(fRecorder.Log().WaitForCode(kHLTaskError, 2));
	// Having no banner is nothing to tell.
	size_t joined = fRecorder.Log().Count(kHLUserJoined);
	fClient->RequestUserList();
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLUserJoined, joined + 1));
	EXPECT_EQ(fRecorder.Log().Count(kHLTaskError), 2u);
	EXPECT_EQ(fRecorder.Log().Count(kHLFileListReceived), 0u);
}


TEST_F(ClientBehavingTest, AgreementThatNeedsNoAnswerIsAcceptedByItself)
{
	const HotlineServer::AgreementMode modes[] = {HotlineServer::kAgreementNoAgreement,
		HotlineServer::kAgreementFlag152, HotlineServer::kAgreementEmpty};
	for (HotlineServer::AgreementMode mode : modes) {
		SCOPED_TRACE(mode);
		fServer.SetAgreement("Rules", mode);
		ASSERT_NO_FATAL_FAILURE(Connect());
		ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
		HotlineServer::Received agreed;
		ASSERT_TRUE(fServer.WaitReceived(kCmdAgreed, kWaitMs, &agreed));
		EXPECT_EQ(agreed.transaction.Text(kFieldNick), "Tester");
		EXPECT_EQ(agreed.transaction.Int(kFieldIcon), 140u);
		EXPECT_EQ(agreed.transaction.Int(kFieldBan, 9), 0u);
		fRecorder.Drain();
		EXPECT_EQ(fRecorder.Log().Count(kHLAgreement), 0u);
		fClient.reset();
		fServer.Stop();
	}
}


TEST_F(ClientBehavingTest, WrongPasswordIsReportedThenTheServerCloses)
{
	fServer.AddAccount("admin", "secret", true);
	ASSERT_NO_FATAL_FAILURE(Connect("admin", "wrong"));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLDisconnected));
	EXPECT_EQ(Describe(fRecorder.Drain()), (std::vector<std::string> {"HLcn",
		"HLte error=\"Incorrect login.\"", "HLdc"}));
}


TEST_F(ClientBehavingTest, RightPasswordLogsIn)
{
	fServer.AddAccount("admin", "secret", true);
	ASSERT_NO_FATAL_FAILURE(Connect("admin", "secret"));
	EXPECT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
}


// The strict server refuses 121 after a login that named the user, and announces and sends its
// banner only from and after a 121 it accepted: the login without the nickname, named by the
// 121, gets the banner, and a server without one says nothing.
TEST_F(ClientBehavingTest, StrictServerShowsItsBannerWithoutAnError)
{
	fServer.SetStrictAgreed(true);
	for (bool banner : {true, false}) {
		SCOPED_TRACE(banner ? "banner" : "no banner");
		size_t agreements = fRecorder.Log().Count(kHLAgreement);
		size_t banners = fRecorder.Log().Count(kHLBannerReady);
		fServer.SetBanner(banner ? std::vector<uint8_t>(300, 0x42) : std::vector<uint8_t>(),
			"JPEG");
		ASSERT_NO_FATAL_FAILURE(Connect());
		ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLAgreement, agreements + 1));
		fClient->SendAgreed("Tester", 140);
		ASSERT_TRUE(fServer.WaitReceived(kCmdAgreed, kWaitMs));
		if (banner) {
			ASSERT_TRUE(fServer.WaitReceived(kCmdDownloadBanner, kWaitMs));
		}
		// The user list's reply comes after the banner's: once it is in, so is that one.
		size_t joined = fRecorder.Log().Count(kHLUserJoined);
		fClient->RequestUserList();
		ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLUserJoined, joined + 1));
		fRecorder.Drain();
		EXPECT_EQ(fRecorder.Log().Count(kHLTaskError), 0u);
		EXPECT_EQ(fRecorder.Log().Count(kHLBannerReady), banners + (banner ? 1 : 0));
		fClient.reset();
		fServer.Stop();
	}
}


// Agreements as servers send them: saved with CR LF, or with the banner's kind (152, four
// bytes) beside the text, which is no sign that the agreement needs no answer.
TEST_F(ClientBehavingTest, AgreementTextsAsServersSendThem)
{
	struct Case {
		const char*						text;
		HotlineServer::AgreementMode	mode;
		const char*						shown;
	};
	const Case cases[] = {
		{"Be nice.\r\nNo spam.\r\n", HotlineServer::kAgreementText, "Be nice.\nNo spam.\n"},
		{"Rules\rhere", HotlineServer::kAgreementBannerKind, "Rules\nhere"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		fServer.SetAgreement(c.text, c.mode);
		ASSERT_NO_FATAL_FAILURE(Connect());
		ASSERT_TRUE(WaitFor(kHLAgreement, "text", c.shown));
		fClient.reset();
		fServer.Stop();
	}
}


// An empty folder and, on the server that lists a missing folder as empty, a missing one:
// both are a listing without entries.
TEST_F(ClientBehavingTest, EmptyFoldersAreListedWithoutEntries)
{
	fServer.Files().AddFolder("Empty");
	fServer.SetMissingFolderEmpty(true);
	ASSERT_NO_FATAL_FAILURE(Connect());
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
	for (const char* path : {"Empty", "Nowhere"}) {
		uint32 request = fClient->RequestFileList(FolderPath({path}));
		ASSERT_TRUE(fRecorder.Log().WaitFor([&](const std::vector<BMessage>& messages) {
			return std::any_of(messages.begin(), messages.end(), [&](const BMessage& m) {
				return m.what == kHLFileListReceived
					&& m.GetInt32("request", 0) == (int32)request;
			});
		}));
	}
	for (const BMessage& message : fRecorder.Drain()) {
		if (message.what == kHLFileListReceived) {
			EXPECT_FALSE(message.HasString("name"));
		}
	}
}
