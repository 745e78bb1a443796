/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "OnlineUsers.h"


// Keeps each online user's nick by number and decides which changes are news. Listed() sets
// fListed, and until then Changed() updates the map but answers kNoNews. Clear() resets both, so
// the next login starts silent again. Number 0 is never stored.
OnlineUsers::OnlineUsers()
	:
	fListed(false)
{
}


void
OnlineUsers::Listed(uint16 socket, const char* nick)
{
	// Set even when the entry has number 0 and is not stored.
	fListed = true;
	if (socket != 0)
		fUsers[socket] = nick;
}


OnlineUsers::Change
OnlineUsers::Changed(uint16 socket, const char* nick, BString* oldNick)
{
	if (socket == 0)
		return kNoNews;
	auto found = fUsers.find(socket);
	if (found == fUsers.end()) {
		fUsers[socket] = nick;
		return fListed ? kArrived : kNoNews;
	}
	if (found->second == nick)
		return kNoNews;
	*oldNick = found->second;
	found->second = nick;
	return fListed ? kRenamed : kNoNews;
}


bool
OnlineUsers::Left(uint16 socket, BString* nick)
{
	auto found = fUsers.find(socket);
	if (found == fUsers.end())
		return false;
	*nick = found->second;
	fUsers.erase(found);
	return true;
}


void
OnlineUsers::Clear()
{
	fUsers.clear();
	fListed = false;
}


bool
OnlineUsers::IsOnline(uint16 socket) const
{
	return fUsers.count(socket) != 0;
}


BString
OnlineUsers::Nick(uint16 socket) const
{
	auto found = fUsers.find(socket);
	return found != fUsers.end() ? found->second : BString();
}
