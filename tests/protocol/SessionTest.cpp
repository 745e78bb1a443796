/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The session without a socket: each request's number is the one on the wire and comes back
// in "request" with the notification of its reply, every notification names its connection,
// and a reply is matched by its number alone.

#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "HotlineSession.h"
#include "HotlineWire.h"
#include "NewsRequest.h"
#include "RecordingSender.h"


namespace {

class SessionTest : public testing::Test {
protected:
	SessionTest()
		:
		fSession(fSender)
	{
	}

	void
	Reply(uint32 number, uint32 error, std::vector<WireParam> params = {})
	{
		std::vector<uint8_t> bytes = WireEncode(WireReply(number, error, std::move(params)));
		ASSERT_EQ(fSession.Feed(bytes.data(), bytes.size()), bytes.size());
	}

	RecordingSender fSender;
	HotlineSession fSession;
};


WireParam
TransferReference(uint32 ref)
{
	return WireInt32(kFieldTransferRef, ref);
}


struct RequestCase {
	const char* name;
	std::function<uint32(HotlineSession&)> request;
	uint16 command;
	uint32 error;
	std::vector<WireParam> reply;
	uint32 notification;
};


TEST_F(SessionTest, EveryReplyCarriesItsRequestsNumberAndTheConnection)
{
	const RequestCase cases[] = {
		{"login", [](HotlineSession& s) { return s.Login("", "", "Me", 1); }, kCmdLogin, 0,
			{}, kHLLoggedIn},
		{"refused login", [](HotlineSession& s) { return s.Login("", "", "Me", 1); },
			kCmdLogin, 2, {}, kHLTaskError},
		{"user list", [](HotlineSession& s) { return s.RequestUserList(); }, kCmdGetUserList,
			0, {WireUserEntry(3, 1, 0, "Al")}, kHLUserJoined},
		{"listing", [](HotlineSession& s) { return s.RequestFileList(FolderPath({"Docs"})); },
			kCmdGetFileList, 0, {}, kHLFileListReceived},
		{"download", [](HotlineSession& s) { return s.RequestDownload(FolderPath({"Docs"}), "a"); },
			kCmdGetFile, 0, {TransferReference(7)}, kHLDownloadReady},
		{"download without a transfer",
			[](HotlineSession& s) { return s.RequestDownload(FolderPath(), "a"); }, kCmdGetFile,
			0, {},
			kHLTaskError},
		{"refused download", [](HotlineSession& s) { return s.RequestDownload(FolderPath(), "a"); },
			kCmdGetFile, 1, {}, kHLTaskError},
		{"upload", [](HotlineSession& s) {
			return s.RequestUpload(FolderPath(), "a", 1, "/tmp/a"); },
			kCmdPutFile, 0, {TransferReference(8)}, kHLUploadReady},
		{"banner", [](HotlineSession& s) { return s.RequestBanner(); }, kCmdDownloadBanner, 0,
			{TransferReference(9), WireInt32(kFieldTransferSize, 10)}, kHLBannerReady},
	};
	for (const RequestCase& test : cases) {
		RecordingSender sender;
		HotlineSession session(sender);
		// A request ahead of it, so that the number is not the first by chance.
		session.SendChat("hello");
		uint32 number = test.request(session);
		ASSERT_EQ(sender.fRequests.size(), 2u) << test.name;
		EXPECT_EQ(sender.fRequests[1].type, test.command) << test.name;
		EXPECT_EQ(sender.fRequests[1].id, number) << test.name;
		EXPECT_NE(number, sender.fRequests[0].id) << test.name;

		std::vector<uint8_t> reply = WireEncode(WireReply(number, test.error, test.reply));
		session.Feed(reply.data(), reply.size());
		bool found = false;
		for (const BMessage& notification : sender.fNotifications) {
			EXPECT_EQ(notification.GetUInt32("connection", 0), session.Connection())
				<< test.name;
			if (notification.what != test.notification)
				continue;
			found = true;
			EXPECT_EQ(notification.GetInt32("request", 0), (int32)number) << test.name;
		}
		EXPECT_TRUE(found) << test.name;
	}
}


// Two listings asked for at once, answered the other way round: each reply is its own
// request's, and a second reply of an answered number is dropped.
TEST_F(SessionTest, RepliesAreMatchedByNumberAloneAndOnlyOnce)
{
	uint32 first = fSession.RequestFileList(FolderPath({"A"}));
	uint32 second = fSession.RequestFileList(FolderPath({"B"}));
	Reply(second, 0);
	Reply(first, 0);
	Reply(second, 0);
	ASSERT_EQ(fSender.fNotifications.size(), 2u);
	EXPECT_EQ(FolderPath::From(fSender.fNotifications[0], "path"), FolderPath({"B"}));
	EXPECT_EQ(fSender.fNotifications[0].GetInt32("request", 0), (int32)second);
	EXPECT_EQ(FolderPath::From(fSender.fNotifications[1], "path"), FolderPath({"A"}));
	EXPECT_EQ(fSender.fNotifications[1].GetInt32("request", 0), (int32)first);
}


// A request that does not go out has no number, and nothing waits for it: the reply the
// server would have given to the next number finds nothing.
TEST_F(SessionTest, ARequestThatIsNotSentReturnsZeroAndLeavesNothingWaiting)
{
	uint32 sent = fSession.RequestFileList(FolderPath({"A"}));
	fSender.SetRefusing(true);
	EXPECT_EQ(fSession.RequestFileList(FolderPath({"B"})), 0u);
	EXPECT_EQ(fSession.RequestDownload(FolderPath(), ""), 0u);
	Reply(sent + 1, 0);
	EXPECT_TRUE(fSender.fNotifications.empty());
}


// A folder path that does not fit its field whole would name another folder if it were cut:
// no request naming it goes out, whichever field names it, nothing waits for it, and the
// user can be told why. A path of one byte less goes out whole.
TEST_F(SessionTest, ARequestNamingAPathTooLongForItsFieldIsNotSent)
{
	typedef std::function<uint32(HotlineSession&, const FolderPath&)> Ask;
	const struct {
		const char* name;
		Ask ask;
	} cases[] = {
		{"listing", [](HotlineSession& s, const FolderPath& p) { return s.RequestFileList(p); }},
		{"download", [](HotlineSession& s, const FolderPath& p) {
			return s.RequestDownload(p, "f"); }},
		{"upload", [](HotlineSession& s, const FolderPath& p) {
			return s.RequestUpload(p, "f", 1, "/tmp/f"); }},
		{"info", [](HotlineSession& s, const FolderPath& p) { return s.GetFileInfo(p, "f"); }},
		{"rename", [](HotlineSession& s, const FolderPath& p) {
			return s.SetFileInfo(p, "f", "g", nullptr); }},
		{"delete", [](HotlineSession& s, const FolderPath& p) { return s.DeleteFile(p, "f"); }},
		{"new folder", [](HotlineSession& s, const FolderPath& p) {
			return s.NewFolder(p, "f"); }},
		{"move from", [](HotlineSession& s, const FolderPath& p) {
			return s.MoveFile(p, "f", FolderPath()); }},
		{"move into", [](HotlineSession& s, const FolderPath& p) {
			return s.MoveFile(FolderPath(), "f", p); }},
		{"alias of", [](HotlineSession& s, const FolderPath& p) {
			return s.MakeAlias(p, "f", FolderPath()); }},
		{"alias into", [](HotlineSession& s, const FolderPath& p) {
			return s.MakeAlias(FolderPath(), "f", p); }},
	};
	const std::string a(200, 'a');
	const std::string b(200, 'b');
	const FolderPath fits({a, b, std::string(100, 'c')});
	const FolderPath tooLong({a, b, std::string(101, 'c')});
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		fSender.fRequests.clear();
		EXPECT_EQ(test.ask(fSession, tooLong), 0u);
		EXPECT_TRUE(fSender.fRequests.empty());
		ASSERT_NE(test.ask(fSession, fits), 0u);
		ASSERT_EQ(fSender.fRequests.size(), 1u);
		const WireTransaction& sent = fSender.fRequests[0];
		const WireParam* path = sent.Find(202);
		if (path == nullptr || path->data.size() < 511)
			path = sent.Find(212);
		ASSERT_NE(path, nullptr);
		EXPECT_EQ(path->data.size(), 511u);
		EXPECT_EQ(WireRead16(path->data.data()), 3);
	}
	// The news' own paths too: 256 names of 255 bytes overflow their field's 16-bit length.
	fSender.fRequests.clear();
	BMessage news;
	news.AddInt32("command", 371);
	NewsRequest::AddPath(&news, NewsPath(256, std::string(255, 'n')));
	EXPECT_EQ(fSession.AskNews(news), 0u);
	EXPECT_TRUE(fSender.fRequests.empty());
	fSession.ExpireRequests(B_INFINITE_TIMEOUT);
	EXPECT_EQ(fSender.fNotifications.size(), std::size(cases));

	EXPECT_FALSE(fSession.FitsPath(tooLong));
	EXPECT_TRUE(fSession.FitsPath(fits));
	EXPECT_STREQ(fSession.WhyNotSent(FolderPath(), tooLong), HotlineSession::kPathTooLong);
	EXPECT_STREQ(fSession.WhyNotSent(fits), HotlineSession::kNotSent);
	EXPECT_EQ(std::string(fSession.NotSentSentence(FolderPath(), tooLong).String()),
		"The folder's path is too long to send to the server: " + std::string(101, 'c'));
	EXPECT_STREQ(fSession.NotSentSentence(fits).String(), "The request could not be sent");
}


TEST_F(SessionTest, SessionsAreToldApartAndServerTransactionsNameTheirs)
{
	RecordingSender otherSender;
	HotlineSession other(otherSender);
	EXPECT_NE(fSession.Connection(), 0u);
	EXPECT_NE(other.Connection(), 0u);
	EXPECT_NE(fSession.Connection(), other.Connection());

	std::vector<uint8_t> chat = WireEncode(WireRequest(kSrvChat,
		{WireText(kFieldData, "hi")}));
	other.Feed(chat.data(), chat.size());
	ASSERT_EQ(otherSender.fNotifications.size(), 1u);
	EXPECT_EQ(otherSender.fNotifications[0].GetUInt32("connection", 0), other.Connection());
}

struct UnansweredCase {
	const char* name;
	std::function<uint32(HotlineSession&)> request;
	// Empty: the user is not told.
	const char* what;
	bool toldAtTheEnd;
};


const UnansweredCase kUnanswered[] = {
	{"login", [](HotlineSession& s) { return s.Login("", "", "Me", 1); }, "the login", false},
	{"user list", [](HotlineSession& s) { return s.RequestUserList(); }, "the list of users",
		true},
	{"top folder", [](HotlineSession& s) { return s.RequestFileList(FolderPath()); },
		"the list of files", true},
	{"folder", [](HotlineSession& s) { return s.RequestFileList(FolderPath({"Docs", "Old"})); },
		"the list of files in Docs/Old", true},
	{"download", [](HotlineSession& s) { return s.RequestDownload(FolderPath({"Docs"}), "a.txt"); },
		"the download of a.txt", true},
	{"upload", [](HotlineSession& s) {
		return s.RequestUpload(FolderPath(), "b.txt", 1, "/tmp/b"); },
		"the upload of b.txt", true},
	{"user info", [](HotlineSession& s) { return s.GetUserInfo(3); },
		"the information of a user", true},
	{"agreement", [](HotlineSession& s) { return s.SendAgreed("Me", 1); },
		"the acceptance of the agreement", true},
	// A server without a banner may leave its request unanswered.
	{"banner", [](HotlineSession& s) { return s.RequestBanner(); }, "", false},
};


// A request without a reply ends when the reply time-out has passed, once, naming what was
// asked; a reply or a refusal that comes later is dropped.
TEST_F(SessionTest, ARequestWithoutAReplyEndsOnceAndItsLateReplyIsDropped)
{
	const bigtime_t kTimeout = 1000000;
	for (const UnansweredCase& test : kUnanswered) {
		RecordingSender sender;
		HotlineSession session(sender);
		session.SetReplyTimeout(kTimeout);
		bigtime_t before = system_time();
		uint32 number = test.request(session);
		bigtime_t after = system_time();
		ASSERT_NE(number, 0u) << test.name;
		EXPECT_GE(session.NextExpiry(), before + kTimeout) << test.name;
		EXPECT_LE(session.NextExpiry(), after + kTimeout) << test.name;

		session.ExpireRequests(before + kTimeout - 1);
		EXPECT_TRUE(sender.fNotifications.empty()) << test.name;
		session.ExpireRequests(after + kTimeout);
		session.ExpireRequests(after + 2 * kTimeout);
		EXPECT_EQ(session.NextExpiry(), B_INFINITE_TIMEOUT) << test.name;
		for (uint32 error : {0u, 1u}) {
			std::vector<uint8_t> reply = WireEncode(WireReply(number, error,
				{TransferReference(7), WireInt32(kFieldTransferSize, 10)}));
			session.Feed(reply.data(), reply.size());
		}
		if (test.what[0] == '\0') {
			EXPECT_TRUE(sender.fNotifications.empty()) << test.name;
			continue;
		}
		ASSERT_EQ(sender.fNotifications.size(), 1u) << test.name;
		const BMessage& noAnswer = sender.fNotifications[0];
		EXPECT_EQ(noAnswer.what, (uint32)kHLNoAnswer) << test.name;
		EXPECT_STREQ(noAnswer.GetString("what", ""), test.what) << test.name;
		EXPECT_EQ(noAnswer.GetInt32("request", 0), (int32)number) << test.name;
		EXPECT_EQ(noAnswer.GetUInt32("connection", 0), session.Connection()) << test.name;
	}
}


// The requests still waiting when their connection ends are handed back in the order they
// were asked, each to be told once; the login's end is told by the login's failure.
TEST_F(SessionTest, TheRequestsOfAnEndedConnectionAreHandedBackOnce)
{
	std::vector<uint32> numbers;
	std::vector<std::string> told;
	for (const UnansweredCase& test : kUnanswered) {
		numbers.push_back(test.request(fSession));
		if (test.toldAtTheEnd)
			told.push_back(test.what);
	}
	std::vector<BMessage> ended = fSession.EndRequests();
	std::vector<std::string> whats;
	for (const BMessage& message : ended)
		whats.push_back(message.GetString("what", ""));
	EXPECT_EQ(whats, told);
	EXPECT_EQ(FolderPath::From(ended[3], "path"), FolderPath({"Docs"}));
	EXPECT_STREQ(ended[3].GetString("name", ""), "a.txt");
	EXPECT_EQ(ended[3].GetInt32("task", 0), HotlineSession::kTaskDownload);
	EXPECT_TRUE(fSession.EndRequests().empty());
	EXPECT_EQ(fSession.NextExpiry(), B_INFINITE_TIMEOUT);
	EXPECT_TRUE(fSender.fNotifications.empty());
}

}	// namespace
