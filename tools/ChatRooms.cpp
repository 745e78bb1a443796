/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ChatRooms.h"

#include <algorithm>


namespace {

// Keeps private chat rooms with their members, invited users and subjects, and works out who must
// be told of each change. Real requests from Handle() and the Simulated calls both go through
// _Act(), which looks up the user, takes fLock, runs the action and passes the collected Outcome
// to fDeliver once the lock is free. The methods that carry out an action therefore expect the
// lock to be held and send nothing themselves. fStyle chooses between two server behaviours, which
// differ in room ids, field order and the way a request is refused.
const uint16_t kChatSend = 105;
const uint16_t kCreate = 112;
const uint16_t kInvite = 113;
const uint16_t kDecline = 114;
const uint16_t kJoin = 115;
const uint16_t kLeave = 116;
const uint16_t kSubject = 120;

// Types sent to users. 113 appears in both groups: coming in it asks to invite someone, going out
// it is the invitation itself.
const uint16_t kChat = 106;
const uint16_t kInvitation = 113;
const uint16_t kMemberJoined = 117;
const uint16_t kMemberLeft = 118;
const uint16_t kSubjectChanged = 119;

// Field numbers are separate from transaction types: 114 is a room as a field but a decline as a
// request.
const uint16_t kFieldError = 100;
const uint16_t kFieldData = 101;
const uint16_t kFieldNick = 102;
const uint16_t kFieldSocket = 103;
const uint16_t kFieldIcon = 104;
const uint16_t kFieldColor = 112;
const uint16_t kFieldRoom = 114;
const uint16_t kFieldSubject = 115;

const char kWho[] = "who?!?";
const char kGate[] = "Transaction rejected. (Unknown or non-authorised)";
const char kNotAllowed[] = "You are not allowed to request private chat.";
const size_t kMaxSubjectLength = 255;
// A fixed seed makes style B draw the same sequence of ids in each run.
const uint32_t kRandomSeed = 0x5eed1e55;

}	// namespace


// The counter starts at 1 because 0 stands for "no room" in Handles() and _RoomOf().
ChatRooms::ChatRooms(Lookup lookup, Deliver deliver)
	:
	fLookup(std::move(lookup)),
	fDeliver(std::move(deliver)),
	fStyle(kStyleA),
	fCreateRefused(false),
	fNextCounter(1),
	fRandom(kRandomSeed),
	fDrops(0)
{
}


void
ChatRooms::SetStyle(Style style)
{
	std::lock_guard<std::mutex> lock(fLock);
	fStyle = style;
}


// Affects create requests only; SimulatedInvite() opens its room without looking at this flag.
void
ChatRooms::SetCreateRefused(bool refused)
{
	std::lock_guard<std::mutex> lock(fLock);
	fCreateRefused = refused;
}


ChatRooms::Style
ChatRooms::GetStyle() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fStyle;
}


// GetStyle() takes fLock, so this must not be called with the lock held. For "ann" and "waves",
// style A gives "\r *** ann waves" and style B the same without the space after the return.
std::string
ChatRooms::ActionLine(const std::string& nick, const std::string& text) const
{
	return (GetStyle() == kStyleA ? "\r *** " : "\r*** ") + nick + " " + text;
}


bool
ChatRooms::Handles(const WireTransaction& request)
{
	switch (request.type) {
		case kCreate:
		case kInvite:
		case kDecline:
		case kJoin:
		case kLeave:
		case kSubject:
			return true;
		case kChatSend:
			// Chat without a room, or with room 0, is not for this class, so false leaves it to
			// the caller.
			return request.Int(kFieldRoom, 0) != 0;
		default:
			return false;
	}
}


// line is the finished chat text and is used for a chat send only. A sender the lookup does not
// know is ignored, as the result of _Act() is not used.
void
ChatRooms::Handle(uint16_t sender, const WireTransaction& request, const std::string& line)
{
	_Act(sender, [&](const Member& member, Outcome* out) {
		uint32_t room = _RoomOf(request);
		uint16_t user = static_cast<uint16_t>(request.Int(kFieldSocket, 0));
		switch (request.type) {
			case kCreate:
				_Create(member, request.id, user, out);
				break;
			case kInvite:
				_Invite(member, request.id, room, user, out);
				break;
			case kDecline:
				_Decline(member, room, out);
				break;
			case kJoin:
				_Join(member, request.id, room, out);
				break;
			case kLeave:
				_Leave(member.socket, room, out);
				break;
			case kSubject:
				// The subject is cut to 255 bytes here and not in _Subject(), so one set through
				// SimulatedSubject() keeps its full length.
				_Subject(member, room, request.Text(kFieldSubject).substr(0,
					kMaxSubjectLength), out);
				break;
			case kChatSend:
				_Say(member, room, line, out);
				break;
		}
	});
}


// Works from the socket alone, without fLookup, so it also serves for a user the lookup no longer
// knows.
void
ChatRooms::UserGone(uint16_t socket)
{
	Outcome out;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The ids are collected first because _Leave() erases a room that becomes empty, which
		// would invalidate the iterator of a loop still running over fRooms.
		std::vector<uint32_t> rooms;
		for (auto& [id, room] : fRooms) {
			room.invited.erase(socket);
			if (std::count(room.members.begin(), room.members.end(), socket) != 0)
				rooms.push_back(id);
		}
		for (uint32_t id : rooms)
			_Leave(socket, id, &out);
	}
	fDeliver(out);
}


// Returns the id of the new room, or 0 when either user is unknown.
uint32_t
ChatRooms::SimulatedInvite(uint16_t from, uint16_t to)
{
	uint32_t created = 0;
	_Act(from, [&](const Member& member, Outcome* out) {
		Member invitee;
		// Checked before the room is made, so that a failed invitation does not leave a room
		// behind.
		if (!fLookup(to, &invitee))
			return;
		created = _NewRoom();
		fRooms[created].members.push_back(member.socket);
		_Invite(member, 0, created, to, out);
	});
	return created;
}


// True means only that the user is on the server; joining an unknown room also returns true. The
// same holds for the other Simulated calls that return a bool.
bool
ChatRooms::SimulatedJoin(uint16_t socket, uint32_t room)
{
	return _Act(socket, [&](const Member& member, Outcome* out) {
		_Join(member, 0, room, out);
	});
}


bool
ChatRooms::SimulatedSay(uint16_t socket, uint32_t room, const std::string& line)
{
	return _Act(socket, [&](const Member& member, Outcome* out) {
		_Say(member, room, line, out);
	});
}


bool
ChatRooms::SimulatedLeave(uint16_t socket, uint32_t room)
{
	return _Act(socket, [&](const Member&, Outcome* out) { _Leave(socket, room, out); });
}


bool
ChatRooms::SimulatedSubject(uint16_t socket, uint32_t room, const std::string& subject)
{
	return _Act(socket, [&](const Member& member, Outcome* out) {
		_Subject(member, room, subject, out);
	});
}


std::vector<uint32_t>
ChatRooms::Rooms() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<uint32_t> rooms;
	for (const auto& [id, room] : fRooms)
		rooms.push_back(id);
	return rooms;
}


std::vector<uint16_t>
ChatRooms::MembersOf(uint32_t room) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fRooms.find(room);
	return found != fRooms.end() ? found->second.members : std::vector<uint16_t>();
}


std::string
ChatRooms::SubjectOf(uint32_t room) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fRooms.find(room);
	return found != fRooms.end() ? found->second.subject : std::string();
}


size_t
ChatRooms::Drops() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fDrops;
}


// #pragma mark - requests


void
ChatRooms::_Create(const Member& sender, uint32_t request, uint16_t invitee, Outcome* out)
{
	// This refusal is an error reply in both styles, unlike those of _Refuse(), which make style B
	// drop the user.
	if (fCreateRefused) {
		out->sends.emplace_back(sender.socket, WireReply(request, 1,
			{WireText(kFieldError, fStyle == kStyleA ? kGate : kNotAllowed)}));
		return;
	}
	Member target;
	if (invitee == 0 || !fLookup(invitee, &target)) {
		_Refuse(sender.socket, request, out);
		return;
	}
	uint32_t id = _NewRoom();
	// The sender has to be a member before _Invite() runs, since that refuses anyone outside the
	// room.
	fRooms[id].members.push_back(sender.socket);
	out->sends.emplace_back(sender.socket, WireReply(request, 0, _MemberFields(id, sender)));
	// Request 0 keeps _Invite() from adding a second reply; the one above has already given the
	// sender the room id, ahead of the invitation.
	_Invite(sender, 0, id, invitee, out);
}


// Request 0 is a simulated user's, which has no reply.
void
ChatRooms::_Invite(const Member& sender, uint32_t request, uint32_t room, uint16_t invitee,
	Outcome* out)
{
	Room* found = _Find(room);
	Member target;
	// An unknown room, a sender outside it and an unknown invitee are all refused alike, before
	// anything changes.
	bool member = found != nullptr && std::count(found->members.begin(),
		found->members.end(), sender.socket) != 0;
	if (!member || !fLookup(invitee, &target)) {
		_Refuse(sender.socket, request, out);
		return;
	}
	found->invited.insert(invitee);
	if (request != 0) {
		std::vector<WireParam> echo;
		// Style A confirms with an empty reply, style B with the fields of the invited user.
		if (fStyle == kStyleB)
			echo = _MemberFields(room, target);
		out->sends.emplace_back(sender.socket, WireReply(request, 0, echo));
	}
	out->sends.emplace_back(invitee, WireRequest(kInvitation, {WireInt32(kFieldRoom, room),
		WireInt16(kFieldSocket, sender.socket), WireText(kFieldNick, sender.nick)}));
}


void
ChatRooms::_Decline(const Member& sender, uint32_t room, Outcome* out)
{
	Room* found = _Find(room);
	// For a room that is already gone, style A does nothing and style B refuses, which drops the
	// sender.
	if (found == nullptr) {
		if (fStyle == kStyleB)
			_Refuse(sender.socket, 0, out);
		return;
	}
	found->invited.erase(sender.socket);
	if (fStyle == kStyleB) {
		_ToMembers(*found, WireRequest(kChat, {WireText(kFieldData,
			sender.nick + " declined invitation to chat"), WireInt32(kFieldRoom, room)}), out);
	}
}


void
ChatRooms::_Join(const Member& sender, uint32_t request, uint32_t room, Outcome* out)
{
	Room* found = _Find(room);
	if (found == nullptr) {
		_Refuse(sender.socket, request, out);
		return;
	}
	// A second join is ignored without a reply, which keeps each member in the list once.
	if (std::count(found->members.begin(), found->members.end(), sender.socket) != 0)
		return;
	found->invited.erase(sender.socket);
	// Announced before the newcomer is added, so only those already there hear of it. The reply
	// below is built afterwards and so lists the newcomer too.
	_ToMembers(*found, WireRequest(kMemberJoined, _MemberFields(room, sender)), out);
	found->members.push_back(sender.socket);
	if (request == 0)
		return;
	std::vector<WireParam> entries;
	for (uint16_t socket : found->members) {
		Member member;
		// A member the lookup cannot find is left out of the reply but stays in the room.
		if (fLookup(socket, &member))
			entries.push_back(WireUserEntry(socket, member.icon, member.color, member.nick));
	}
	WireParam subject = WireText(kFieldSubject, found->subject);
	// The subject comes after the users in style A and before them in style B.
	if (fStyle == kStyleA)
		entries.push_back(subject);
	else
		entries.insert(entries.begin(), subject);
	out->sends.emplace_back(sender.socket, WireReply(request, 0, entries));
}


// An empty room is gone.
void
ChatRooms::_Leave(uint16_t socket, uint32_t room, Outcome* out)
{
	Room* found = _Find(room);
	if (found == nullptr)
		return;
	auto member = std::find(found->members.begin(), found->members.end(), socket);
	if (member == found->members.end())
		return;
	// Removed before the notice goes out, so the one leaving is not told: with members 3, 5 and 8,
	// when 5 leaves only 3 and 8 hear of it.
	found->members.erase(member);
	_ToMembers(*found, WireRequest(kMemberLeft, {WireInt32(kFieldRoom, room),
		WireInt16(kFieldSocket, socket)}), out);
	// This has to come last, because found points into the room being erased.
	if (found->members.empty())
		fRooms.erase(room);
}


void
ChatRooms::_Subject(const Member& sender, uint32_t room, const std::string& subject,
	Outcome* out)
{
	// _RoomOf() also yields 0 for a style B room field that is not 4 bytes wide, so such a request
	// drops its sender here. An unknown room other than 0 is ignored in both styles.
	if (room == 0) {
		if (fStyle == kStyleB)
			_Refuse(sender.socket, 0, out);
		return;
	}
	Room* found = _Find(room);
	if (found == nullptr || std::count(found->members.begin(), found->members.end(),
			sender.socket) == 0)
		return;
	found->subject = subject;
	// The one who set the subject is a member too and gets the same notice.
	_ToMembers(*found, WireRequest(kSubjectChanged, {WireInt32(kFieldRoom, room),
		WireText(kFieldSubject, subject)}), out);
}


void
ChatRooms::_Say(const Member& sender, uint32_t room, const std::string& line, Outcome* out)
{
	Room* found = _Find(room);
	if (found == nullptr || std::count(found->members.begin(), found->members.end(),
			sender.socket) == 0)
		return;
	std::vector<WireParam> fields;
	if (fStyle == kStyleA) {
		fields = {WireText(kFieldData, line), WireInt32(kFieldRoom, room),
			WireInt16(kFieldSocket, sender.socket)};
	} else
		fields = {WireInt32(kFieldRoom, room), WireText(kFieldData, line)};
	// The sender gets the line back like everyone else in the room.
	_ToMembers(*found, WireRequest(kChat, fields), out);
}


// Style B sends no error: it marks the user to be dropped and counts that in fDrops. Style A
// replies with an error, unless request is 0 and there is nothing to reply to.
void
ChatRooms::_Refuse(uint16_t socket, uint32_t request, Outcome* out)
{
	if (fStyle == kStyleB) {
		out->drop = socket;
		fDrops++;
		return;
	}
	if (request != 0)
		out->sends.emplace_back(socket, WireReply(request, 1, {WireText(kFieldError, kWho)}));
}


// #pragma mark - helpers


uint32_t
ChatRooms::_NewRoom()
{
	// Only picks the id; the room comes into being when the caller first uses fRooms[id]. Style A
	// counts 1, 2, 3 and so on.
	if (fStyle == kStyleA)
		return fNextCounter++;
	for (;;) {
		uint32_t id = static_cast<uint32_t>(fRandom());
		// Ids up to 0xFFFF are passed over, which also rules out 0, and so are those in use.
		if (id > 0xFFFF && fRooms.count(id) == 0)
			return id;
	}
}


// Server B reads the room at 4 bytes only: another width names no room it knows.
uint32_t
ChatRooms::_RoomOf(const WireTransaction& request) const
{
	const WireParam* field = request.Find(kFieldRoom);
	if (field == nullptr || (fStyle == kStyleB && field->data.size() != 4))
		return 0;
	return request.Int(kFieldRoom, 0);
}


// The pointer is good only under the lock and until the room is erased; null means no such room.
ChatRooms::Room*
ChatRooms::_Find(uint32_t room)
{
	auto found = fRooms.find(room);
	return found != fRooms.end() ? &found->second : nullptr;
}


// Reaches whoever is in the list at that moment, so callers decide who hears of a change by
// editing the members before or after this call.
void
ChatRooms::_ToMembers(const Room& room, const WireTransaction& transaction, Outcome* out) const
{
	for (uint16_t socket : room.members)
		out->sends.emplace_back(socket, transaction);
}


std::vector<WireParam>
ChatRooms::_MemberFields(uint32_t room, const Member& member) const
{
	WireParam id = WireInt32(kFieldRoom, room);
	WireParam socket = WireInt16(kFieldSocket, member.socket);
	WireParam icon = WireInt16(kFieldIcon, member.icon);
	WireParam color = WireInt16(kFieldColor, member.color);
	WireParam nick = WireText(kFieldNick, member.nick);
	// Both styles carry the same five fields and differ only in where the nick stands: last in
	// style A, right after the room in style B.
	if (fStyle == kStyleA)
		return {id, socket, icon, color, nick};
	return {id, nick, socket, icon, color};
}


// Runs the action for a user who is on the server, under the lock, and delivers what it led
// to after it; false for a user who is not.
bool
ChatRooms::_Act(uint16_t socket, const std::function<void(const Member&, Outcome*)>& action)
{
	Member member;
	// This lookup runs without the lock, but the actions call fLookup again while holding it, so
	// fLookup must not call back into a method that takes fLock.
	if (!fLookup(socket, &member))
		return false;
	Outcome out;
	{
		std::lock_guard<std::mutex> lock(fLock);
		action(member, &out);
	}
	// The lock is free by now, so the receiver may call methods such as MembersOf() without a
	// deadlock. It is called even when the outcome is empty.
	fDeliver(out);
	return true;
}
