/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's private chat rooms: create and invite (112), invite (113), decline
 * (114), join (115), leave (116), subject (120) and lines said in a room (105 with 114), in
 * either real server's form:
 *
 * - server A: room ids count 1, 2, 3...; the create reply's fields are 114 103 104 112 102;
 *   the join reply lists the members before the subject; a room line carries 101 114 103;
 *   an action reads "\r *** nick text"; the invite reply is empty; a decline tells nobody;
 *   an unknown room or user is refused with "who?!?".
 * - server B: room ids are random 4-byte numbers, and the room field is read only at that
 *   width; the create reply's fields are 114 102 103 104 112; the join reply gives the
 *   subject first; a room line carries 114 101; an action reads "\r*** nick text"; the
 *   invite reply echoes 114 102 103 104 112; a decline is told to the members; and a join
 *   or decline of an unknown room, an invitation of a user who is not connected, or a
 *   subject for the public chat drops the requester's connection.
 *
 * What a request leads to is handed to the deliverer outside the rooms' lock. Simulated
 * users (who have no connection) act through the calls below.
 */
#ifndef CHAT_ROOMS_H
#define CHAT_ROOMS_H

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HotlineWire.h"


class ChatRooms {
public:
	enum Style {
		kStyleA,
		kStyleB
	};

	struct Member {
		uint16_t socket = 0;
		uint16_t icon = 0;
		uint16_t color = 0;
		std::string nick;
	};

	// Transactions for users by socket, and a connection to drop (0 for none).
	struct Outcome {
		std::vector<std::pair<uint16_t, WireTransaction>> sends;
		uint16_t drop = 0;
	};

	using Lookup = std::function<bool(uint16_t socket, Member* out)>;
	using Deliver = std::function<void(const Outcome& outcome)>;

	ChatRooms(Lookup lookup, Deliver deliver);

	void SetStyle(Style style);
	Style GetStyle() const;
	// Creating a room is refused, as for an account without the right: server A answers
	// with its gate text, server B with "You are not allowed to request private chat.".
	void SetCreateRefused(bool refused);
	// "\r *** nick text" or "\r*** nick text", as the style has an action.
	std::string ActionLine(const std::string& nick, const std::string& text) const;

	// True for the room requests, and for a chat line that names a room.
	static bool Handles(const WireTransaction& request);
	// The line is the sender's text as the chat shows it (said or acted).
	void Handle(uint16_t sender, const WireTransaction& request, const std::string& line);
	// A user who left the server leaves every room.
	void UserGone(uint16_t socket);

	// A simulated user creates a room and invites someone; the room's id, 0 when the
	// invitee is not there.
	uint32_t SimulatedInvite(uint16_t from, uint16_t to);
	bool SimulatedJoin(uint16_t socket, uint32_t room);
	bool SimulatedSay(uint16_t socket, uint32_t room, const std::string& line);
	bool SimulatedLeave(uint16_t socket, uint32_t room);
	bool SimulatedSubject(uint16_t socket, uint32_t room, const std::string& subject);

	std::vector<uint32_t> Rooms() const;
	std::vector<uint16_t> MembersOf(uint32_t room) const;
	std::string SubjectOf(uint32_t room) const;
	// Connections dropped for a request the real server would have crashed on.
	size_t Drops() const;

private:
	struct Room {
		std::vector<uint16_t> members;
		std::set<uint16_t> invited;
		std::string subject;
	};

	// Each with the lock held.
	void _Create(const Member& sender, uint32_t request, uint16_t invitee, Outcome* out);
	void _Invite(const Member& sender, uint32_t request, uint32_t room, uint16_t invitee,
		Outcome* out);
	void _Decline(const Member& sender, uint32_t room, Outcome* out);
	void _Join(const Member& sender, uint32_t request, uint32_t room, Outcome* out);
	void _Leave(uint16_t socket, uint32_t room, Outcome* out);
	void _Subject(const Member& sender, uint32_t room, const std::string& subject,
		Outcome* out);
	void _Say(const Member& sender, uint32_t room, const std::string& line, Outcome* out);
	// A request the real server refuses or drops the requester over.
	void _Refuse(uint16_t socket, uint32_t request, Outcome* out);

	uint32_t _NewRoom();
	// The room a request names, read as the style reads it; 0 when unreadable.
	uint32_t _RoomOf(const WireTransaction& request) const;
	Room* _Find(uint32_t room);
	void _ToMembers(const Room& room, const WireTransaction& transaction, Outcome* out) const;
	std::vector<WireParam> _MemberFields(uint32_t room, const Member& member) const;
	bool _Act(uint16_t socket, const std::function<void(const Member&, Outcome*)>& action);

	Lookup fLookup;
	Deliver fDeliver;
	mutable std::mutex fLock;
	Style fStyle;
	bool fCreateRefused;
	std::map<uint32_t, Room> fRooms;
	uint32_t fNextCounter;
	std::mt19937 fRandom;
	size_t fDrops;
};


#endif	// CHAT_ROOMS_H
