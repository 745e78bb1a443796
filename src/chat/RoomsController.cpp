/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomsController.h"

#include <cstring>

#include <Message.h>
#include <Window.h>

#include "HotlineProtocol.h"
#include "HotlineSession.h"
#include "InvitationWindow.h"
#include "RoomEvents.h"
#include "RoomWindow.h"
#include "ServerName.h"
#include "Transcript.h"

namespace {

const char* const kActionPrefix = "/me ";
// The invite menu lists this many users at most.
const int32 kMaxInviteChoices = 200;


// "/me waves": the action's text, or null for a line said.
const char*
ActionText(const char* text)
{
	size_t prefix = strlen(kActionPrefix);
	if (strncmp(text, kActionPrefix, prefix) != 0 || text[prefix] == '\0')
		return nullptr;
	return text + prefix;
}

}	// namespace


RoomsController::RoomsController(const Transcript& transcript, BWindow* mainWindow,
	const char* assetsPath)
	:
	fTranscript(transcript),
	fMainWindow(mainWindow),
	fAssetsPath(assetsPath),
	fSession(nullptr),
	fNextKey(1),
	fRoomPlacement(BRect(180, 160, 700, 520)),
	fInvitationPlacement(BRect(260, 220, 620, 330))
{
}


void
RoomsController::SetSession(HotlineSession* session)
{
	fSession = session;
}


void
RoomsController::SetPrivileges(const AccessPrivileges& privileges)
{
	fPrivileges = privileges;
	BMessage message(AccessPrivileges::kMsgPrivilegesChanged);
	fPrivileges.AddTo(&message);
	for (const auto& [key, room] : fRooms)
		room.window.SendMessage(&message);
}


bool
RoomsController::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgInviteToRoom:
			_Invite(message);
			return true;
		case kHLChatInvitation:
			_Invitation(message);
			return true;
		case kMsgJoinRoom:
			_Join(message);
			return true;
		case kMsgDeclineRoom:
			_Decline(message);
			return true;
		case kHLChatCreated:
		case kHLChatJoined:
			_Confirmed(message);
			return true;
		case kHLChatMemberJoined:
			_ToRoom(message, kMsgRoomMemberJoined);
			return true;
		case kHLChatMemberLeft:
			_ToRoom(message, kMsgRoomMemberLeft);
			return true;
		case kHLChatSubject:
			_ToRoom(message, kMsgRoomSubject);
			return true;
		case kMsgRoomSay:
			_Say(message);
			return true;
		case kMsgRoomSetSubject:
			_SetSubject(message);
			return true;
		case kMsgRoomInviteMenu:
			_InviteChoices(message);
			return true;
		case kMsgRoomInviteUser:
			_InviteUser(message);
			return true;
		case kMsgRoomClosed:
			_RoomClosed(message);
			return true;
		default:
			return false;
	}
}


// A refused create or join: the room's window says why, and the room is not ours.
bool
RoomsController::RequestRefused(BMessage* message)
{
	OpenRoom* room = _FindByRequest((uint32)message->GetInt32("request", 0));
	if (room == nullptr)
		return false;
	room->request = 0;
	BString text;
	text.SetToFormat("Error: %s", message->GetString("error", "refused"));
	_Notice(*room, text.String());
	return true;
}


// A line of a room we are not in is nobody's: it never goes to the public chat.
bool
RoomsController::RoomLine(BMessage* message)
{
	uint32 chatRef = message->GetUInt32("chatRef", 0);
	if (chatRef == 0)
		return false;
	OpenRoom* room = _FindByRoom(chatRef);
	if (room != nullptr && fBook.IsIn(chatRef)) {
		BMessage line(kMsgRoomLine);
		line.AddString("text", message->GetString("text", ""));
		room->window.SendMessage(&line);
	}
	return true;
}


void
RoomsController::SendPublicChat(const char* text)
{
	_Send(text, 0);
}


// #pragma mark - users online


void
RoomsController::UserListed(BMessage* message)
{
	fUsers.Listed(message->GetUInt16("socket", 0), message->GetString("nick", ""));
}


void
RoomsController::UserChanged(BMessage* message)
{
	BString old;
	const char* nick = message->GetString("nick", "");
	BString line;
	OnlineUsers::Change change = fUsers.Changed(message->GetUInt16("socket", 0), nick, &old);
	// The server's echo of the nickname we logged in with is no news to the user.
	if (message->GetBool("loginEcho", false))
		return;
	switch (change) {
		case OnlineUsers::kArrived:
			line.SetToFormat("*** %s joined ***\n", ServerName::Shown(nick).String());
			break;
		case OnlineUsers::kRenamed:
			line.SetToFormat("*** %s is now known as %s ***\n",
				ServerName::Shown(old.String()).String(), ServerName::Shown(nick).String());
			break;
		case OnlineUsers::kNoNews:
			return;
	}
	fTranscript.Append(line.String(), Transcript::kDarkGreen, true);
}


// The invitations the user made go with them: the room may be gone too, and one server drops
// the connection of a client that declines or joins a room it no longer knows.
void
RoomsController::UserLeft(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	BString nick;
	if (fUsers.Left(socket, &nick)) {
		BString line;
		line.SetToFormat("*** %s left ***\n", ServerName::Shown(nick.String()).String());
		fTranscript.Append(line.String(), Transcript::kDarkGreen, true);
	}
	for (uint32 room : fBook.InviterLeft(socket)) {
		auto found = fInvitations.find(room);
		if (found == fInvitations.end())
			continue;
		found->second.SendMessage(kMsgWithdrawInvitation);
		fInvitations.erase(found);
	}
}


void
RoomsController::ConnectionLost()
{
	fSession = nullptr;
	for (auto& [key, room] : fRooms) {
		room.window.SendMessage(kMsgRoomEnded);
		room.room = 0;
		room.request = 0;
	}
	for (auto& [room, window] : fInvitations)
		window.SendMessage(kMsgWithdrawInvitation);
	fInvitations.clear();
	fBook.Clear();
	fUsers.Clear();
}


void
RoomsController::CloseAll()
{
	ConnectionLost();
	std::map<int32, OpenRoom> rooms;
	rooms.swap(fRooms);
	for (auto& [key, room] : rooms)
		room.window.SendMessage(B_QUIT_REQUESTED);
}


// #pragma mark - invitations


// The room's window opens at once; the server names the room in its reply.
void
RoomsController::_Invite(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	const char* nick = message->GetString("nick", "");
	if (fSession == nullptr)
		return;
	if (!fUsers.IsOnline(socket)) {
		BString line;
		line.SetToFormat("*** %s is no longer online ***\n", nick);
		fTranscript.Append(line.String(), Transcript::kRed);
		return;
	}
	uint32 request = fSession->CreateChat(socket);
	if (request != 0)
		fRooms[_OpenRoomWindow(nick, 0, request)].invited = nick;
}


void
RoomsController::_Invitation(BMessage* message)
{
	uint32 room = message->GetUInt32("room", 0);
	const char* nick = message->GetString("nick", "");
	// A room being joined already is not asked about again.
	if (_FindByRoom(room) != nullptr)
		return;
	switch (fBook.Invited(room, message->GetUInt16("socket", 0))) {
		case RoomBook::kOpenWindow:
			_OpenInvitation(room, nick);
			break;
		case RoomBook::kShowLine:
		{
			BString line;
			line.SetToFormat("*** %s invites you to a private chat (too many invitations are "
				"open to show it) ***\n", nick);
			fTranscript.Append(line.String(), Transcript::kDarkGreen, true);
			break;
		}
		case RoomBook::kIgnore:
			break;
	}
}


// Shown without taking the focus from where the user types; it asks for attention instead.
void
RoomsController::_OpenInvitation(uint32 room, const char* nick)
{
	InvitationWindow* window = new InvitationWindow(
		WindowPlacement::Below(fInvitationPlacement.Next(), fMainWindow), fMainWindow, room,
		nick);
	BMessenger messenger(window);
	fInvitations[room] = messenger;
	uint32 flags = window->Flags();
	window->SetFlags(flags | B_AVOID_FOCUS);
	window->Show();
	if (messenger.LockTarget()) {
		window->SetFlags(flags);
		window->RequestAttention();
		window->Unlock();
	}
}


// Only an invitation still open is answered: the room was there when it came.
void
RoomsController::_Join(BMessage* message)
{
	uint32 room = message->GetUInt32("room", 0);
	fInvitations.erase(room);
	if (!fBook.Answer(room) || fSession == nullptr)
		return;
	uint32 request = fSession->JoinChat(room);
	if (request != 0)
		_OpenRoomWindow(message->GetString("nick", ""), room, request);
}


void
RoomsController::_Decline(BMessage* message)
{
	uint32 room = message->GetUInt32("room", 0);
	fInvitations.erase(room);
	if (fBook.Answer(room) && fSession != nullptr)
		fSession->DeclineChat(room);
}


// #pragma mark - rooms


// The server has put us in the room: created, or joined. A room whose window has gone
// meanwhile is left at once.
void
RoomsController::_Confirmed(BMessage* message)
{
	int32 key = 0;
	OpenRoom* open = _FindByRequest((uint32)message->GetInt32("request", 0), &key);
	uint32 room = message->GetUInt32("room", 0);
	if (open == nullptr || room == 0)
		return;
	open->request = 0;
	open->room = room;
	fBook.Entered(room);
	if (open->closed) {
		if (fBook.Left(room) && fSession != nullptr)
			fSession->LeaveChat(room);
		fRooms.erase(key);
		return;
	}
	BMessage entered(*message);
	entered.what = kMsgRoomEntered;
	if (message->what == kHLChatCreated)
		entered.AddString("subject", "");
	open->window.SendMessage(&entered);
	if (open->invited.IsEmpty())
		return;
	BString text;
	text.SetToFormat("Invited %s", open->invited.String());
	_Notice(*open, text.String());
}


void
RoomsController::_ToRoom(BMessage* message, uint32 what)
{
	uint32 room = message->GetUInt32("room", 0);
	OpenRoom* open = _FindByRoom(room);
	if (open == nullptr || !fBook.IsIn(room))
		return;
	BMessage forwarded(*message);
	forwarded.what = what;
	open->window.SendMessage(&forwarded);
}


void
RoomsController::_Say(BMessage* message)
{
	OpenRoom* open = _FindByKey(message->GetInt32("key", 0));
	if (open != nullptr && fBook.IsIn(open->room))
		_Send(message->GetString("text", ""), open->room);
}


void
RoomsController::_Send(const char* text, uint32 room)
{
	if (fSession == nullptr || text[0] == '\0')
		return;
	const char* action = ActionText(text);
	fSession->SendChat(action != nullptr ? action : text, room, action != nullptr);
}


// Never for room 0: one server drops the connection of a client that sets the public chat's
// subject, and a room is only ever known here by the id the server gave it.
void
RoomsController::_SetSubject(BMessage* message)
{
	OpenRoom* open = _FindByKey(message->GetInt32("key", 0));
	if (open != nullptr && open->room != 0 && fBook.IsIn(open->room) && fSession != nullptr)
		fSession->SetChatSubject(open->room, message->GetString("subject", ""));
}


void
RoomsController::_InviteChoices(BMessage* message)
{
	OpenRoom* open = _FindByKey(message->GetInt32("key", 0));
	if (open == nullptr)
		return;
	BMessage choices(kMsgRoomInviteChoices);
	int32 count = 0;
	for (const auto& [socket, nick] : fUsers.Users()) {
		if (count++ == kMaxInviteChoices)
			break;
		choices.AddUInt16("socket", socket);
		choices.AddString("nick", nick);
	}
	open->window.SendMessage(&choices);
}


// From the users online as they are now: one server drops the connection of a client that
// invites a user who has gone.
void
RoomsController::_InviteUser(BMessage* message)
{
	OpenRoom* open = _FindByKey(message->GetInt32("key", 0));
	uint16 socket = message->GetUInt16("socket", 0);
	if (open == nullptr || !fBook.IsIn(open->room) || fSession == nullptr)
		return;
	BString text;
	if (!fUsers.IsOnline(socket)) {
		_Notice(*open, "That user is no longer online");
		return;
	}
	if (fSession->InviteToChat(open->room, socket) == 0)
		return;
	text.SetToFormat("Invited %s", fUsers.Nick(socket).String());
	_Notice(*open, text.String());
}


// Closing the window leaves the room; one still being created or joined is left once the
// server has confirmed it.
void
RoomsController::_RoomClosed(BMessage* message)
{
	int32 key = message->GetInt32("key", 0);
	OpenRoom* open = _FindByKey(key);
	if (open == nullptr)
		return;
	if (open->request != 0) {
		open->closed = true;
		return;
	}
	if (fBook.Left(open->room) && fSession != nullptr)
		fSession->LeaveChat(open->room);
	fRooms.erase(key);
}


int32
RoomsController::_OpenRoomWindow(const char* name, uint32 room, uint32 request)
{
	int32 key = fNextKey++;
	RoomWindow* window = new RoomWindow(
		WindowPlacement::Below(fRoomPlacement.Next(), fMainWindow), fMainWindow, key, name,
		fAssetsPath.String());
	OpenRoom& open = fRooms[key];
	open.room = room;
	open.request = request;
	open.window = BMessenger(window);
	window->Show();
	BMessage privileges(AccessPrivileges::kMsgPrivilegesChanged);
	fPrivileges.AddTo(&privileges);
	open.window.SendMessage(&privileges);
	return key;
}


void
RoomsController::_Notice(const OpenRoom& room, const char* text) const
{
	BMessage notice(kMsgRoomNotice);
	notice.AddString("text", text);
	room.window.SendMessage(&notice);
}


RoomsController::OpenRoom*
RoomsController::_FindByKey(int32 key)
{
	auto found = fRooms.find(key);
	return found != fRooms.end() ? &found->second : nullptr;
}


RoomsController::OpenRoom*
RoomsController::_FindByRoom(uint32 room)
{
	for (auto& [key, open] : fRooms) {
		if (room != 0 && open.room == room && !open.closed)
			return &open;
	}
	return nullptr;
}


RoomsController::OpenRoom*
RoomsController::_FindByRequest(uint32 request, int32* key)
{
	for (auto& [openKey, open] : fRooms) {
		if (request == 0 || open.request != request)
			continue;
		if (key != nullptr)
			*key = openKey;
		return &open;
	}
	return nullptr;
}
