/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Keeps a connection up for the main window: a keep-alive (500) every few
 * minutes while logged in, for the routers between client and server, and one
 * reconnect with the same login a few seconds after a connection that was
 * logged in is lost without a word from the server. A kick, a ban, the
 * server's disconnect message or the user's own Disconnect is a word: no
 * reconnect follows. Both arrive at the target as messages.
 */
#ifndef CONNECTION_KEEPER_H
#define CONNECTION_KEEPER_H

#include <memory>

#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include "WindowMessages.h"

class BMessageRunner;

class ConnectionKeeper {
public:
	static const bigtime_t kKeepAliveInterval = 180000000;
	static const bigtime_t kReconnectDelay = 3000000;

	explicit ConnectionKeeper(BMessenger target);
	~ConnectionKeeper();

	void SetIntervals(bigtime_t keepAlive, bigtime_t reconnectDelay);

	// A new connection with these fields (address, port, login, password, encoding).
	void Connecting(const BMessage& connect);
	// The last connection's fields, or null before the first.
	const BMessage* LastConnect() const { return fHasConnect ? &fConnect : nullptr; }
	void LoggedIn();
	// A chat line, or a server message: one telling of the user's own kick or ban counts as
	// the server's word.
	void Heard(const char* text, const char* nick, bool serverMessage);
	// The connection ended without the user's asking; true when a reconnect will come.
	bool Lost();
	// The user ended it, or started another: nothing more comes of this one.
	void Stopped();

private:
	BMessenger fTarget;
	BMessage fConnect;
	bool fHasConnect;
	bool fLoggedIn;
	bool fSpoke;
	bigtime_t fKeepAliveInterval;
	bigtime_t fReconnectDelay;
	std::unique_ptr<BMessageRunner> fKeepAlive;
	std::unique_ptr<BMessageRunner> fReconnect;
};

#endif // CONNECTION_KEEPER_H
