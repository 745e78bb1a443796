/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef MAIN_COMMANDS_H
#define MAIN_COMMANDS_H

// The commands any window sends the main window: the toolbar's and the menus', and the
// shortcuts that work from every window.
enum {
	kMsgToolConnect = 'tbcn',
	kMsgToolDisconnect = 'tbdc',
	kMsgToolChat = 'tbch',
	kMsgToolUsers = 'tbus',
	kMsgToolFiles = 'tbfl',
	kMsgToolTracker = 'tbtr',
	kMsgToolTransfers = 'tbxf',
	kMsgToolNews = 'tbnw',
	kMsgToolOptions = 'tbop',
	kMsgToolAbout = 'taba',
	// "encoding" int32, a TextEncoding::Choice: for the running connection.
	kMsgSetEncoding = 'txen',
	kMsgToolReconnect = 'tbrc'
};

#endif // MAIN_COMMANDS_H
