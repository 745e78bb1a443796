/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UserListView.h"

#include <InterfaceDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "UserListWindow.h"


// Shows the users as a single-selection list and offers a context menu of commands on the selected
// one. MouseDown reads the pressed buttons from the window's current message, as the point alone
// does not tell them, and leaves ordinary clicks to BListView. BuildMenu creates a new menu each
// time, so its items follow the privileges last given to SetPrivileges. The items carry bare
// commands without a user; the window that receives them looks up the selection itself.
UserListView::UserListView(const char* name, uint32 messageCommand)
	:
	BListView(name, B_SINGLE_SELECTION_LIST),
	fMessageCommand(messageCommand)
{
}


void
UserListView::MouseDown(BPoint where)
{
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	int32 buttons = current != nullptr ? current->GetInt32("buttons", 0) : 0;
	if ((buttons & B_SECONDARY_MOUSE_BUTTON) == 0 || CurrentSelection() < 0) {
		BListView::MouseDown(where);
		return;
	}

	BuildMenu()->Go(ConvertToScreen(where), true, false, true);
}


BPopUpMenu*
UserListView::BuildMenu() const
{
	BPopUpMenu* menu = new BPopUpMenu("usermenu", false, false);
	BMenuItem* message = new BMenuItem("Send Private Message", new BMessage(fMessageCommand));
	message->SetEnabled(fPrivileges.May(AccessPrivileges::kSendMessages));
	menu->AddItem(message);
	BMenuItem* invite = new BMenuItem("Invite to Private Chat", new BMessage(kMsgInviteToChat));
	invite->SetEnabled(fPrivileges.May(AccessPrivileges::kOpenChat));
	menu->AddItem(invite);
	const struct {
		const char* label;
		uint32 what;
		AccessPrivileges::Bit bit;
	} commands[] = {
		{"Get Info", kMsgUserGetInfo, AccessPrivileges::kGetUserInfo},
		{"Disconnect…", kMsgUserDisconnect, AccessPrivileges::kDisconnectUsers},
		{"Ban…", kMsgUserBan, AccessPrivileges::kDisconnectUsers}
	};
	// Disconnect and Ban depend on the same privilege bit, so they are enabled or greyed together.
	// The separator goes in before Disconnect, which sets both apart from Get Info.
	for (const auto& command : commands) {
		if (command.what == kMsgUserDisconnect)
			menu->AddSeparatorItem();
		BMenuItem* item = new BMenuItem(command.label, new BMessage(command.what));
		item->SetEnabled(fPrivileges.May(command.bit));
		menu->AddItem(item);
	}
	// Comes after the last AddItem because it sets the target only of items already in the menu.
	menu->SetTargetForItems(Window());
	return menu;
}
