/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback server's private chat rooms in both real servers' forms, read by a raw
// client: the replies' field orders, the ids, the room lines and actions, and what each
// server does with a request about a room or user it does not know.

#include "HotlineServer.h"

#include "RawClient.h"

#include <gtest/gtest.h>


namespace {

const uint32_t kReply = 0x00010000;


std::vector<uint16_t>
FieldOrder(const RawFrame& frame)
{
	std::vector<uint16_t> order;
	for (size_t at = 0; at + 4 <= frame.params.size();) {
		uint16_t length = (uint16_t)(frame.params[at + 2] << 8 | frame.params[at + 3]);
		order.push_back((uint16_t)(frame.params[at] << 8 | frame.params[at + 1]));
		at += 4 + length;
	}
	return order;
}


Bytes
Param32(uint16_t type, uint32_t value)
{
	return Param(type, {(uint8_t)(value >> 24), (uint8_t)(value >> 16), (uint8_t)(value >> 8),
		(uint8_t)value});
}


uint32_t
Number(const std::optional<Bytes>& field)
{
	uint32_t value = 0;
	for (uint8_t byte : field.value_or(Bytes()))
		value = value << 8 | byte;
	return value;
}


class ChatRoomsTest : public testing::TestWithParam<ChatRooms::Style> {
protected:
	void SetUp() override
	{
		fServer.Rooms().SetStyle(GetParam());
		fWren = fServer.AddSimulatedUser("Wren", 128);
		ASSERT_TRUE(fServer.Start(0));
	}

	void LogIn(RawClient* client, const std::string& nick)
	{
		RawFrame frame;
		ASSERT_TRUE(client->LogIn(fServer.Port(), nick, 150, &frame));
		ASSERT_TRUE(client->ReadFrameOfType(354, &frame));
	}

	uint16_t SocketOf(const std::string& nick)
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (user.nick == nick)
				return user.socket;
		}
		return 0;
	}

	bool IsA() const { return GetParam() == ChatRooms::kStyleA; }

	HotlineServer fServer;
	uint16_t fWren = 0;
};

}	// namespace


// A room from its creation to its end: the invitation, the join, a line and an action, the
// subject and the leaving, with each server's field orders.
TEST_P(ChatRoomsTest, RoomLivesInTheServersForm)
{
	RawClient alba;
	RawClient bo;
	LogIn(&alba, "alba");
	LogIn(&bo, "bo");
	uint16_t boSocket = SocketOf("bo");

	ASSERT_TRUE(alba.Send(Frame(112, 40, {Param16(103, boSocket)})));
	RawFrame created;
	ASSERT_TRUE(alba.ReadFrameOfType(kReply, &created));
	EXPECT_EQ(created.id, 40u);
	EXPECT_EQ(FieldOrder(created), IsA() ? (std::vector<uint16_t>{114, 103, 104, 112, 102})
		: (std::vector<uint16_t>{114, 102, 103, 104, 112}));
	ASSERT_EQ(created.Field(114)->size(), 4u);
	uint32_t room = Number(created.Field(114));
	if (IsA())
		EXPECT_EQ(room, 1u);
	else
		EXPECT_GT(room, 0xFFFFu);

	RawFrame invitation;
	ASSERT_TRUE(bo.ReadFrameOfType(113, &invitation));
	EXPECT_EQ(Number(invitation.Field(114)), room);
	EXPECT_EQ(invitation.Text(102), "alba");

	ASSERT_TRUE(bo.Send(Frame(115, 7, {Param32(114, room)})));
	RawFrame joined;
	ASSERT_TRUE(bo.ReadFrameOfType(kReply, &joined));
	EXPECT_EQ(joined.Count(300), 2);
	EXPECT_EQ(FieldOrder(joined).front(), IsA() ? 300 : 115);
	RawFrame memberJoined;
	ASSERT_TRUE(alba.ReadFrameOfType(117, &memberJoined));
	EXPECT_EQ(memberJoined.Text(102), "bo");

	ASSERT_TRUE(bo.Send(Frame(105, 8, {Param32(114, room), Param16(109, 1),
		Param(101, Str("waves"))})));
	RawFrame line;
	ASSERT_TRUE(alba.ReadFrameOfType(106, &line));
	EXPECT_EQ(line.Text(101), IsA() ? "\r *** bo waves" : "\r*** bo waves");
	EXPECT_EQ(FieldOrder(line), IsA() ? (std::vector<uint16_t>{101, 114, 103})
		: (std::vector<uint16_t>{114, 101}));

	ASSERT_TRUE(alba.Send(Frame(120, 9, {Param32(114, room), Param(115, Str("Plans"))})));
	RawFrame subject;
	ASSERT_TRUE(bo.ReadFrameOfType(119, &subject));
	EXPECT_EQ(subject.Text(115), "Plans");

	ASSERT_TRUE(bo.Send(Frame(116, 10, {Param32(114, room)})));
	RawFrame left;
	ASSERT_TRUE(alba.ReadFrameOfType(118, &left));
	EXPECT_EQ(Number(left.Field(103)), boSocket);
	EXPECT_EQ(fServer.Rooms().MembersOf(room), (std::vector<uint16_t>{SocketOf("alba")}));
	EXPECT_EQ(fServer.Rooms().Drops(), 0u);
}


// Server A refuses with "who?!?" and keeps the connection; server B drops it, for each of
// the requests it was seen to crash on.
TEST_P(ChatRoomsTest, UnknownRoomOrUserIsRefusedOrDropsTheConnection)
{
	const struct {
		const char* name;
		uint16_t type;
		std::vector<Bytes> params;
		bool answered;
	} cases[] = {
		{"join of an unknown room", 115, {Param32(114, 0x4242)}, true},
		{"decline of an unknown room", 114, {Param32(114, 0x4242)}, false},
		{"invitation of a user who is gone", 112, {Param16(103, 999)}, true},
		{"subject of the public chat", 120, {Param32(114, 0), Param(115, Str("x"))}, false},
	};
	size_t drops = 0;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		RawClient client;
		LogIn(&client, "gst");
		ASSERT_TRUE(client.Send(Frame(c.type, 5, c.params)));
		if (!IsA()) {
			EXPECT_TRUE(client.WaitClosed());
			EXPECT_EQ(fServer.Rooms().Drops(), ++drops);
			continue;
		}
		if (c.answered) {
			RawFrame refusal;
			ASSERT_TRUE(client.ReadFrameOfType(kReply, &refusal));
			EXPECT_EQ(refusal.error, 1u);
			EXPECT_EQ(refusal.Text(100), "who?!?");
		}
		ASSERT_TRUE(client.Send(Frame(300, 6, {})));
		RawFrame list;
		EXPECT_TRUE(client.ReadFrameOfType(kReply, &list));
	}
}


// Server B reads the room at 4 bytes only: a 2-byte id names no room it knows.
TEST_P(ChatRoomsTest, SimulatedInvitationIsJoinedAtTheServersWidth)
{
	RawClient client;
	LogIn(&client, "gst");
	uint32_t room = fServer.Rooms().SimulatedInvite(fWren, SocketOf("gst"));
	ASSERT_NE(room, 0u);
	RawFrame invitation;
	ASSERT_TRUE(client.ReadFrameOfType(113, &invitation));
	EXPECT_EQ(Number(invitation.Field(103)), fWren);

	if (!IsA()) {
		ASSERT_TRUE(client.Send(Frame(115, 5, {Param16(114, (uint16_t)room)})));
		EXPECT_TRUE(client.WaitClosed());
		return;
	}
	ASSERT_TRUE(client.Send(Frame(115, 5, {Param16(114, (uint16_t)room)})));
	RawFrame joined;
	ASSERT_TRUE(client.ReadFrameOfType(kReply, &joined));
	EXPECT_EQ(joined.error, 0u);
	ASSERT_TRUE(fServer.SimulatedRoomChat(fWren, room, "hello"));
	RawFrame line;
	ASSERT_TRUE(client.ReadFrameOfType(106, &line));
	EXPECT_EQ(line.Text(101), "\r         Wren:  hello");
	ASSERT_TRUE(fServer.RemoveSimulatedUser(fWren));
	RawFrame left;
	ASSERT_TRUE(client.ReadFrameOfType(118, &left));
	EXPECT_EQ(Number(left.Field(114)), room);
}


INSTANTIATE_TEST_SUITE_P(BothServers, ChatRoomsTest,
	testing::Values(ChatRooms::kStyleA, ChatRooms::kStyleB),
	[](const testing::TestParamInfo<ChatRooms::Style>& info) {
		return info.param == ChatRooms::kStyleA ? std::string("ServerA") : "ServerB";
	});
