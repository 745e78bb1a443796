/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Administration, user info, privileges and refusals on the session: the exact fields of each
// request, and what each reply turns into.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AccessPrivileges.h"
#include "HotlineAccount.h"
#include "HotlineSession.h"
#include "HotlineWire.h"
#include "RecordingSender.h"


namespace {

const std::vector<uint8_t> kBits = {0xfc, 0xf0, 0xcd, 0xa9, 0x2b, 0x80, 0x00, 0x00};

class AdminSessionTest : public testing::Test {
protected:
	AdminSessionTest()
		:
		fSession(fSender)
	{
	}

	void Feed(const WireTransaction& transaction)
	{
		std::vector<uint8_t> bytes = WireEncode(transaction);
		ASSERT_EQ(fSession.Feed(bytes.data(), bytes.size()), bytes.size());
	}

	// The one notification the last bytes gave.
	BMessage Only()
	{
		EXPECT_EQ(1u, fSender.fNotifications.size());
		BMessage last = fSender.fNotifications.empty() ? BMessage() : fSender.fNotifications.back();
		fSender.fNotifications.clear();
		return last;
	}

	static HotlineAccount Account()
	{
		return HotlineAccount("new", "New One", AccessPrivileges::FromBits(kBits.data()));
	}

	RecordingSender fSender;
	HotlineSession fSession;
};


WireParam
Raw(uint16_t type, std::vector<uint8_t> data)
{
	WireParam param;
	param.type = type;
	param.data = std::move(data);
	return param;
}


struct RequestCase {
	const char* name;
	std::function<uint32(HotlineSession&)> send;
	uint16_t type;
	std::vector<WireParam> fields;
	// The notification of an empty success.
	uint32 done;
};


// Each request goes out with exactly its fields (a kick's user in two bytes, the login of a
// read in plain text, a modify's kept password as one zero byte), and an empty success ends
// in a notification carrying the request's number.
TEST_F(AdminSessionTest, RequestsCarryTheirExactFields)
{
	const RequestCase cases[] = {
		{"kick", [](HotlineSession& s) { return s.DisconnectUser(7, false); }, 110,
			{WireInt16(103, 7)}, kHLRequestDone},
		{"ban", [](HotlineSession& s) { return s.DisconnectUser(7, true); }, 110,
			{WireInt16(103, 7), WireInt16(113, 1)}, kHLRequestDone},
		{"broadcast", [](HotlineSession& s) { return s.Broadcast("Closing"); }, 355,
			{WireText(101, "Closing")}, kHLRequestDone},
		{"keep-alive", [](HotlineSession& s) { return s.KeepAlive(); }, 500, {},
			kHLRequestDone},
		{"list", [](HotlineSession& s) { return s.ListAccounts(); }, 348, {}, kHLAccountList},
		{"read", [](HotlineSession& s) { return s.ReadAccount("adm"); }, 352,
			{WireText(105, "adm")}, kHLTaskError},
		{"create", [](HotlineSession& s) { return s.CreateAccount(Account(), "pw"); }, 350,
			{WireCredential(105, "new"), WireCredential(106, "pw"), WireText(102, "New One"),
				WireBytes(110, kBits)}, kHLRequestDone},
		{"modify keeping the password",
			[](HotlineSession& s) { return s.ModifyAccount(Account(), nullptr); }, 353,
			{WireCredential(105, "new"), Raw(106, {0}), WireText(102, "New One"),
				WireBytes(110, kBits)}, kHLRequestDone},
		{"modify with a new password",
			[](HotlineSession& s) { return s.ModifyAccount(Account(), "x"); }, 353,
			{WireCredential(105, "new"), WireCredential(106, "x"), WireText(102, "New One"),
				WireBytes(110, kBits)}, kHLRequestDone},
		{"delete", [](HotlineSession& s) { return s.DeleteAccount("new"); }, 351,
			{WireCredential(105, "new")}, kHLRequestDone},
	};
	for (const RequestCase& c : cases) {
		SCOPED_TRACE(c.name);
		fSender.fRequests.clear();
		uint32 number = c.send(fSession);
		ASSERT_EQ(1u, fSender.fRequests.size());
		const WireTransaction& sent = fSender.fRequests[0];
		EXPECT_EQ(c.type, sent.type);
		EXPECT_EQ(number, sent.id);
		ASSERT_EQ(c.fields.size(), sent.params.size());
		for (size_t i = 0; i < c.fields.size(); i++) {
			EXPECT_EQ(c.fields[i].type, sent.params[i].type);
			EXPECT_EQ(c.fields[i].data, sent.params[i].data);
		}
		Feed(WireReply(number, 0));
		BMessage done = Only();
		EXPECT_EQ(c.done, done.what);
		EXPECT_EQ((int32)number, done.GetInt32("request", 0));

		number = c.send(fSession);
		Feed(WireReply(number, 1, {WireText(100, "No.")}));
		if (c.type == 500) {
			EXPECT_TRUE(fSender.fNotifications.empty()) << "a keep-alive refused says nothing";
			continue;
		}
		EXPECT_EQ((uint32)kHLTaskError, Only().what);
	}
}


// A list is read by each entry's own lengths whatever its count says; a read account gives
// its login back plain.
TEST_F(AdminSessionTest, AccountRepliesAreRead)
{
	auto entry = [](uint16_t count, std::vector<WireParam> fields) {
		WireParam param;
		param.type = 101;
		WireAppend16(&param.data, count);
		for (const WireParam& field : fields) {
			WireAppend16(&param.data, field.type);
			WireAppend16(&param.data, (uint16_t)field.data.size());
			param.data.insert(param.data.end(), field.data.begin(), field.data.end());
		}
		return param;
	};
	uint32 number = fSession.ListAccounts();
	Feed(WireReply(number, 0, {
		entry(4, {WireText(102, "Admin"), WireCredential(105, "adm"), WireBytes(110, kBits),
			WireText(106, "x")}),
		entry(9, {WireText(102, "Guest"), WireCredential(105, "guest")}),
		entry(1, {WireText(102, "No login")}),
		Raw(101, {0x00})}));
	BMessage list = Only();
	ASSERT_EQ(kHLAccountList, list.what);
	HotlineAccount admin = HotlineAccount::FromMessage(&list, 0);
	HotlineAccount guest = HotlineAccount::FromMessage(&list, 1);
	EXPECT_STREQ("adm", admin.Login());
	EXPECT_STREQ("Admin", admin.Name());
	EXPECT_TRUE(admin.HasPassword());
	EXPECT_TRUE(admin.Access().Has(AccessPrivileges::kDeleteFiles));
	EXPECT_FALSE(admin.Access().Has(AccessPrivileges::kBroadcast));
	EXPECT_STREQ("guest", guest.Login());
	EXPECT_FALSE(guest.HasPassword());
	const char* third = nullptr;
	EXPECT_NE(B_OK, list.FindString("login", 2, &third)) << "an entry without a login";

	number = fSession.ReadAccount("adm");
	Feed(WireReply(number, 0, {WireText(102, "Admin"), WireCredential(105, "adm"),
		Raw(106, {0}), WireBytes(110, kBits)}));
	BMessage read = Only();
	ASSERT_EQ(kHLAccount, read.what);
	HotlineAccount account = HotlineAccount::FromMessage(&read);
	EXPECT_STREQ("adm", account.Login());
	EXPECT_FALSE(account.HasPassword()) << "one zero byte tells nothing";
}


// The info text's line ends become one line break each, and bytes that are no text show as
// U+FFFD; the reply names the user asked about.
TEST_F(AdminSessionTest, UserInfoTextIsMadeReadable)
{
	uint32 number = fSession.GetUserInfo(9);
	Feed(WireReply(number, 0, {WireText(101,
		"    name: gst\r address: x\xc8\xd3\xc4\xfc\x7f:40840\r\nidle: 0\n"),
		WireText(102, "gst")}));
	BMessage info = Only();
	ASSERT_EQ(kHLUserInfo, info.what);
	EXPECT_EQ(9, info.GetUInt16("socket", 0));
	EXPECT_STREQ("gst", info.GetString("nick", ""));
	EXPECT_STREQ("    name: gst\n address: x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
		"\xEF\xBF\xBD:40840\nidle: 0\n", info.GetString("text", ""));
}


// 354 in each form: believed only when it can be; a change arrives as it comes.
TEST_F(AdminSessionTest, AccessBitsBecomePrivileges)
{
	const std::vector<uint8_t> everything = {0xff, 0xf3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};
	const struct {
		std::vector<WireParam> fields;
		bool believed;
	} cases[] = {
		{{WireBytes(110, kBits)}, true},
		{{WireBytes(110, everything)}, false},
		{{WireBytes(110, kBits), WireUserEntry(1, 2, 0, "gst")}, false},
	};
	for (const auto& c : cases) {
		Feed(WireRequest(354, c.fields));
		BMessage privileges = Only();
		ASSERT_EQ(kHLPrivileges, privileges.what);
		AccessPrivileges access = AccessPrivileges::FromMessage(&privileges);
		EXPECT_EQ(c.believed, access.IsBelieved());
		EXPECT_EQ(!c.believed, access.May(AccessPrivileges::kBroadcast));
	}
	Feed(WireRequest(354, {}));
	EXPECT_TRUE(fSender.fNotifications.empty()) << "a 354 without bits tells nothing";
}


// The refusals go with 121 always and with 304 once something is refused; 111's text is told.
TEST_F(AdminSessionTest, RefusalsTravelWithTheUserChanges)
{
	fSession.ChangeNickAndIcon("me", 5);
	EXPECT_FALSE(fSender.fRequests.back().Has(113)) << "a 304 as before";
	fSession.SendAgreed("me", 5);
	EXPECT_EQ((Raw(113, {0, 0}).data), fSender.fRequests.back().Find(113)->data);

	fSession.SetRefusals(HotlineSession::kRefuseMessages | HotlineSession::kAutomaticReply,
		"Away");
	for (uint16_t type : {304, 121}) {
		if (type == 304)
			fSession.ChangeNickAndIcon("me", 5);
		else
			fSession.SendAgreed("me", 5);
		const WireTransaction& sent = fSender.fRequests.back();
		ASSERT_TRUE(sent.Has(113));
		EXPECT_EQ((std::vector<uint8_t> {0, 5}), sent.Find(113)->data);
		EXPECT_EQ("Away", sent.Text(215));
	}
	fSession.SetRefusals(0, "");
	fSession.ChangeNickAndIcon("me", 5);
	EXPECT_EQ((std::vector<uint8_t> {0, 0}), fSender.fRequests.back().Find(113)->data)
		<< "the server is told the refusal has ended";
	EXPECT_FALSE(fSender.fRequests.back().Has(215));

	fSender.fNotifications.clear();
	Feed(WireRequest(111, {WireText(101, "Server going down")}));
	EXPECT_STREQ("Server going down", Only().GetString("text", ""));
}

}	// namespace
