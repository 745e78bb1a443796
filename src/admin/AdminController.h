/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The main window's part for people and administration: user info windows,
 * disconnecting and banning a user after asking, broadcasts and the accounts
 * window. It runs on the main window's thread and takes the messages of its
 * windows and the notifications of its requests from the main window; each
 * reply to an accounts request goes to the accounts window with "kind", the
 * window's request it answers.
 */
#ifndef ADMIN_CONTROLLER_H
#define ADMIN_CONTROLLER_H

#include <map>

#include <Messenger.h>

#include "AccessPrivileges.h"
#include "WindowMessages.h"

class AccountsWindow;
class BMessage;
class BWindow;
class HotlineSession;

class AdminController {
public:
	explicit AdminController(BWindow* mainWindow);

	// True when the message was for this controller. The session is null while there is no
	// connection: requests then ask nothing.
	bool Handle(BMessage* message, HotlineSession* session);
	void SetPrivileges(const AccessPrivileges& privileges);
	// The accounts window closes with the connection; its requests are forgotten.
	void ConnectionEnded();

private:
	enum {
		// From the question before a disconnect: "socket", "nick", "ban", "which".
		kMsgDisconnectAnswer = 'addc'
	};

	void _AskDisconnect(BMessage* message, bool ban);
	void _Disconnect(BMessage* answer, HotlineSession* session);
	void _ShowUserInfo(BMessage* message);
	void _ShowAccounts();
	void _AccountRequest(BMessage* message, HotlineSession* session);
	bool _AccountReply(BMessage* message);

	BWindow* fMainWindow;
	AccountsWindow* fAccounts;
	BMessenger fAccountsWindow;
	AccessPrivileges fPrivileges;
	// The accounts window's requests waiting, by number: which of its requests each is.
	std::map<int32, uint32> fAccountRequests;
};

#endif // ADMIN_CONTROLLER_H
