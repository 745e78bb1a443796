/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ConnectionKeeper.h"

#include <cstring>

#include <MessageRunner.h>
#include <String.h>


ConnectionKeeper::ConnectionKeeper(BMessenger target)
	:
	fTarget(target),
	fHasConnect(false),
	fLoggedIn(false),
	fSpoke(false),
	fKeepAliveInterval(kKeepAliveInterval),
	fReconnectDelay(kReconnectDelay)
{
}


// Here, where BMessageRunner is complete.
ConnectionKeeper::~ConnectionKeeper() = default;


void
ConnectionKeeper::SetIntervals(bigtime_t keepAlive, bigtime_t reconnectDelay)
{
	fKeepAliveInterval = keepAlive;
	fReconnectDelay = reconnectDelay;
}


// A reconnect that fails before its login is not tried again: only a connection that was
// logged in comes back.
void
ConnectionKeeper::Connecting(const BMessage& connect)
{
	Stopped();
	fConnect = connect;
	fConnect.what = kMsgReconnect;
	fHasConnect = true;
	fSpoke = false;
}


void
ConnectionKeeper::LoggedIn()
{
	fLoggedIn = true;
	fKeepAlive = std::make_unique<BMessageRunner>(fTarget, BMessage(kMsgKeepAlive),
		fKeepAliveInterval);
}


// One server says "<nick has been kicked by adm>" (or "banned by") in the chat before it
// closes; the other tells a banned user in a server message.
void
ConnectionKeeper::Heard(const char* text, const char* nick, bool serverMessage)
{
	if (serverMessage) {
		if (strstr(text, "banned") != nullptr)
			fSpoke = true;
		return;
	}
	BString kicked;
	kicked.SetToFormat("<%s has been kicked by ", nick);
	BString banned;
	banned.SetToFormat("<%s has been banned by ", nick);
	if (strstr(text, kicked.String()) != nullptr || strstr(text, banned.String()) != nullptr)
		fSpoke = true;
}


bool
ConnectionKeeper::Lost()
{
	bool reconnect = fLoggedIn && !fSpoke && fHasConnect;
	Stopped();
	if (!reconnect)
		return false;
	fReconnect = std::make_unique<BMessageRunner>(fTarget, fConnect, fReconnectDelay, 1);
	return true;
}


void
ConnectionKeeper::Stopped()
{
	fLoggedIn = false;
	fKeepAlive.reset();
	fReconnect.reset();
}
