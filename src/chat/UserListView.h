/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_LIST_VIEW_H
#define USER_LIST_VIEW_H

#include <ListView.h>

#include "AccessPrivileges.h"

class BPopUpMenu;

// The rows of the users window. A right click on a user selects the row and opens a menu
// whose "Send Private Message" posts the given message to the window, as a double click
// does, and whose "Invite to Private Chat" posts kMsgInviteToChat; Get Info, Disconnect… and
// Ban… post the users window's commands for the selected user. Each is enabled as the
// privileges allow.
class UserListView : public BListView {
public:
	enum {
		kMsgInviteToChat = 'ulic'
	};

	UserListView(const char* name, uint32 messageCommand);

	void MouseDown(BPoint where) override;

	void SetPrivileges(const AccessPrivileges& privileges) { fPrivileges = privileges; }
	// The menu a right click on the selected user opens; the caller owns it.
	BPopUpMenu* BuildMenu() const;

private:
	uint32 fMessageCommand;
	AccessPrivileges fPrivileges;
};

#endif // USER_LIST_VIEW_H
