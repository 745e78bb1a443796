/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ROOMS_CONTROLLER_H
#define ROOMS_CONTROLLER_H

#include <map>
#include <vector>

#include <Messenger.h>
#include <String.h>

#include "AccessPrivileges.h"
#include "OnlineUsers.h"
#include "RoomBook.h"
#include "WindowMessages.h"
#include "WindowPlacement.h"

class BMessage;
class BWindow;
class HotlineSession;
class Transcript;

// The main window's share for private chat rooms and for what the public chat says of the
// users online: it opens the room and invitation windows, keeps the book of rooms and
// invitations, and sends a request only when the server cannot take it amiss (a room we are
// in, an invitation still open, a user who is online). Called on the main window's thread.
class RoomsController {
public:
	RoomsController(const Transcript& transcript, BWindow* mainWindow,
		const char* assetsPath);

	// The connection's session, from its Connect() on.
	void SetSession(HotlineSession* session);
	void SetPrivileges(const AccessPrivileges& privileges);
	// True when the message was one of the rooms'.
	bool MessageReceived(BMessage* message);
	// True when a refused request was one of the rooms'.
	bool RequestRefused(BMessage* message);
	// A chat line: true when it belongs to a room, which then shows it, or to none we know.
	bool RoomLine(BMessage* message);
	// A line typed into the public chat; "/me waves" goes as an action.
	void SendPublicChat(const char* text);

	// Users as the list and the server's changes tell of them.
	void UserListed(BMessage* message);
	void UserChanged(BMessage* message);
	void UserLeft(BMessage* message);

	// The connection ended: the rooms went with it; their windows stay to be read.
	void ConnectionLost();
	// The user disconnected or connects anew: every room and invitation window closes.
	void CloseAll();

private:
	struct OpenRoom {
		// 0 until the server names the room.
		uint32 room = 0;
		// The create or join waiting for its reply, 0 once answered.
		uint32 request = 0;
		BMessenger window;
		// The window went before the server confirmed the room: it is left once it does.
		bool closed = false;
		// Whom a room we create is for; its window says so once the server has made it.
		BString invited;
	};

	void _Invite(BMessage* message);
	void _Invitation(BMessage* message);
	void _Join(BMessage* message);
	void _Decline(BMessage* message);
	void _Confirmed(BMessage* message);
	void _ToRoom(BMessage* message, uint32 what);
	void _Say(BMessage* message);
	void _SetSubject(BMessage* message);
	void _InviteChoices(BMessage* message);
	void _InviteUser(BMessage* message);
	void _RoomClosed(BMessage* message);
	int32 _OpenRoomWindow(const char* name, uint32 room, uint32 request);
	void _OpenInvitation(uint32 room, const char* nick);
	void _Notice(const OpenRoom& room, const char* text) const;
	void _Send(const char* text, uint32 room);
	OpenRoom* _FindByKey(int32 key);
	OpenRoom* _FindByRoom(uint32 room);
	OpenRoom* _FindByRequest(uint32 request, int32* key = nullptr);

	const Transcript& fTranscript;
	BWindow* fMainWindow;
	BString fAssetsPath;
	HotlineSession* fSession;
	AccessPrivileges fPrivileges;
	RoomBook fBook;
	OnlineUsers fUsers;
	std::map<int32, OpenRoom> fRooms;
	int32 fNextKey;
	std::map<uint32, BMessenger> fInvitations;
	WindowPlacement fRoomPlacement;
	WindowPlacement fInvitationPlacement;
};

#endif // ROOMS_CONTROLLER_H
