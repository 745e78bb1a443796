/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The main window's side of the News window: it opens the window of the connection, sends
 * the window's requests through the session and hands each reply back with the window's
 * token, and closes the window with its connection.
 */
#ifndef NEWS_DESK_H
#define NEWS_DESK_H

#include <map>

#include <Messenger.h>
#include <SupportDefs.h>

#include "AccessPrivileges.h"

class BLooper;
class BMessage;
class BWindow;
class HotlineSession;
class NewsWindow;

class NewsDesk {
public:
	NewsDesk();

	// Shows the connection's window, making it the first time.
	void Open(BWindow* mainWindow, const AccessPrivileges& privileges);
	// The window goes with its connection.
	void ConnectionEnded();
	// Quits the window at once: for the main window's end, when no loop may answer.
	void Quit();
	void SetPrivileges(const AccessPrivileges& privileges);

	// A request of the window, sent through the session of the connection.
	void Ask(BMessage* ask, HotlineSession* session);
	// Hands the window the reply to one of its requests (or the end of one that had none),
	// or news nobody asked for; false for any other notification.
	bool Route(BMessage* notification);

private:
	NewsWindow* fWindow;
	BMessenger fMessenger;
	AccessPrivileges fPrivileges;
	// The window's token of each request waiting, by its number.
	std::map<uint32, int32> fTokens;
};

#endif // NEWS_DESK_H
