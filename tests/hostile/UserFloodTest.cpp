/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server with 20,000 users in one user-list reply, floods of joins, leaves and changes, and
// users whose nicknames are far too long: the users window ends with exactly the users the
// server described last, the main window answers right after the flood, and memory stays
// bounded.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Application.h>
#include <ListView.h>
#include <StringItem.h>
#include <Window.h>

#include "HostileSupport.h"
#include "HotlineWire.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

const uint16 kUserList = 300;
const uint16 kUserChange = 301;
const uint16 kUserLeave = 302;
const uint16 kFieldNick = 102;
const uint16 kFieldSocket = 103;
const uint16 kFieldIcon = 104;
const uint16 kFieldColor = 112;
const uint16 kFieldUserList = 300;
const int kUsers = 20000;
// Each join and leave is a message through two windows: enough of them to flood, few enough
// for a loaded machine running the sanitizers.
const int kJoins = 5000;
const size_t kMemoryBound = 128 * 1024 * 1024;

typedef HostileBytes Bytes;


void
Append(Bytes* bytes, const WireTransaction& transaction)
{
	Bytes encoded = WireEncode(transaction);
	bytes->insert(bytes->end(), encoded.begin(), encoded.end());
}


WireTransaction
Join(uint16 socket, const std::string& nick)
{
	return WireRequest(kUserChange, {WireInt16(kFieldSocket, socket), WireInt16(kFieldIcon, 128),
		WireInt16(kFieldColor, 0), WireText(kFieldNick, nick)});
}


std::string
Nick(int i)
{
	return "user" + std::to_string(i);
}


struct FloodCase {
	const char*		name;
	// The bytes, given the number of the client's user-list request.
	std::function<Bytes(uint32 listRequest)> bytes;
	// The rows the users window shows in the end, in any order.
	std::vector<std::string> rows;
	size_t			rowCount;
};


void
PrintTo(const FloodCase& test, std::ostream* out)
{
	*out << test.name;
}


std::vector<FloodCase>
Cases()
{
	return {
		{"20000_in_one_list_reply", [](uint32 listRequest) {
			std::vector<WireParam> entries;
			for (int i = 1; i <= kUsers; i++)
				entries.push_back(WireUserEntry((uint16)i, 128, 0, Nick(i)));
			Bytes bytes;
			Append(&bytes, WireReply(listRequest, 0, entries));
			return bytes;
		}, {"user1", "user20000"}, (size_t)kUsers},
		{"5000_joins_and_all_but_one_leave", [](uint32) {
			Bytes bytes;
			for (int i = 1; i <= kJoins; i++)
				Append(&bytes, Join((uint16)i, Nick(i)));
			for (int i = 1; i < kJoins; i++)
				Append(&bytes, WireRequest(kUserLeave, {WireInt16(kFieldSocket, (uint16)i)}));
			return bytes;
		}, {Nick(kJoins)}, 1},
		{"one_user_changing_20000_times", [](uint32) {
			Bytes bytes;
			for (int i = 1; i <= kUsers; i++)
				Append(&bytes, Join(7, Nick(i)));
			return bytes;
		}, {"user20000"}, 1},
		{"nicknames_of_64_KiB", [](uint32 listRequest) {
			Bytes bytes;
			Append(&bytes, WireReply(listRequest, 0,
				{WireUserEntry(1, 128, 0, std::string(65000, 'L'))}));
			Append(&bytes, Join(2, std::string(65535, 'J')));
			return bytes;
		}, {std::string(63, 'L'), std::string(63, 'J')}, 2},
	};
}


BListView*
UserList()
{
	BWindow* users = WindowTitled("Users Online", kTitlePrefix);
	if (users == nullptr)
		return nullptr;
	return static_cast<BListView*>(users->FindView("userlist"));
}


bool
Shows(BListView* list, const std::string& nick)
{
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (static_cast<BStringItem*>(list->ItemAt(i))->Text() == nick)
			return true;
	}
	return false;
}


class UserFlood : public ::testing::TestWithParam<FloodCase> {
};


TEST_P(UserFlood, EndsWithTheLastWordAndStaysBounded)
{
	const FloodCase& test = GetParam();
	ScriptedServer server;
	HostileSession session;
	ASSERT_TRUE(session.LogIn(server));
	WireTransaction listRequest;
	ASSERT_TRUE(server.WaitForTransaction(kUserList, &listRequest));
	BListView* list = UserList();
	ASSERT_NE(nullptr, list);
	size_t before = ResidentBytes();

	ASSERT_TRUE(server.Send(test.bytes(listRequest.id)));
	EXPECT_LT(session.AnswerTime(), kFrozen);
	EXPECT_TRUE(RunUntil([&] {
		if ((size_t)list->CountItems() != test.rowCount)
			return false;
		for (const std::string& nick : test.rows) {
			if (!Shows(list, nick))
				return false;
		}
		return true;
	}, 30000)) << list->CountItems() << " rows";
	EXPECT_LT(ResidentBytes(), before + kMemoryBound);
	EXPECT_LT(session.AnswerTime(), kFrozen);
	EXPECT_TRUE(session.DisconnectAnswers());
}


INSTANTIATE_TEST_SUITE_P(Cases, UserFlood, ::testing::ValuesIn(Cases()),
	[](const ::testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

}	// namespace
