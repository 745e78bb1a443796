/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>

// A menu that opens where the user clicked, such as a context menu.
class BPopUpMenu : public BMenu {
public:
	BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
		menu_layout layout = B_ITEMS_IN_COLUMN);

	// Opens the menu at the point of the screen. Synchronously, it returns the chosen item
	// (null when the menu was closed) and sends the item's message only with
	// deliversNotificationMessages set. With async set, it returns null at once, the chosen
	// item's message is sent, and the menu deletes itself when it closes.
	BMenuItem* Go(BPoint where, bool deliversNotificationMessages = false,
		bool openAnyway = false, bool async = false);

private:
	friend class BApplication;

	// Deletes the menus opened with async set that are still open: the application that
	// ends takes them with it.
	static void _DeleteOpen();
};

#endif // _POP_UP_MENU_H
