/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Private chat rooms and the public chat's news of users, through the real windows against
// the loopback server in both real servers' forms: invitations both ways, joining, lines kept
// apart from the public chat, the subject, members coming and going, declining, leaving, a
// flood of invitations, actions and the recall of typed lines. Server B drops the connection
// of a client that names a room or user it does not know: every flow ends with no drop.

#include <string>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <OS.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "ChatRooms.h"
#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "OptionsWindow.h"
#include "RoomBook.h"
#include "RoomWindow.h"
#include "RoomsController.h"
#include "UiTestSupport.h"

namespace {

const rgb_color kDarkGreen = {0, 100, 0, 255};
const char* const kRoomTitle = "Private Chat \xE2\x80\x94 ";
const char* const kInvitationTitle = "Private Chat Invitation";
const uint16 kCreate = 112;
const uint16 kInvite = 113;
const uint16 kDecline = 114;
const uint16 kJoin = 115;
const uint16 kLeave = 116;
const uint16 kSubject = 120;
const uint16 kChat = 105;
const uint16 kAgreed = 121;
const uint16 kRoomField = 114;


std::string
Text(BWindow* window, const char* view)
{
	return static_cast<BTextView*>(window->FindView(view))->Text();
}


class RoomFlow : public ::testing::TestWithParam<ChatRooms::Style> {
protected:
	void SetUp() override
	{
		fServer.SetServerName("Loopback");
		fServer.Rooms().SetStyle(GetParam());
		fWren = fServer.AddSimulatedUser("Wren", 128);
		ASSERT_TRUE(fServer.Start());
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([&] {
			return (fChat = WindowTitled("Chat", kTitlePrefix)) != nullptr; }));
		LogIn();
	}

	void TearDown() override
	{
		EXPECT_EQ(fServer.Rooms().Drops(), 0u);
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	void LogIn()
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(ServerReceived(kAgreed));
		ASSERT_TRUE(RunUntil([&] { return OwnSocket() != 0 && PublicHas("Logged in"); }));
		// The user list has come once the users window lists Wren.
		ASSERT_TRUE(RunUntil([&] {
			BListView* list = static_cast<BListView*>(WindowTitled("Users Online", kTitlePrefix)
				->FindView("userlist"));
			return list->CountItems() == 2;
		}));
	}

	uint16 OwnSocket() const
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (!user.simulated)
				return user.socket;
		}
		return 0;
	}

	bool ServerReceived(uint16 type, HotlineServer::Received* out = nullptr)
	{
		return RunUntil([&] { return fServer.WaitReceived(type, 0, out); });
	}

	std::string Public() const { return Text(fChat, "chatview"); }
	bool PublicHas(const std::string& text) const
	{
		return Public().find(text) != std::string::npos;
	}

	void ExpectPublicLine(const std::string& line, rgb_color color)
	{
		ASSERT_TRUE(RunUntil([&] { return PublicHas(line); })) << line << "\nin:\n" << Public();
		BTextView* view = static_cast<BTextView*>(fChat->FindView("chatview"));
		BFont font;
		rgb_color found;
		view->GetFontAndColor((int32)Public().find(line), &font, &found);
		EXPECT_TRUE(SameColor(color, found)) << line;
	}

	// Wren invites us; the invitation window once it shows.
	BWindow* InvitedByWren(uint32* room)
	{
		*room = fServer.Rooms().SimulatedInvite(fWren, OwnSocket());
		EXPECT_NE(*room, 0u);
		return AwaitWindow(kInvitationTitle, kTitlePrefix);
	}

	// Joins Wren's room from the invitation; the room's window once the server listed us.
	BWindow* JoinWrensRoom(uint32* room)
	{
		BWindow* invitation = InvitedByWren(room);
		if (invitation == nullptr)
			return nullptr;
		Click(static_cast<BButton*>(invitation->FindView("join")));
		BWindow* window = AwaitWindow(kRoomTitle, kTitlePrefix);
		EXPECT_TRUE(RunUntil([&] { return fServer.Rooms().MembersOf(*room).size() == 2
			&& Members(window) == 2; }));
		return window;
	}

	int32 Members(BWindow* room) const
	{
		BListView* list = static_cast<BListView*>(room->FindView("roommembers"));
		if (!room->Lock())
			return -1;
		int32 count = list->CountItems();
		room->Unlock();
		return count;
	}

	bool RoomHas(BWindow* room, const std::string& text) const
	{
		return Text(room, "roomchat").find(text) != std::string::npos;
	}

	void Type(BWindow* window, const char* view, const char* text)
	{
		BTextControl* control = static_cast<BTextControl*>(window->FindView(view));
		control->SetText("");
		TypeText(control, text);
		PressEnter(control);
		EXPECT_TRUE(RunUntil([&] { return control->TextLength() == 0
			|| strcmp(view, "roomsubject") == 0; }));
	}

	HotlineServer fServer;
	uint16 fWren = 0;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
};

}	// namespace


// We invite: the room's window opens at once, one 103 goes out, and the server's reply and
// Wren's joining fill the members; Wren's lines go to the room, never to the public chat,
// and ours to the server with the room's 4-byte id.
TEST_P(RoomFlow, InviteFromTheUsersWindowAndTalkApartFromThePublicChat)
{
	BMessage invite(kMsgInviteToRoom);
	invite.AddUInt16("socket", fWren);
	invite.AddString("nick", "Wren");
	fWindow->PostMessage(&invite);
	BWindow* room = AwaitWindow(kRoomTitle, kTitlePrefix);
	ASSERT_NE(nullptr, room);
	EXPECT_STREQ(room->Title(), "Private Chat \xE2\x80\x94 Wren");
	HotlineServer::Received created;
	ASSERT_TRUE(ServerReceived(kCreate, &created));
	EXPECT_EQ(created.transaction.params.size(), 1u);
	ASSERT_TRUE(RunUntil([&] {
		return fServer.Rooms().Rooms().size() == 1 && Members(room) == 1;
	}));
	uint32 id = fServer.Rooms().Rooms()[0];

	ASSERT_TRUE(fServer.Rooms().SimulatedJoin(fWren, id));
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** Wren joined ***\n"); }));
	EXPECT_EQ(Members(room), 2);
	EXPECT_TRUE(RunUntil([&] { return strcmp(room->Title(),
		"Private Chat \xE2\x80\x94 HaikuUser, Wren") == 0; })) << room->Title();

	ASSERT_TRUE(fServer.SimulatedRoomChat(fWren, id, "only for the room"));
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "for everyone"));
	ASSERT_TRUE(RunUntil([&] { return PublicHas("for everyone")
		&& RoomHas(room, "Wren:  only for the room"); }));
	EXPECT_FALSE(PublicHas("only for the room"));
	EXPECT_FALSE(RoomHas(room, "for everyone"));

	Type(room, "roominput", "hello Wren");
	HotlineServer::Received line;
	ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(kChat, 0, &line)
		&& line.transaction.Text(101) == "hello Wren"; }));
	ASSERT_NE(line.transaction.Find(kRoomField), nullptr);
	EXPECT_EQ(line.transaction.Find(kRoomField)->data.size(), 4u);
	EXPECT_EQ(line.transaction.Int(kRoomField), id);
	EXPECT_TRUE(RunUntil([&] { return RoomHas(room, "HaikuUser:  hello Wren"); }));
	EXPECT_FALSE(PublicHas("hello Wren"));
}


// A conversation's "Invite to Private Chat" creates a room with that user, as the users
// window's menu does, and the room says whom it invited.
TEST_P(RoomFlow, ConversationButtonInvitesIntoANewRoom)
{
	BMessage open(kMsgOpenPM);
	open.AddUInt16("socket", fWren);
	open.AddString("nick", "Wren");
	fWindow->PostMessage(&open);
	BWindow* conversation = AwaitWindow("Message \xE2\x80\x94 Wren", kTitlePrefix);
	ASSERT_NE(nullptr, conversation);
	Click(static_cast<BButton*>(conversation->FindView("pminvite")));
	HotlineServer::Received created;
	ASSERT_TRUE(ServerReceived(kCreate, &created));
	EXPECT_EQ(created.transaction.Int(103), fWren);
	BWindow* room = AwaitWindow(kRoomTitle, kTitlePrefix);
	ASSERT_NE(nullptr, room);
	EXPECT_TRUE(RunUntil([&] { return Members(room) == 1; }));
	EXPECT_STREQ(room->Title(), "Private Chat \xE2\x80\x94 Wren");
	// Wren is not a member until accepting: the room tells that the invitation went.
	EXPECT_TRUE(RunUntil([&] { return RoomHas(room, "*** Invited Wren ***\n"); }));
}


// A server that refuses the room says why in the room's window, which then closes without
// leaving anything.
TEST_P(RoomFlow, RefusedRoomSaysWhy)
{
	fServer.Rooms().SetCreateRefused(true);
	BMessage invite(kMsgInviteToRoom);
	invite.AddUInt16("socket", fWren);
	invite.AddString("nick", "Wren");
	fWindow->PostMessage(&invite);
	BWindow* room = AwaitWindow(kRoomTitle, kTitlePrefix);
	ASSERT_NE(nullptr, room);
	const char* reason = GetParam() == ChatRooms::kStyleA
		? "*** Error: Transaction rejected. (Unknown or non-authorised) ***"
		: "*** Error: You are not allowed to request private chat. ***";
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, reason); })) << Text(room, "roomchat");
	EXPECT_FALSE(PublicHas("Error"));
	BTextControl* input = static_cast<BTextControl*>(room->FindView("roominput"));
	EXPECT_FALSE(input->IsEnabled());
	CloseBox(room);
	ASSERT_TRUE(RunUntil([] { return CountWindowsTitled(kRoomTitle, kTitlePrefix) == 0; }));
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "barrier"));
	ASSERT_TRUE(RunUntil([&] { return PublicHas("barrier"); }));
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		EXPECT_NE(received.transaction.type, kLeave);
}


// Wren invites us: the invitation asks for attention without taking the focus; Join enters
// the room, with the members the server lists.
TEST_P(RoomFlow, InvitationIsJoinedAndTheSubjectGoesBothWays)
{
	fChat->Activate();
	ASSERT_TRUE(RunUntil([&] { return fChat->IsActive(); }));
	uint32 id = 0;
	BWindow* invitation = InvitedByWren(&id);
	ASSERT_NE(nullptr, invitation);
	EXPECT_EQ(static_cast<BStringView*>(invitation->FindView("invitation"))->Text(),
		BString("Wren invites you to a private chat."));
	ProcessEvents();
	EXPECT_TRUE(fChat->IsActive());
	EXPECT_FALSE(invitation->IsActive());

	Click(static_cast<BButton*>(invitation->FindView("join")));
	HotlineServer::Received join;
	ASSERT_TRUE(ServerReceived(kJoin, &join));
	EXPECT_EQ(join.transaction.Find(kRoomField)->data.size(), 4u);
	EXPECT_EQ(join.transaction.Int(kRoomField), id);
	BWindow* room = AwaitWindow(kRoomTitle, kTitlePrefix);
	ASSERT_NE(nullptr, room);
	ASSERT_TRUE(RunUntil([&] { return Members(room) == 2; }));
	EXPECT_EQ(CountWindowsTitled(kInvitationTitle, kTitlePrefix), 0);

	Type(room, "roomsubject", "Plans");
	HotlineServer::Received subject;
	ASSERT_TRUE(ServerReceived(kSubject, &subject));
	EXPECT_EQ(subject.transaction.Int(kRoomField), id);
	EXPECT_EQ(subject.transaction.Text(115), "Plans");
	EXPECT_TRUE(RunUntil([&] {
		return strcmp(room->Title(), "Private Chat \xE2\x80\x94 Plans") == 0; }));

	ASSERT_TRUE(fServer.Rooms().SimulatedSubject(fWren, id, "Other plans"));
	EXPECT_TRUE(RunUntil([&] {
		return strcmp(room->Title(), "Private Chat \xE2\x80\x94 Other plans") == 0; }));
	EXPECT_TRUE(RoomHas(room, "*** Subject: Other plans ***"));
}


// Members come and go with their lines; closing the window leaves the room.
TEST_P(RoomFlow, MembersComeAndGoAndClosingLeaves)
{
	uint32 id = 0;
	BWindow* room = JoinWrensRoom(&id);
	ASSERT_NE(nullptr, room);
	uint16 moss = fServer.AddSimulatedUser("Moss", 140);
	ASSERT_TRUE(RunUntil([&] { return PublicHas("*** Moss joined ***"); }));
	// As the Invite… menu sends it: Moss is online, and is invited into this room.
	BMessage invite(kMsgRoomInviteUser);
	invite.AddInt32("key", static_cast<RoomWindow*>(room)->Key());
	invite.AddUInt16("socket", moss);
	fWindow->PostMessage(&invite);
	HotlineServer::Received invited;
	ASSERT_TRUE(ServerReceived(kInvite, &invited));
	EXPECT_EQ(invited.transaction.Int(kRoomField), id);
	EXPECT_EQ(invited.transaction.Find(kRoomField)->data.size(), 4u);
	EXPECT_EQ(invited.transaction.Int(103), moss);
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** Invited Moss ***"); }));

	ASSERT_TRUE(fServer.Rooms().SimulatedJoin(moss, id));
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** Moss joined ***\n"); }));
	EXPECT_EQ(Members(room), 3);
	ASSERT_TRUE(fServer.Rooms().SimulatedLeave(moss, id));
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** Moss left ***\n"); }));
	EXPECT_EQ(Members(room), 2);

	// One who has left the server is not invited: one server drops the connection for it.
	ASSERT_TRUE(fServer.RemoveSimulatedUser(moss));
	ASSERT_TRUE(RunUntil([&] { return PublicHas("*** Moss left ***"); }));
	fWindow->PostMessage(&invite);
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** That user is no longer online ***"); }));
	int32 invitations = 0;
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		invitations += received.transaction.type == kInvite ? 1 : 0;
	EXPECT_EQ(invitations, 1);

	CloseBox(room);
	HotlineServer::Received leave;
	ASSERT_TRUE(ServerReceived(kLeave, &leave));
	EXPECT_EQ(leave.transaction.Int(kRoomField), id);
	EXPECT_TRUE(RunUntil([&] { return fServer.Rooms().MembersOf(id).size() == 1; }));
	EXPECT_EQ(CountWindowsTitled(kRoomTitle, kTitlePrefix), 0);
}


// Declining sends 114 for the room; an invitation whose inviter has left goes unanswered,
// since the room may have gone with them.
TEST_P(RoomFlow, DeclineAndAnInvitationThatWentWithItsInviter)
{
	uint32 id = 0;
	BWindow* invitation = InvitedByWren(&id);
	ASSERT_NE(nullptr, invitation);
	Click(static_cast<BButton*>(invitation->FindView("decline")));
	HotlineServer::Received decline;
	ASSERT_TRUE(ServerReceived(kDecline, &decline));
	EXPECT_EQ(decline.transaction.Int(kRoomField), id);
	EXPECT_TRUE(RunUntil([] { return CountWindowsTitled(kInvitationTitle, kTitlePrefix) == 0; }));

	uint16 moss = fServer.AddSimulatedUser("Moss", 140);
	ASSERT_TRUE(RunUntil([&] { return PublicHas("*** Moss joined ***"); }));
	ASSERT_NE(fServer.Rooms().SimulatedInvite(moss, OwnSocket()), 0u);
	ASSERT_NE(nullptr, AwaitWindow(kInvitationTitle, kTitlePrefix));
	ASSERT_TRUE(fServer.RemoveSimulatedUser(moss));
	EXPECT_TRUE(RunUntil([] { return CountWindowsTitled(kInvitationTitle, kTitlePrefix) == 0; }));
	ASSERT_TRUE(RunUntil([&] { return PublicHas("*** Moss left ***"); }));

	// Inviting a user who has gone sends nothing.
	BMessage invite(kMsgInviteToRoom);
	invite.AddUInt16("socket", moss);
	invite.AddString("nick", "Moss");
	fWindow->PostMessage(&invite);
	ASSERT_TRUE(RunUntil([&] { return PublicHas("*** Moss is no longer online ***"); }));
	int32 creates = 0;
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		creates += received.transaction.type == kCreate ? 1 : 0;
	EXPECT_EQ(creates, 0);
	EXPECT_EQ(CountWindowsTitled(kRoomTitle, kTitlePrefix), 0);
}


// A thousand invitations open a few windows and leave the rest as lines; the program goes on
// answering, and each room is answered once at most.
TEST_P(RoomFlow, FloodOfInvitationsOpensAFewWindows)
{
	const int kInvitations = 1000;
	for (int i = 0; i < kInvitations; i++)
		ASSERT_NE(fServer.Rooms().SimulatedInvite(fWren, OwnSocket()), 0u);
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "after the flood"));
	ASSERT_TRUE(RunUntil([&] { return PublicHas("after the flood"); }, 20000));
	EXPECT_EQ(CountWindowsTitled(kInvitationTitle, kTitlePrefix),
		RoomBook::kMaxOpenInvitations);
	size_t lines = 0;
	std::string transcript = Public();
	for (size_t at = transcript.find("invites you to a private chat"); at != std::string::npos;
			at = transcript.find("invites you to a private chat", at + 1))
		lines++;
	EXPECT_EQ(lines, (size_t)(kInvitations - RoomBook::kMaxOpenInvitations));

	// The windows still answer: one is declined, and the others stay.
	BWindow* invitation = WindowTitled(kInvitationTitle, kTitlePrefix);
	ASSERT_NE(nullptr, invitation);
	Click(static_cast<BButton*>(invitation->FindView("decline")));
	ASSERT_TRUE(ServerReceived(kDecline));
	EXPECT_TRUE(RunUntil([] {
		return CountWindowsTitled(kInvitationTitle, kTitlePrefix)
			== RoomBook::kMaxOpenInvitations - 1; }));
}


// Arrivals, departures and new names in the server-event colour, none for the list at login;
// "/me waves" goes as an action and comes back in the server's form.
TEST_P(RoomFlow, PublicChatTellsWhoCameAndWentAndSendsActions)
{
	EXPECT_FALSE(PublicHas("*** Wren joined ***"));
	EXPECT_FALSE(PublicHas("*** HaikuUser joined ***"));
	uint16 moss = fServer.AddSimulatedUser("Moss", 140);
	ExpectPublicLine("*** Moss joined ***\n", kDarkGreen);
	BMessage options(kMsgOptionsSave);
	options.AddString("nick", "Quill");
	fWindow->PostMessage(&options);
	ExpectPublicLine("*** HaikuUser is now known as Quill ***\n", kDarkGreen);
	ASSERT_TRUE(fServer.RemoveSimulatedUser(moss));
	ExpectPublicLine("*** Moss left ***\n", kDarkGreen);

	Type(fChat, "chatinput", "/me waves");
	HotlineServer::Received action;
	ASSERT_TRUE(ServerReceived(kChat, &action));
	EXPECT_EQ(action.transaction.Int(109), 1u);
	EXPECT_EQ(action.transaction.Text(101), "waves");
	EXPECT_FALSE(action.transaction.Has(kRoomField));
	const char* shown = GetParam() == ChatRooms::kStyleA ? "\n *** Quill waves\n"
		: "\n*** Quill waves\n";
	EXPECT_TRUE(RunUntil([&] { return PublicHas(shown); })) << Public();
}


// Up and Down bring back what was typed before in this run, in the public chat and in a
// room, and Down past the newest gives back what was being typed.
TEST_P(RoomFlow, UpAndDownRecallTypedLines)
{
	uint32 id = 0;
	BWindow* room = JoinWrensRoom(&id);
	ASSERT_NE(nullptr, room);
	for (BWindow* window : {fChat, room}) {
		const char* name = window == fChat ? "chatinput" : "roominput";
		SCOPED_TRACE(name);
		BTextControl* input = static_cast<BTextControl*>(window->FindView(name));
		Type(window, name, "first");
		Type(window, name, "/me second");
		TypeText(input, "draft");
		auto press = [&](int key, const char* expected) {
			PressKey(input, key);
			EXPECT_TRUE(RunUntil([&] { return strcmp(input->Text(), expected) == 0; }))
				<< input->Text() << " for " << expected;
		};
		press(Qt::Key_Up, "/me second");
		press(Qt::Key_Up, "first");
		press(Qt::Key_Up, "first");
		press(Qt::Key_Down, "/me second");
		press(Qt::Key_Down, "draft");
	}
	EXPECT_TRUE(RunUntil([&] { return RoomHas(room, "*** HaikuUser second"); }));
}


// When the connection goes, the rooms go with it: their windows say so and take no more
// lines; a new connection closes them.
TEST_P(RoomFlow, RoomsGoWithTheirConnection)
{
	uint32 id = 0;
	BWindow* room = JoinWrensRoom(&id);
	ASSERT_NE(nullptr, room);
	ASSERT_TRUE(fServer.DropClient(OwnSocket()));
	ASSERT_TRUE(RunUntil([&] { return RoomHas(room, "*** Connection lost ***"); }));
	BTextControl* input = static_cast<BTextControl*>(room->FindView("roominput"));
	EXPECT_TRUE(RunUntil([&] { return !input->IsEnabled(); }));
	fWindow->PostMessage(kMsgToolDisconnect);
	EXPECT_TRUE(RunUntil([] { return CountWindowsTitled(kRoomTitle, kTitlePrefix) == 0; }));
}


INSTANTIATE_TEST_SUITE_P(BothServers, RoomFlow,
	testing::Values(ChatRooms::kStyleA, ChatRooms::kStyleB),
	[](const testing::TestParamInfo<ChatRooms::Style>& info) {
		return info.param == ChatRooms::kStyleA ? std::string("ServerA") : "ServerB";
	});
