/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Who is online on the server, by user number, as the user list and the server's changes
 * (301, 302) tell it: whom a room may invite, and what the public chat says of arrivals,
 * departures and new names. Until the first list has come nobody arrives: what the server
 * sends before it (our own entry at the agreement, say) is the state at login, not news.
 */
#ifndef ONLINE_USERS_H
#define ONLINE_USERS_H

#include <map>

#include <String.h>
#include <SupportDefs.h>


class OnlineUsers {
public:
	enum Change {
		kNoNews,
		kArrived,
		kRenamed
	};

	OnlineUsers();

	// An entry of the user list.
	void Listed(uint16 socket, const char* nick);
	// A user's change as the server announces it; for a new name, *oldNick is the one
	// before.
	Change Changed(uint16 socket, const char* nick, BString* oldNick);
	// False for a user who was not online: one server says twice that a user has gone.
	bool Left(uint16 socket, BString* nick);
	void Clear();

	bool IsOnline(uint16 socket) const;
	// Empty for a user who is not online.
	BString Nick(uint16 socket) const;
	const std::map<uint16, BString>& Users() const { return fUsers; }

private:
	std::map<uint16, BString> fUsers;
	bool fListed;
};


#endif	// ONLINE_USERS_H
