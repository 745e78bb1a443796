/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Private chat rooms as the server tells of them: an invitation (113), a member who joined
 * (117) or left (118), a new subject (119), and the replies that create a room (112) and
 * join one (115). Each reader takes a transaction's parameters and fills the notification to
 * post; it returns false, and the transaction is dropped, when a field that matters is
 * missing or has a length it cannot have.
 *
 * Room ids are 4-byte numbers on one server and small counters on another: both widths are
 * read, and 0, the public chat, never names a room.
 */
#ifndef ROOM_EVENTS_H
#define ROOM_EVENTS_H

#include <cstddef>

#include <SupportDefs.h>

class BMessage;
class TextEncoding;


// What a client posts about rooms; the fields of each are listed beside it. Members are
// listed as the user list lists users: one "socket", "icon", "color" and "nick" each.
enum RoomNotification : uint32 {
	kHLChatInvitation = 'HLci',		// "room" uint32, "socket" uint16, "nick"
	kHLChatMemberJoined = 'HLcj',	// "room", "socket", "icon", "color", "nick"
	kHLChatMemberLeft = 'HLcl',		// "room", "socket"
	kHLChatSubject = 'HLcs',		// "room", "subject"
	kHLChatCreated = 'HLcc',		// "room", and ourselves: "socket", "icon", "color", "nick"
	kHLChatJoined = 'HLcm'			// "room", "subject", the members
};


class RoomEvents {
public:
	// A room's members are listed up to this many; a reply that lists more is cut.
	static constexpr int32 kMaxMembers = 500;
	static constexpr size_t kMaxSubjectLength = 255;

	static bool ReadInvitation(TextEncoding& encoding, const uint8* payload, size_t length,
		BMessage* out);
	static bool ReadMemberJoined(TextEncoding& encoding, const uint8* payload, size_t length,
		BMessage* out);
	static bool ReadMemberLeft(const uint8* payload, size_t length, BMessage* out);
	static bool ReadSubject(TextEncoding& encoding, const uint8* payload, size_t length,
		BMessage* out);
	static bool ReadCreated(TextEncoding& encoding, const uint8* payload, size_t length,
		BMessage* out);
	// The reply names no room: room is the one the join asked for.
	static bool ReadJoined(TextEncoding& encoding, uint32 room, const uint8* payload,
		size_t length, BMessage* out);

	// A room id of 2 or 4 bytes; false for any other length.
	static bool ReadRoom(const uint8* data, uint16 length, uint32* room);
};


#endif	// ROOM_EVENTS_H
