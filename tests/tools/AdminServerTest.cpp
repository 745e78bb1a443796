/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback server's privileges, accounts, kick and ban, broadcast, user info, keep-alive
// and refusals, in both servers' forms, read by a raw client.

#include "HotlineServer.h"

#include "RawClient.h"

#include <gtest/gtest.h>


namespace {

const uint32_t kReply = 0x00010000;
const Bytes kEverything = {0xFF, 0xF3, 0xCF, 0xEF, 0xFF, 0x80, 0x00, 0x00};
const Bytes kGuestBits = {0x60, 0x70, 0x0C, 0x20, 0x03, 0x80, 0x00, 0x00};
const Bytes kAllBits(8, 0xFF);
const char kGate[] = "Transaction rejected. (Unknown or non-authorised)";


class AdminServerTest : public testing::TestWithParam<AccountBook::Form> {
protected:
	void SetUp() override
	{
		fServer.SetAdminForm(GetParam());
		fServer.AddAccount("adm", "pw", true);
		ASSERT_TRUE(fServer.Start(0));
	}

	bool IsFormA() const { return GetParam() == AccountBook::kFormA; }

	// Logs in and reads up to the access bits (354), which it returns.
	RawFrame LogIn(RawClient* client, const std::string& nick, const std::string& login = "",
		const std::string& password = "")
	{
		RawFrame frame;
		EXPECT_TRUE(client->LogIn(fServer.Port(), nick, 150, &frame, login, password));
		EXPECT_EQ(0u, frame.error) << frame.Text(100);
		EXPECT_TRUE(client->ReadFrameOfType(354, &frame));
		return frame;
	}

	uint16_t SocketOf(const std::string& nick)
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (user.nick == nick)
				return user.socket;
		}
		return 0;
	}

	// Sends a request and reads its reply.
	RawFrame Ask(RawClient* client, uint16_t type, const std::vector<Bytes>& params)
	{
		uint32_t id = fNextId++;
		EXPECT_TRUE(client->Send(Frame(type, id, params)));
		RawFrame reply;
		EXPECT_TRUE(client->ReadFrameOfType(kReply, &reply));
		EXPECT_EQ(id, reply.id);
		return reply;
	}

	HotlineServer fServer;
	uint32_t fNextId = 100;
};


// Form A tells every account it may do everything, beside its own entry; form B tells the
// truth. A guest's administration is refused with the form's text, on both.
TEST_P(AdminServerTest, AccessBitsAndGuestRefusals)
{
	RawClient guest;
	RawFrame access = LogIn(&guest, "gst");
	EXPECT_EQ(IsFormA() ? kEverything : kGuestBits, access.Field(110));
	EXPECT_EQ(IsFormA() ? 1 : 0, access.Count(300));
	RawClient admin;
	EXPECT_EQ(IsFormA() ? kEverything : kAllBits, LogIn(&admin, "adm", "adm", "pw").Field(110));

	const struct {
		uint16_t type;
		std::vector<Bytes> params;
		const char* textB;
	} refused[] = {
		{110, {Param16(103, SocketOf("adm"))}, "You are not allowed to disconnect users."},
		{355, {Param(101, Str("hi"))}, "You are not allowed to send broadcast messages."},
		{350, {Param(105, Complemented("x")), Param(106, {0})},
			"You are not allowed to create new accounts."},
		{352, {Param(105, Str("adm"))}, "You are not allowed to view accounts."},
		{303, {Param16(103, SocketOf("adm"))}, IsFormA()
			? "You are not allowed to get user information"
			: "You are not allowed to get client info."},
	};
	for (const auto& request : refused) {
		RawFrame reply = Ask(&guest, request.type, request.params);
		EXPECT_EQ(1u, reply.error) << request.type;
		EXPECT_EQ(IsFormA() && request.type != 303 ? kGate : request.textB, reply.Text(100));
	}
}


// A kick ends the user's connection; form A says so in the chat first, form B sends 302
// twice. A banned user's next login is refused.
TEST_P(AdminServerTest, KickAndBan)
{
	RawClient admin;
	LogIn(&admin, "adm", "adm", "pw");
	for (bool ban : {false, true}) {
		RawClient guest;
		LogIn(&guest, "gst");
		uint16_t socket = SocketOf("gst");
		std::vector<Bytes> params = {Param16(103, socket)};
		if (ban)
			params.push_back(Param16(113, 1));
		EXPECT_EQ(0u, Ask(&admin, 110, params).error);
		EXPECT_TRUE(guest.WaitClosed());
		RawFrame frame;
		if (IsFormA()) {
			ASSERT_TRUE(admin.ReadFrameOfType(106, &frame));
			EXPECT_EQ(ban ? "\r<gst has been banned by adm>" : "\r<gst has been kicked by adm>",
				frame.Text(101));
		}
		for (int leave = 0; leave < (IsFormA() ? 1 : 2); leave++) {
			ASSERT_TRUE(admin.ReadFrameOfType(302, &frame));
			EXPECT_EQ(Param16(103, socket), frame.params);
		}
	}

	RawClient again;
	RawFrame reply;
	if (IsFormA()) {
		ASSERT_TRUE(again.LogIn(fServer.Port(), "gst", 150, &reply));
		EXPECT_EQ(1u, reply.error);
	} else {
		EXPECT_FALSE(again.LogIn(fServer.Port(), "gst", 150, &reply));
	}
	EXPECT_TRUE(again.WaitClosed());
}


// Form A broadcasts as 355 with the sender; form B as a server message with a one-byte 109.
TEST_P(AdminServerTest, BroadcastReachesEveryoneInTheFormsShape)
{
	RawClient admin;
	RawClient guest;
	LogIn(&admin, "adm", "adm", "pw");
	LogIn(&guest, "gst");
	EXPECT_EQ(0u, Ask(&admin, 355, {Param(101, Str("Closing soon"))}).error);
	for (RawClient* client : {&admin, &guest}) {
		RawFrame frame;
		ASSERT_TRUE(client->ReadFrameOfType(IsFormA() ? 355 : 104, &frame));
		EXPECT_EQ("Closing soon", frame.Text(101));
		if (IsFormA())
			EXPECT_EQ("adm", frame.Text(102));
		else
			EXPECT_EQ(Bytes {0}, frame.Field(109));
	}
}


// An account made by 350 logs in; 353 changes it, keeping the password with one zero byte
// (form B clears it without 106); 351 deletes it; 352 reads the login back complemented.
TEST_P(AdminServerTest, AccountsAreStoredReadChangedAndDeleted)
{
	RawClient admin;
	LogIn(&admin, "adm", "adm", "pw");
	std::vector<Bytes> create = {Param(105, Complemented("new")), Param(106, Complemented("s")),
		Param(102, Str("New One")), Param(110, kGuestBits)};
	EXPECT_EQ(0u, Ask(&admin, 350, create).error);
	RawFrame again = Ask(&admin, 350, create);
	EXPECT_EQ(IsFormA() ? 0u : 1u, again.error) << "form A overwrites";

	RawClient user;
	LogIn(&user, "nu", "new", "s");
	RawFrame read = Ask(&admin, 352, {Param(105, Str("new"))});
	EXPECT_EQ(Complemented("new"), read.Field(105));
	EXPECT_EQ("New One", read.Text(102));
	EXPECT_EQ(kGuestBits, read.Field(110));

	std::vector<Bytes> keep = {Param(105, Complemented("new")), Param(106, {0}),
		Param(102, Str("Renamed")), Param(110, kAllBits)};
	EXPECT_EQ(0u, Ask(&admin, 353, keep).error);
	if (!IsFormA()) {
		RawFrame access;
		ASSERT_TRUE(user.ReadFrameOfType(354, &access));
		EXPECT_EQ(kAllBits, access.Field(110));
	}
	AccountBook::Account stored;
	ASSERT_TRUE(fServer.Accounts().Find("new", &stored));
	EXPECT_EQ("s", stored.password);
	EXPECT_EQ(kAllBits, stored.access);
	keep.erase(keep.begin() + 1);
	EXPECT_EQ(0u, Ask(&admin, 353, keep).error);
	ASSERT_TRUE(fServer.Accounts().Find("new", &stored));
	EXPECT_EQ(IsFormA() ? "s" : "", stored.password);

	RawFrame list = Ask(&admin, 348, {});
	EXPECT_EQ(IsFormA() ? 1u : 0u, list.error);
	EXPECT_EQ(IsFormA() ? 0 : 2, list.Count(101));

	EXPECT_EQ(0u, Ask(&admin, 351, {Param(105, Complemented("new"))}).error);
	EXPECT_FALSE(fServer.Accounts().Find("new", &stored));
	if (IsFormA())
		EXPECT_TRUE(user.WaitClosed());
	else
		EXPECT_EQ(0u, Ask(&user, 500, {}).error) << "form B leaves the session connected";
	EXPECT_EQ(1u, Ask(&admin, 352, {Param(105, Str("new"))}).error);
}


// Each form's user info text, with its CR line ends; form A's address is garbage bytes.
// Form A takes 500 only from a login of version 150 or more.
TEST_P(AdminServerTest, UserInfoTextAndKeepAlive)
{
	RawClient admin;
	LogIn(&admin, "adm", "adm", "pw");
	RawFrame info = Ask(&admin, 303, {Param16(103, SocketOf("adm"))});
	EXPECT_EQ("adm", info.Text(102));
	std::string text = info.Text(101);
	EXPECT_EQ(0u, text.find(IsFormA() ? "    name: adm\r   login: adm\r address: x\xc8"
		: "Nickname:   adm\rName:       adm\r"));
	EXPECT_EQ(0u, Ask(&admin, 500, {}).error);

	RawClient old;
	ASSERT_TRUE(old.Connect(fServer.Port()));
	ASSERT_TRUE(old.Send(Bytes {'T', 'R', 'T', 'P', 'H', 'O', 'T', 'L', 0, 1, 0, 2}));
	Bytes answer;
	ASSERT_TRUE(old.Read(8, &answer));
	ASSERT_TRUE(old.Send(Frame(107, 1, {Param(102, Str("old")), Param16(160, 123)})));
	RawFrame reply;
	ASSERT_TRUE(old.ReadFrameOfType(kReply, &reply));
	EXPECT_EQ(IsFormA() ? 1u : 0u, Ask(&old, 500, {}).error);
}


// Form B keeps a refusal of messages: the message is not delivered, the sender gets the
// automatic reply, and everyone sees the flag.
TEST_P(AdminServerTest, RefusedMessagesAreAnsweredByTheServer)
{
	if (IsFormA())
		GTEST_SKIP() << "form A ignores refusals";
	RawClient sender;
	RawClient refuser;
	LogIn(&sender, "snd");
	LogIn(&refuser, "ref");
	ASSERT_TRUE(refuser.Send(Frame(304, 50, {Param(102, Str("ref")), Param16(104, 150),
		Param16(113, 0x0005), Param(215, Str("Away for now"))})));
	RawFrame change;
	do
		ASSERT_TRUE(sender.ReadFrameOfType(301, &change));
	while (change.Field(112) != Bytes({0x00, 0x04}));

	EXPECT_EQ(0u, Ask(&sender, 108, {Param16(103, SocketOf("ref")), Param(101, Str("hi"))})
		.error);
	RawFrame answer;
	ASSERT_TRUE(sender.ReadFrameOfType(104, &answer));
	EXPECT_EQ("Away for now", answer.Text(101));
	EXPECT_EQ(Bytes({0, 1}), answer.Field(113));
	// Anything delivered to the refuser came before the reply to its next request.
	ASSERT_TRUE(refuser.Send(Frame(500, 51, {})));
	RawFrame frame;
	while (refuser.ReadFrame(&frame) && frame.typeWord != kReply)
		EXPECT_NE(104u, frame.typeWord);
	EXPECT_EQ(51u, frame.id);
}


INSTANTIATE_TEST_SUITE_P(Forms, AdminServerTest,
	testing::Values(AccountBook::kFormA, AccountBook::kFormB),
	[](const testing::TestParamInfo<AccountBook::Form>& info) {
		return info.param == AccountBook::kFormA ? "A" : "B";
	});

}	// namespace
