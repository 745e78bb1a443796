/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomBook.h"


// Keeps open invitations and entered rooms in two containers. Invited() takes a room found in
// neither while a place is free; Answer() and InviterLeft() free that place. Entered() leaves the
// invitation open, so Answer() has to be called for it.
RoomBook::Fate
RoomBook::Invited(uint32 room, uint16 inviter)
{
	if (room == 0 || IsIn(room) || IsInvited(room))
		return kIgnore;
	if ((int32)fInvitations.size() >= kMaxOpenInvitations)
		return kShowLine;
	fInvitations[room] = inviter;
	return kOpenWindow;
}


bool
RoomBook::Answer(uint32 room)
{
	return fInvitations.erase(room) != 0;
}


std::vector<uint32>
RoomBook::InviterLeft(uint16 socket)
{
	std::vector<uint32> closed;
	for (auto it = fInvitations.begin(); it != fInvitations.end();) {
		if (it->second == socket) {
			closed.push_back(it->first);
			// erase() returns the next entry, so the loop steps by itself only when it keeps one.
			it = fInvitations.erase(it);
		} else
			++it;
	}
	return closed;
}


void
RoomBook::Entered(uint32 room)
{
	if (room != 0)
		fRooms.insert(room);
}


bool
RoomBook::Left(uint32 room)
{
	return fRooms.erase(room) != 0;
}


void
RoomBook::Clear()
{
	fInvitations.clear();
	fRooms.clear();
}
