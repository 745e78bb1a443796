/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "MainShortcuts.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include "WindowMessages.h"

namespace {

// The same keys as the main window's menu items.
const struct {
	char key;
	uint32 command;
} kShortcuts[] = {
	{'K', kMsgToolConnect},
	{'D', kMsgToolDisconnect},
	{'R', kMsgToolReconnect},
	{'1', kMsgToolChat},
	{'2', kMsgToolUsers},
	{'3', kMsgToolFiles},
	{'T', kMsgToolTracker},
	{'4', kMsgToolTransfers},
	{'5', kMsgToolNews},
	{'Q', MainShortcuts::kMsgQuit}
};

}	// namespace


void
MainShortcuts::AddTo(BWindow* window)
{
	for (const auto& shortcut : kShortcuts)
		window->AddShortcut(shortcut.key, B_COMMAND_KEY, new BMessage(shortcut.command));
}


bool
MainShortcuts::Forward(const BMessage* message, const BMessenger& mainWindow)
{
	for (const auto& shortcut : kShortcuts) {
		if (message->what != shortcut.command)
			continue;
		mainWindow.SendMessage(shortcut.command == kMsgQuit
			? (uint32)B_QUIT_REQUESTED : shortcut.command);
		return true;
	}
	return false;
}
