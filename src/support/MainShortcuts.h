/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef MAIN_SHORTCUTS_H
#define MAIN_SHORTCUTS_H

#include <SupportDefs.h>

class BMessage;
class BMessenger;
class BWindow;

// The main window's keys in the program's other windows: Ctrl+K, D, 1, 2, 3, 4, 5, T and Q
// do there what they do in the main window. A window posts them to itself and passes them on.
class MainShortcuts {
public:
	// Ctrl+Q in another window, which would otherwise close only that window.
	enum {
		kMsgQuit = 'mnqt'
	};

	static void AddTo(BWindow* window);
	// Sends the main window's command for one of the keys' messages to mainWindow; false for
	// any other message.
	static bool Forward(const BMessage* message, const BMessenger& mainWindow);
};

#endif // MAIN_SHORTCUTS_H
