/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The private chat rooms of one connection as far as the server has confirmed them, and the
 * invitations waiting for an answer. It decides which requests may go out: one server drops
 * the connection of a client that joins or declines a room it does not know, so a room is
 * joined or declined only on an invitation still open, and only once.
 *
 * An invitation is open while its window is; at most kMaxOpenInvitations are, and one per
 * room. Invitations past that are shown as lines and never answered. The rooms a user
 * invited us to go with that user: once the inviter has left the server, the room may be
 * gone with them.
 */
#ifndef ROOM_BOOK_H
#define ROOM_BOOK_H

#include <map>
#include <set>
#include <vector>

#include <String.h>
#include <SupportDefs.h>


class RoomBook {
public:
	static constexpr int32 kMaxOpenInvitations = 4;

	enum Fate {
		// A window of its own, with Join and Decline.
		kOpenWindow,
		// Too many are open: a line in the transcript.
		kShowLine,
		// Already asked, or a room we are in.
		kIgnore
	};

	Fate Invited(uint32 room, uint16 inviter);
	bool IsInvited(uint32 room) const { return fInvitations.count(room) != 0; }
	// True once for an open invitation, which is then answered: join or decline it.
	bool Answer(uint32 room);
	// The rooms of the open invitations this user made, which are closed.
	std::vector<uint32> InviterLeft(uint16 socket);

	// The server has confirmed that we are in the room (creating or joining it).
	void Entered(uint32 room);
	// We left, or the server said we are out; false when we were not in it.
	bool Left(uint32 room);
	bool IsIn(uint32 room) const { return fRooms.count(room) != 0; }

	// The connection has gone, and every room and invitation with it.
	void Clear();

private:
	// Each open invitation's inviter.
	std::map<uint32, uint16> fInvitations;
	std::set<uint32> fRooms;
};


#endif	// ROOM_BOOK_H
