/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Private chat rooms without a socket: the readers against transactions the loopback tools
// encode on their own, in both servers' field orders and id widths and with fields of
// lengths they cannot have; the requests' bytes as the server side decodes them; and the
// book of rooms and invitations that keeps a client from asking what makes a server drop it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Message.h>

#include "HotlineSession.h"
#include "HotlineWire.h"
#include "OnlineUsers.h"
#include "RecordingSender.h"
#include "RoomBook.h"
#include "RoomEvents.h"
#include "RoomRequests.h"
#include "TextEncoding.h"
#include "TransactionWriter.h"


namespace {

const uint16_t kRoomField = 114;
const uint16_t kSubjectField = 115;
const uint16_t kSocketField = 103;
const uint16_t kIconField = 104;
const uint16_t kColorField = 112;
const uint16_t kNickField = 102;


std::vector<uint8_t>
Payload(const std::vector<WireParam>& params)
{
	std::vector<uint8_t> frame = WireEncode(WireRequest(1, params));
	return std::vector<uint8_t>(frame.begin() + kWireHeaderSize, frame.end());
}


WireParam
Bytes(uint16_t type, std::vector<uint8_t> data)
{
	return WireBytes(type, data);
}


using Reader = bool (*)(TextEncoding&, const uint8*, size_t, BMessage*);


bool
Read(Reader reader, const std::vector<WireParam>& params, BMessage* out)
{
	TextEncoding encoding;
	std::vector<uint8_t> payload = Payload(params);
	return reader(encoding, payload.data(), payload.size(), out);
}


bool
ReadLeft(TextEncoding&, const uint8* payload, size_t length, BMessage* out)
{
	return RoomEvents::ReadMemberLeft(payload, length, out);
}


// The request's fields as the server side reads them.
WireTransaction
Written(TransactionWriter& writer)
{
	writer.Finish(115, 7);
	std::vector<uint8_t> frame(writer.Data(), writer.Data() + writer.Size());
	WireTransaction parsed;
	parsed.params = WireParseParams(frame.data() + kWireHeaderSize,
		frame.size() - kWireHeaderSize);
	parsed.paramCount = WireRead16(frame.data() + 20);
	return parsed;
}

}	// namespace


// One reading of each event, in the field orders both servers send, with a 4-byte id of
// server B's sort and a 2-byte counter of server A's.
TEST(RoomEventsTest, ReadsEachEventInBothServersForms)
{
	struct Case {
		const char* name;
		Reader reader;
		uint32 what;
		std::vector<WireParam> params;
		uint32 room;
		uint16 socket;
		const char* text;
	};
	const Case cases[] = {
		{"invitation", RoomEvents::ReadInvitation, kHLChatInvitation,
			{WireInt32(kRoomField, 0x8a3b1c07), WireInt16(kSocketField, 5),
				WireText(kNickField, "gst")}, 0x8a3b1c07, 5, "gst"},
		{"joined, server A's order", RoomEvents::ReadMemberJoined, kHLChatMemberJoined,
			{WireInt16(kRoomField, 3), WireInt16(kSocketField, 9), WireInt16(kIconField, 128),
				WireInt16(kColorField, 2), WireText(kNickField, "adm")}, 3, 9, "adm"},
		{"created, server B's order", RoomEvents::ReadCreated, kHLChatCreated,
			{WireInt32(kRoomField, 0x00f00001), WireText(kNickField, "me"),
				WireInt32(kSocketField, 12), WireInt16(kIconField, 128),
				WireInt16(kColorField, 0)}, 0x00f00001, 12, "me"},
		{"created, server A's order", RoomEvents::ReadCreated, kHLChatCreated,
			{WireInt32(kRoomField, 1), WireInt16(kSocketField, 12), WireInt16(kIconField, 128),
				WireInt16(kColorField, 0), WireText(kNickField, "me")}, 1, 12, "me"},
		{"left", ReadLeft, kHLChatMemberLeft,
			{WireInt32(kRoomField, 77), WireInt16(kSocketField, 4)}, 77, 4, nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage out;
		ASSERT_TRUE(Read(c.reader, c.params, &out));
		EXPECT_EQ(out.what, c.what);
		EXPECT_EQ(out.GetUInt32("room", 0), c.room);
		EXPECT_EQ(out.GetUInt16("socket", 0), c.socket);
		if (c.text != nullptr) {
			EXPECT_STREQ(out.GetString("nick", ""), c.text);
		}
	}
	BMessage joined;
	ASSERT_TRUE(Read(RoomEvents::ReadMemberJoined, cases[1].params, &joined));
	EXPECT_EQ(joined.GetUInt16("icon", 0), 128);
	EXPECT_EQ(joined.GetUInt16("color", 0), 2);
}


// A room or a user that cannot be read drops the event: the public chat's 0, a missing
// field, and widths no server sends (a 3-byte id could be read as anything).
TEST(RoomEventsTest, DropsEventsWhoseRoomOrUserCannotBeRead)
{
	struct Case {
		const char* name;
		std::vector<WireParam> params;
	};
	const Case cases[] = {
		{"room 0", {WireInt32(kRoomField, 0), WireInt16(kSocketField, 5)}},
		{"no room", {WireInt16(kSocketField, 5)}},
		{"no user", {WireInt32(kRoomField, 8)}},
		{"user 0", {WireInt32(kRoomField, 8), WireInt16(kSocketField, 0)}},
		{"3-byte room", {Bytes(kRoomField, {0, 0, 8}), WireInt16(kSocketField, 5)}},
		{"1-byte room", {Bytes(kRoomField, {8}), WireInt16(kSocketField, 5)}},
		{"8-byte room", {Bytes(kRoomField, {0, 0, 0, 0, 0, 0, 0, 8}),
			WireInt16(kSocketField, 5)}},
		{"1-byte user", {WireInt32(kRoomField, 8), Bytes(kSocketField, {5})}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		for (Reader reader : {RoomEvents::ReadInvitation, RoomEvents::ReadMemberJoined,
				ReadLeft, RoomEvents::ReadCreated}) {
			BMessage out;
			EXPECT_FALSE(Read(reader, c.params, &out));
		}
	}
}


// A parameter that announces more than the payload holds ends the walk: the fields after it
// are never read out of bounds, and what they would have said is missing.
TEST(RoomEventsTest, FieldRunningPastThePayloadIsNotRead)
{
	std::vector<uint8_t> payload = Payload({WireInt32(kRoomField, 8)});
	WireAppend16(&payload, kSocketField);
	WireAppend16(&payload, 200);
	payload.push_back(0);
	payload.push_back(5);
	TextEncoding encoding;
	BMessage out;
	EXPECT_FALSE(RoomEvents::ReadInvitation(encoding, payload.data(), payload.size(), &out));
}


TEST(RoomEventsTest, SubjectIsReadForRoomsOnlyAndCut)
{
	BMessage out;
	ASSERT_TRUE(Read(RoomEvents::ReadSubject,
		{WireInt32(kRoomField, 0x10000), WireText(kSubjectField, "Plans")}, &out));
	EXPECT_EQ(out.what, kHLChatSubject);
	EXPECT_EQ(out.GetUInt32("room", 0), 0x10000u);
	EXPECT_STREQ(out.GetString("subject", "-"), "Plans");

	ASSERT_TRUE(Read(RoomEvents::ReadSubject,
		{WireInt32(kRoomField, 2), WireText(kSubjectField, "")}, &out));
	EXPECT_STREQ(out.GetString("subject", "-"), "");

	std::string longSubject(5000, 's');
	ASSERT_TRUE(Read(RoomEvents::ReadSubject,
		{WireInt32(kRoomField, 2), WireText(kSubjectField, longSubject)}, &out));
	EXPECT_EQ(strlen(out.GetString("subject", "")), RoomEvents::kMaxSubjectLength);

	EXPECT_FALSE(Read(RoomEvents::ReadSubject,
		{WireInt32(kRoomField, 0), WireText(kSubjectField, "Public")}, &out));
	EXPECT_FALSE(Read(RoomEvents::ReadSubject, {WireInt32(kRoomField, 2)}, &out));
}


// The join's reply in both orders (server A: members then subject; server B: subject first),
// with entries that are short, unnamed, overlong or of user 0 among them.
TEST(RoomEventsTest, JoinReplyListsMembersAndSubjectInEitherOrder)
{
	std::vector<WireParam> members = {WireUserEntry(3, 128, 0, "adm"),
		WireUserEntry(7, 140, 2, "gst")};
	std::vector<WireParam> subjectFirst = {WireText(kSubjectField, "Plans")};
	subjectFirst.insert(subjectFirst.end(), members.begin(), members.end());
	std::vector<WireParam> membersFirst = members;
	membersFirst.push_back(WireText(kSubjectField, "Plans"));

	for (const auto& params : {subjectFirst, membersFirst}) {
		TextEncoding encoding;
		std::vector<uint8_t> payload = Payload(params);
		BMessage out;
		ASSERT_TRUE(RoomEvents::ReadJoined(encoding, 44, payload.data(), payload.size(),
			&out));
		EXPECT_EQ(out.what, kHLChatJoined);
		EXPECT_EQ(out.GetUInt32("room", 0), 44u);
		EXPECT_STREQ(out.GetString("subject", ""), "Plans");
		int32 count = 0;
		out.GetInfo("socket", nullptr, &count);
		ASSERT_EQ(count, 2);
		const char* nick = nullptr;
		out.FindString("nick", 1, &nick);
		EXPECT_STREQ(nick, "gst");
		uint16 icon = 0;
		out.FindUInt16("icon", 1, &icon);
		EXPECT_EQ(icon, 140);
	}

	WireParam overlong = WireUserEntry(9, 1, 0, "long");
	overlong.data[7] = 200;
	TextEncoding encoding;
	std::vector<uint8_t> payload = Payload({Bytes(300, {0, 1, 0, 2}),
		WireUserEntry(0, 1, 0, "nobody"), overlong});
	BMessage out;
	ASSERT_TRUE(RoomEvents::ReadJoined(encoding, 44, payload.data(), payload.size(), &out));
	int32 count = 0;
	out.GetInfo("socket", nullptr, &count);
	EXPECT_EQ(count, 1);
	EXPECT_STREQ(out.GetString("nick", ""), "long");
}


TEST(RoomEventsTest, JoinReplyListsAtMostSoManyMembers)
{
	std::vector<WireParam> params;
	for (int i = 1; i <= RoomEvents::kMaxMembers + 50; i++)
		params.push_back(WireUserEntry((uint16_t)i, 128, 0, "u"));
	TextEncoding encoding;
	std::vector<uint8_t> payload = Payload(params);
	BMessage out;
	ASSERT_TRUE(RoomEvents::ReadJoined(encoding, 1, payload.data(), payload.size(), &out));
	int32 count = 0;
	out.GetInfo("socket", nullptr, &count);
	EXPECT_EQ(count, RoomEvents::kMaxMembers);
}


// Each request's fields as server B reads them: the room in exactly 4 bytes, one user in 2,
// and counts that match.
TEST(RoomRequestsTest, RequestsCarryTheWidthsServersRead)
{
	TransactionWriter create;
	ASSERT_TRUE(RoomRequests::AddCreate(&create, 5));
	WireTransaction parsed = Written(create);
	ASSERT_EQ(parsed.params.size(), 1u);
	EXPECT_EQ(parsed.paramCount, 1);
	EXPECT_EQ(parsed.params[0].type, kSocketField);
	EXPECT_EQ(parsed.params[0].data, (std::vector<uint8_t>{0, 5}));

	TransactionWriter invite;
	ASSERT_TRUE(RoomRequests::AddInvite(&invite, 0x01020304, 6));
	parsed = Written(invite);
	ASSERT_EQ(parsed.params.size(), 2u);
	EXPECT_EQ(parsed.Find(kSocketField)->data, (std::vector<uint8_t>{0, 6}));
	EXPECT_EQ(parsed.Find(kRoomField)->data, (std::vector<uint8_t>{1, 2, 3, 4}));

	TransactionWriter join;
	ASSERT_TRUE(RoomRequests::AddRoom(&join, 3));
	parsed = Written(join);
	ASSERT_EQ(parsed.params.size(), 1u);
	EXPECT_EQ(parsed.Find(kRoomField)->data, (std::vector<uint8_t>{0, 0, 0, 3}));

	TransactionWriter subject;
	ASSERT_TRUE(RoomRequests::AddSubject(&subject, 3, "Plans", 5));
	parsed = Written(subject);
	EXPECT_EQ(parsed.paramCount, 2);
	EXPECT_EQ(parsed.Find(kRoomField)->data, (std::vector<uint8_t>{0, 0, 0, 3}));
	EXPECT_EQ(parsed.Text(kSubjectField), "Plans");

	TransactionWriter line;
	RoomRequests::AddChatOptions(&line, 3, true);
	parsed = Written(line);
	EXPECT_EQ(parsed.Find(kRoomField)->data, (std::vector<uint8_t>{0, 0, 0, 3}));
	EXPECT_EQ(parsed.Int(109), 1u);

	TransactionWriter publicLine;
	RoomRequests::AddChatOptions(&publicLine, 0, false);
	EXPECT_EQ(Written(publicLine).params.size(), 0u);
}


// Room 0 is the public chat and user 0 nobody: such a request is never built.
TEST(RoomRequestsTest, RefusesThePublicChatAndNobody)
{
	TransactionWriter writer;
	EXPECT_FALSE(RoomRequests::AddCreate(&writer, 0));
	EXPECT_FALSE(RoomRequests::AddInvite(&writer, 0, 5));
	EXPECT_FALSE(RoomRequests::AddInvite(&writer, 3, 0));
	EXPECT_FALSE(RoomRequests::AddRoom(&writer, 0));
	EXPECT_FALSE(RoomRequests::AddSubject(&writer, 0, "Public", 6));
	EXPECT_EQ(Written(writer).paramCount, 0);
}


TEST(RoomBookTest, InvitationsOpenOncePerRoomAndAFewAtATime)
{
	RoomBook book;
	EXPECT_EQ(book.Invited(0, 5), RoomBook::kIgnore);
	for (uint32 room = 1; room <= (uint32)RoomBook::kMaxOpenInvitations; room++)
		EXPECT_EQ(book.Invited(room, 5), RoomBook::kOpenWindow) << room;
	EXPECT_EQ(book.Invited(1, 6), RoomBook::kIgnore);
	EXPECT_EQ(book.Invited(100, 6), RoomBook::kShowLine);
	EXPECT_EQ(book.Invited(101, 6), RoomBook::kShowLine);
	EXPECT_FALSE(book.IsInvited(100));

	// An answered invitation makes room for the next, and is answered once only.
	EXPECT_TRUE(book.Answer(2));
	EXPECT_FALSE(book.Answer(2));
	EXPECT_FALSE(book.Answer(100));
	EXPECT_EQ(book.Invited(100, 6), RoomBook::kOpenWindow);

	book.Entered(7);
	EXPECT_EQ(book.Invited(7, 6), RoomBook::kIgnore);
}


TEST(RoomBookTest, InvitationsGoWithTheirInviterAndRoomsWithTheConnection)
{
	RoomBook book;
	book.Invited(1, 5);
	book.Invited(2, 6);
	book.Invited(3, 5);
	EXPECT_EQ(book.InviterLeft(5), (std::vector<uint32>{1, 3}));
	EXPECT_FALSE(book.Answer(1));
	EXPECT_TRUE(book.IsInvited(2));

	book.Entered(9);
	EXPECT_TRUE(book.IsIn(9));
	EXPECT_TRUE(book.Left(9));
	EXPECT_FALSE(book.Left(9));
	book.Entered(9);
	book.Clear();
	EXPECT_FALSE(book.IsIn(9));
	EXPECT_FALSE(book.Answer(2));
}


// Arrivals, departures and new names are news only after the first list; a second
// departure of one user, and a change that keeps the name, say nothing.
TEST(OnlineUsersTest, TellsNewsOnlyAfterTheList)
{
	OnlineUsers users;
	BString old;
	EXPECT_EQ(users.Changed(1, "me", &old), OnlineUsers::kNoNews);
	EXPECT_TRUE(users.IsOnline(1));
	users.Listed(1, "me");
	users.Listed(2, "adm");
	EXPECT_EQ(users.Changed(2, "adm", &old), OnlineUsers::kNoNews);
	EXPECT_EQ(users.Changed(3, "gst", &old), OnlineUsers::kArrived);
	EXPECT_EQ(users.Changed(3, "guest", &old), OnlineUsers::kRenamed);
	EXPECT_EQ(old, "gst");
	EXPECT_EQ(users.Nick(3), "guest");

	BString nick;
	EXPECT_TRUE(users.Left(3, &nick));
	EXPECT_EQ(nick, "guest");
	EXPECT_FALSE(users.Left(3, &nick));
	EXPECT_FALSE(users.IsOnline(3));

	users.Clear();
	EXPECT_FALSE(users.IsOnline(1));
	EXPECT_EQ(users.Changed(4, "new", &old), OnlineUsers::kNoNews);
}


namespace {

class RoomSessionTest : public testing::Test {
protected:
	RoomSessionTest()
		:
		fSession(fSender)
	{
	}

	void
	Feed(const WireTransaction& transaction)
	{
		std::vector<uint8_t> bytes = WireEncode(transaction);
		ASSERT_EQ(fSession.Feed(bytes.data(), bytes.size()), bytes.size());
	}

	RecordingSender fSender;
	HotlineSession fSession;
};

}	// namespace


// The replies name their request; the join's, which names no room, gets the room it asked
// for; a refusal is a task error naming the request.
TEST_F(RoomSessionTest, RepliesComeBackWithTheirRequestAndRoom)
{
	uint32 join = fSession.JoinChat(0x01020304);
	uint32 create = fSession.CreateChat(5);
	uint32 invite = fSession.InviteToChat(9, 6);
	ASSERT_NE(join, 0u);
	ASSERT_EQ(fSender.fRequests.size(), 3u);
	EXPECT_EQ(fSender.fRequests[0].type, 115);
	EXPECT_EQ(fSender.fRequests[1].type, 112);
	EXPECT_EQ(fSender.fRequests[2].type, 113);

	Feed(WireReply(join, 0, {WireText(kSubjectField, "Plans"), WireUserEntry(3, 128, 0, "adm")}));
	Feed(WireReply(create, 0, {WireInt32(kRoomField, 77), WireInt16(kSocketField, 12),
		WireText(kNickField, "me")}));
	Feed(WireReply(invite, 1, {WireText(100, "who?!?")}));
	ASSERT_EQ(fSender.fNotifications.size(), 3u);
	const BMessage& joined = fSender.fNotifications[0];
	EXPECT_EQ(joined.what, kHLChatJoined);
	EXPECT_EQ(joined.GetUInt32("room", 0), 0x01020304u);
	EXPECT_EQ(joined.GetInt32("request", 0), (int32)join);
	EXPECT_STREQ(joined.GetString("nick", ""), "adm");
	const BMessage& created = fSender.fNotifications[1];
	EXPECT_EQ(created.what, kHLChatCreated);
	EXPECT_EQ(created.GetUInt32("room", 0), 77u);
	EXPECT_EQ(created.GetInt32("request", 0), (int32)create);
	EXPECT_EQ(fSender.fNotifications[2].GetInt32("request", 0), (int32)invite);
	EXPECT_STREQ(fSender.fNotifications[2].GetString("error", ""), "who?!?");
}


TEST_F(RoomSessionTest, ServerTransactionsBecomeNotificationsAndBrokenOnesNothing)
{
	Feed(WireRequest(113, {WireInt32(kRoomField, 0xdeadbeef), WireInt16(kSocketField, 5),
		WireText(kNickField, "gst")}));
	Feed(WireRequest(117, {WireInt16(kRoomField, 2), WireInt16(kSocketField, 6),
		WireText(kNickField, "bo")}));
	Feed(WireRequest(118, {WireInt32(kRoomField, 2), Bytes(kSocketField, {6})}));
	Feed(WireRequest(119, {WireInt32(kRoomField, 2), WireText(kSubjectField, "Plans")}));
	Feed(WireRequest(119, {WireInt32(kRoomField, 0), WireText(kSubjectField, "Lobby")}));
	std::vector<uint32> what;
	for (const BMessage& notification : fSender.fNotifications)
		what.push_back(notification.what);
	EXPECT_EQ(what, (std::vector<uint32>{kHLChatInvitation, kHLChatMemberJoined,
		kHLChatSubject}));
	EXPECT_EQ(fSender.fNotifications[0].GetUInt32("room", 0), 0xdeadbeefu);
}


// The line and the action go with the room's 4 bytes; room 0 sends nothing but the public
// chat's line.
TEST_F(RoomSessionTest, RequestsNamingRoomZeroAreNotSent)
{
	EXPECT_EQ(fSession.JoinChat(0), 0u);
	EXPECT_EQ(fSession.DeclineChat(0), 0u);
	EXPECT_EQ(fSession.LeaveChat(0), 0u);
	EXPECT_EQ(fSession.SetChatSubject(0, "Lobby"), 0u);
	EXPECT_EQ(fSession.CreateChat(0), 0u);
	EXPECT_TRUE(fSender.fRequests.empty());

	EXPECT_NE(fSession.SendChat("waves", 5, true), 0u);
	EXPECT_NE(fSession.SetChatSubject(5, "Plans"), 0u);
	ASSERT_EQ(fSender.fRequests.size(), 2u);
	const WireTransaction& line = fSender.fRequests[0];
	EXPECT_EQ(line.type, 105);
	EXPECT_EQ(line.Find(kRoomField)->data, (std::vector<uint8_t>{0, 0, 0, 5}));
	EXPECT_EQ(line.Int(109), 1u);
	EXPECT_EQ(line.Text(101), "waves");
	EXPECT_EQ(fSender.fRequests[1].Text(kSubjectField), "Plans");
}
