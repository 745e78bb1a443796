/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_REGISTRY_H
#define WINDOW_REGISTRY_H

#include <functional>
#include <vector>

#include <Messenger.h>

#include "FolderPath.h"

class BMessage;
class BWindow;
class FileListWindow;
class MessageWindow;

// The main window's record of the windows it opened for one connection: the private-message
// windows, at most one per user, and the folder windows. Each window is reached through its
// messenger, so one that has closed itself is never touched; what routing needs (the user's
// socket, the folder's path) is kept here and never read from the window.
class WindowRegistry {
public:
	// The user's private-message window, locked (the caller unlocks it), or null when there
	// is none or it has gone; an entry whose window has gone is dropped.
	MessageWindow* LockMessageWindow(uint16 socket);
	void AddMessageWindow(uint16 socket, MessageWindow* window);
	// The private-message windows still open.
	int32 CountMessageWindows();
	// After the window's closing notice.
	void RemoveClosedMessageWindow(uint16 socket);
	// The user has left: the window stays open but is no longer the user's socket's, so that
	// a new user given that socket gets a window of its own. Its messenger, invalid when
	// there was none.
	BMessenger DepartMessageWindow(uint16 socket);
	// True while the window is the private-message window of the user at that socket.
	bool IsMessageWindowOf(uint16 socket, const void* window) const;
	BMessenger MessageWindowMessenger(const void* window) const;
	void SendToMessageWindows(BMessage* message) const;

	void AddFileWindow(FileListWindow* window, const FolderPath& path);
	void RemoveFileWindow(const void* window);
	// A window that went to another folder gets that folder's listings from now on.
	void SetFileWindowPath(const void* window, const FolderPath& path);
	// Hands the message to every open window of that folder, so that each window that asked
	// for the folder gets its listing, however many show it; false when none took it.
	bool SendToFileWindows(const FolderPath& path, BMessage* message) const;
	// The window's messenger while it is open; an invalid one after.
	BMessenger FileWindowMessenger(const void* window) const;
	// True when a window of that folder is still open.
	bool HasFileWindow(const FolderPath& path) const;

	// Hands a copy of the message to every window still open.
	void SendToAll(BMessage* message) const;
	// The conversation and folder windows still open, each locked while the call looks at
	// it; conversations first, each list oldest first.
	void ForEachWindow(const std::function<void(BWindow*, const BMessenger&)>& look) const;

	// Asks every window to close, folder windows first, each list from the last window to
	// the first, and forgets them all.
	void CloseAll();
	// The same without asking: for the main window's end, when no loop may answer.
	void QuitAll();

private:
	struct MessageWindowEntry {
		uint16 socket;
		MessageWindow* window;
		BMessenger messenger;
		bool departed;
	};

	struct FileWindowEntry {
		FileListWindow* window;
		BMessenger messenger;
		FolderPath path;
	};

	std::vector<MessageWindowEntry> fMessageWindows;
	std::vector<FileWindowEntry> fFileWindows;
};

#endif // WINDOW_REGISTRY_H
