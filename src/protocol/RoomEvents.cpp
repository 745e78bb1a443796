/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomEvents.h"

#include <algorithm>

#include <Message.h>
#include <String.h>

#include "HotlineProtocol.h"
#include "TextEncoding.h"


namespace {

// Reads the payloads of private chat notices and replies into messages. Each reader lets
// HotlineIterateParams() hand it the fields in whatever order they come, gathers them in locals
// that start at 0 or empty, and checks afterwards that the needed ones have arrived. A number of
// an odd length leaves its local at 0, so it is treated like a field that never came. ReadJoined()
// differs: it takes the room from its caller and adds members to the message during the walk.
const size_t kMaxNickLength = 63;


// A user's number, icon or colour: 2 bytes, or 4 of which the low two count.
bool
ReadNumber16(const uint8* data, uint16 length, uint16* value)
{
	// Of 4 bytes the last two are read, so 00 00 01 02 gives the same as 01 02. Any other length
	// leaves *value as it was.
	if (length == 2)
		*value = HotlineRead16(data);
	else if (length == 4)
		*value = HotlineRead16(data + 2);
	else
		return false;
	return true;
}


// A member as 117 and the reply to 112 describe one, in fields of their own.
struct Member {
	// For room and socket, 0 stands for "not received", and Fill() refuses it.
	uint32 room = 0;
	uint16 socket = 0;
	uint16 icon = 0;
	uint16 color = 0;
	BString nick;

	// Called once for each field. The results of ReadRoom() and ReadNumber16() are dropped, as a
	// failed read leaves the member's value alone and Fill() judges the outcome. A field that
	// comes twice overwrites the first.
	void
	Read(TextEncoding& encoding, uint16 type, const uint8* data, uint16 length)
	{
		if (type == kFieldChatRef)
			RoomEvents::ReadRoom(data, length, &room);
		else if (type == kFieldSocket)
			ReadNumber16(data, length, &socket);
		else if (type == kFieldIcon)
			ReadNumber16(data, length, &icon);
		else if (type == kFieldColor)
			ReadNumber16(data, length, &color);
		else if (type == kFieldNick)
			nick = encoding.Decode(data, length, kMaxNickLength);
	}

	// Tests before it adds, so a refused member leaves no fields behind. Icon, colour and nick may
	// be absent and then go out as 0, 0 and an empty string.
	bool
	Fill(BMessage* out) const
	{
		if (room == 0 || socket == 0)
			return false;
		out->AddUInt32("room", room);
		out->AddUInt16("socket", socket);
		out->AddUInt16("icon", icon);
		out->AddUInt16("color", color);
		out->AddString("nick", nick);
		return true;
	}
};


bool
ReadMember(TextEncoding& encoding, const uint8* payload, size_t length, uint32 what,
	BMessage* out)
{
	Member member;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		member.Read(encoding, type, data, len);
		return true;
	});
	// Done before Fill() has judged the member, so on false the message has lost its old content
	// and carries the new what. ReadInvitation(), ReadMemberLeft() and ReadSubject() leave it
	// untouched on false.
	out->MakeEmpty();
	out->what = what;
	return member.Fill(out);
}


// One 300 entry: socket, icon, colour, the name's length, the name; the name is cut to the
// bytes the field really holds.
bool
AddUserEntry(TextEncoding& encoding, const uint8* data, uint16 length, BMessage* out)
{
	// Comes before the reads at fixed places, and keeps the subtraction below from going under
	// zero.
	if (length < kUserEntryHeaderSize)
		return false;
	uint16 socket = HotlineRead16(data);
	// Refused before the first field is added: "socket", "icon", "color" and "nick" are parallel
	// lists in the message, and an entry added in part would shift those after it.
	if (socket == 0)
		return false;
	// A stated length of 40 with 12 bytes after the header gives min(40, 12) = 12.
	size_t nameLength = std::min<size_t>(HotlineRead16(data + 6),
		length - kUserEntryHeaderSize);
	out->AddUInt16("socket", socket);
	out->AddUInt16("icon", HotlineRead16(data + 2));
	out->AddUInt16("color", HotlineRead16(data + 4));
	out->AddString("nick", encoding.Decode(data + kUserEntryHeaderSize, nameLength,
		kMaxNickLength));
	return true;
}

}	// namespace


bool
RoomEvents::ReadRoom(const uint8* data, uint16 length, uint32* room)
{
	// A room number comes in 4 or 2 bytes. Any other length leaves *room alone, which the readers
	// here rely on: they start it at 0 and test that instead of the result.
	if (length == 4)
		*room = HotlineRead32(data);
	else if (length == 2)
		*room = HotlineRead16(data);
	else
		return false;
	return true;
}


bool
RoomEvents::ReadInvitation(TextEncoding& encoding, const uint8* payload, size_t length,
	BMessage* out)
{
	uint32 room = 0;
	uint16 socket = 0;
	BString nick;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldChatRef)
			ReadRoom(data, len, &room);
		else if (type == kFieldSocket)
			ReadNumber16(data, len, &socket);
		else if (type == kFieldNick)
			nick = encoding.Decode(data, len, kMaxNickLength);
		return true;
	});
	// An invitation without a nick passes, with an empty one; without a room or an inviter it
	// could be neither answered nor tied to a user.
	if (room == 0 || socket == 0)
		return false;
	out->MakeEmpty();
	out->what = kHLChatInvitation;
	out->AddUInt32("room", room);
	out->AddUInt16("socket", socket);
	out->AddString("nick", nick);
	return true;
}


bool
RoomEvents::ReadMemberJoined(TextEncoding& encoding, const uint8* payload, size_t length,
	BMessage* out)
{
	return ReadMember(encoding, payload, length, kHLChatMemberJoined, out);
}


bool
RoomEvents::ReadMemberLeft(const uint8* payload, size_t length, BMessage* out)
{
	uint32 room = 0;
	uint16 socket = 0;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldChatRef)
			ReadRoom(data, len, &room);
		else if (type == kFieldSocket)
			ReadNumber16(data, len, &socket);
		return true;
	});
	if (room == 0 || socket == 0)
		return false;
	out->MakeEmpty();
	out->what = kHLChatMemberLeft;
	out->AddUInt32("room", room);
	out->AddUInt16("socket", socket);
	return true;
}


// The public chat's subject (room 0) is no room's.
bool
RoomEvents::ReadSubject(TextEncoding& encoding, const uint8* payload, size_t length,
	BMessage* out)
{
	uint32 room = 0;
	BString subject;
	// Kept apart from the text, as an empty subject that was sent is passed on, while a notice
	// without the field is refused.
	bool hasSubject = false;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldChatRef)
			ReadRoom(data, len, &room);
		else if (type == kFieldChatSubject) {
			subject = encoding.Decode(data, len, kMaxSubjectLength);
			hasSubject = true;
		}
		return true;
	});
	if (room == 0 || !hasSubject)
		return false;
	out->MakeEmpty();
	out->what = kHLChatSubject;
	out->AddUInt32("room", room);
	out->AddString("subject", subject);
	return true;
}


bool
RoomEvents::ReadCreated(TextEncoding& encoding, const uint8* payload, size_t length,
	BMessage* out)
{
	// The reply is read like a join notice, as it describes a member in the same fields; only the
	// what differs.
	return ReadMember(encoding, payload, length, kHLChatCreated, out);
}


// Server A lists the members first and then the subject, server B the other way round; the
// order does not matter here.
bool
RoomEvents::ReadJoined(TextEncoding& encoding, uint32 room, const uint8* payload,
	size_t length, BMessage* out)
{
	// The room is the caller's, and the payload is not searched for one.
	if (room == 0)
		return false;
	out->MakeEmpty();
	out->what = kHLChatJoined;
	out->AddUInt32("room", room);
	// Held back until the walk is over, so that it is added once wherever it stood among the
	// members.
	BString subject;
	int32 members = 0;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		// The limit has to be tested before AddUserEntry(), which adds to the message as it
		// checks. Refused entries are not counted, so they use up none of kMaxMembers.
		if (type == kFieldChatSubject)
			subject = encoding.Decode(data, len, kMaxSubjectLength);
		else if (type == kFieldUserList && members < kMaxMembers
			&& AddUserEntry(encoding, data, len, out))
			members++;
		return true;
	});
	// Added even when no subject came, as an empty string.
	out->AddString("subject", subject);
	return true;
}
