/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The fields of the requests about private chat rooms, added to a writer whose header the
 * sender then finishes: create a room and invite (112), invite into a room (113), decline
 * (114), join (115), leave (116), set the subject (120), and a chat line (105) to a room or
 * the public chat, said or acted ("/me").
 *
 * The room id always goes out in 4 bytes, the width one server reads it at, and a user
 * number in 2. One user per invitation: a server makes one room per 103 it is given. Room 0
 * is the public chat: a request that would name it where a room is meant is not built, since
 * one server drops the connection of a client that sets the public chat's subject.
 */
#ifndef ROOM_REQUESTS_H
#define ROOM_REQUESTS_H

#include <SupportDefs.h>

class TransactionWriter;


class RoomRequests {
public:
	// Each is false, and nothing is added, for a request not to be sent.
	static bool AddCreate(TransactionWriter* writer, uint16 socket);
	static bool AddInvite(TransactionWriter* writer, uint32 room, uint16 socket);
	// Decline, join and leave name the room alone.
	static bool AddRoom(TransactionWriter* writer, uint32 room);
	// The subject in the server's encoding.
	static bool AddSubject(TransactionWriter* writer, uint32 room, const char* subject,
		uint16 length);
	// The fields a chat line carries before its text: the room (none for the public chat)
	// and, for an action, the emote option.
	static void AddChatOptions(TransactionWriter* writer, uint32 room, bool emote);
};


#endif	// ROOM_REQUESTS_H
