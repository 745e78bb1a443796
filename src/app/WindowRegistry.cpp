/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowRegistry.h"

#include <AppDefs.h>
#include <Message.h>

#include "FileListWindow.h"
#include "MessageWindow.h"


// Keeps track of the open conversation and folder windows by pairing each window pointer with a
// messenger. The pointers serve as keys for comparison and are used as windows only once
// LockTarget has succeeded, because a window can close before its closing notice arrives.
// LockMessageWindow hands its window back locked, so the caller has to unlock it; null means that
// no window of a present user could be locked. A departed user's entry stays listed but no longer
// answers for its socket, which leaves the socket free for a newer window.
MessageWindow*
WindowRegistry::LockMessageWindow(uint16 socket)
{
	for (auto entry = fMessageWindows.begin(); entry != fMessageWindows.end(); entry++) {
		if (entry->socket != socket || entry->departed)
			continue;
		if (entry->messenger.LockTarget())
			return entry->window;
		// Closed, and its closing notice is still on its way.
		fMessageWindows.erase(entry);
		return nullptr;
	}
	return nullptr;
}


void
WindowRegistry::AddMessageWindow(uint16 socket, MessageWindow* window)
{
	fMessageWindows.push_back({socket, window, BMessenger(window), false});
}


// Entries of windows that have gone are dropped on the way.
int32
WindowRegistry::CountMessageWindows()
{
	// Departed users' windows still count for as long as they are open.
	std::erase_if(fMessageWindows,
		[](const MessageWindowEntry& entry) { return !entry.messenger.IsValid(); });
	return (int32)fMessageWindows.size();
}


// A closing notice can arrive after a newer window for the same user has been opened (a
// message came while the old one was closing): only a window that has gone loses its entry.
void
WindowRegistry::RemoveClosedMessageWindow(uint16 socket)
{
	for (auto entry = fMessageWindows.begin(); entry != fMessageWindows.end(); entry++) {
		// With a closed window A and an open window B both on socket 5, A's notice removes A's
		// entry and keeps B's. If LockMessageWindow has already dropped A's entry, nothing matches
		// and nothing is removed.
		if (entry->socket == socket && !entry->messenger.IsValid()) {
			fMessageWindows.erase(entry);
			return;
		}
	}
}


BMessenger
WindowRegistry::DepartMessageWindow(uint16 socket)
{
	for (MessageWindowEntry& entry : fMessageWindows) {
		// Skipping departed entries lets a second departure on the same socket reach the newer
		// window; with none left, the caller gets an invalid messenger.
		if (entry.socket == socket && !entry.departed) {
			entry.departed = true;
			return entry.messenger;
		}
	}
	return BMessenger();
}


bool
WindowRegistry::IsMessageWindowOf(uint16 socket, const void* window) const
{
	for (const MessageWindowEntry& entry : fMessageWindows) {
		if (entry.window == window)
			return entry.socket == socket && !entry.departed && entry.messenger.IsValid();
	}
	return false;
}


BMessenger
WindowRegistry::MessageWindowMessenger(const void* window) const
{
	for (const MessageWindowEntry& entry : fMessageWindows) {
		if (entry.window == window)
			return entry.messenger;
	}
	return BMessenger();
}


void
WindowRegistry::SendToMessageWindows(BMessage* message) const
{
	for (const MessageWindowEntry& entry : fMessageWindows)
		entry.messenger.SendMessage(message);
}


void
WindowRegistry::AddFileWindow(FileListWindow* window, const FolderPath& path)
{
	fFileWindows.push_back({window, BMessenger(window), path});
}


void
WindowRegistry::SetFileWindowPath(const void* window, const FolderPath& path)
{
	for (FileWindowEntry& entry : fFileWindows) {
		if (entry.window == window) {
			entry.path = path;
			return;
		}
	}
}


void
WindowRegistry::RemoveFileWindow(const void* window)
{
	for (auto entry = fFileWindows.begin(); entry != fFileWindows.end(); entry++) {
		if (entry->window == window) {
			fFileWindows.erase(entry);
			return;
		}
	}
}


// A window that has closed while its notice is on the way is passed over.
bool
WindowRegistry::SendToFileWindows(const FolderPath& path, BMessage* message) const
{
	bool taken = false;
	for (const FileWindowEntry& entry : fFileWindows) {
		// The loop goes on after a success, since several windows can show the same folder.
		if (entry.path == path && entry.messenger.SendMessage(message) == B_OK)
			taken = true;
	}
	return taken;
}


BMessenger
WindowRegistry::FileWindowMessenger(const void* window) const
{
	for (const FileWindowEntry& entry : fFileWindows) {
		if (entry.window == window)
			return entry.messenger;
	}
	return BMessenger();
}


bool
WindowRegistry::HasFileWindow(const FolderPath& path) const
{
	for (const FileWindowEntry& entry : fFileWindows) {
		if (entry.path == path && entry.messenger.IsValid())
			return true;
	}
	return false;
}


void
WindowRegistry::SendToAll(BMessage* message) const
{
	for (const MessageWindowEntry& entry : fMessageWindows)
		entry.messenger.SendMessage(message);
	for (const FileWindowEntry& entry : fFileWindows)
		entry.messenger.SendMessage(message);
}


void
WindowRegistry::ForEachWindow(
	const std::function<void(BWindow*, const BMessenger&)>& look) const
{
	// look runs with the window locked and must leave it alive and locked, because the Unlock
	// after it still uses the pointer.
	auto visit = [&](BWindow* window, const BMessenger& messenger) {
		if (!messenger.LockTarget())
			return;
		look(window, messenger);
		window->Unlock();
	};
	for (const MessageWindowEntry& entry : fMessageWindows)
		visit(entry.window, entry.messenger);
	for (const FileWindowEntry& entry : fFileWindows)
		visit(entry.window, entry.messenger);
}


void
WindowRegistry::CloseAll()
{
	// Only asks: each window handles the request later in its own thread. The entries go at once,
	// so a closing notice that comes afterwards finds nothing to remove.
	for (auto entry = fFileWindows.rbegin(); entry != fFileWindows.rend(); entry++)
		entry->messenger.SendMessage(B_QUIT_REQUESTED);
	fFileWindows.clear();

	for (auto entry = fMessageWindows.rbegin(); entry != fMessageWindows.rend(); entry++)
		entry->messenger.SendMessage(B_QUIT_REQUESTED);
	fMessageWindows.clear();
}


void
WindowRegistry::QuitAll()
{
	for (auto entry = fFileWindows.rbegin(); entry != fFileWindows.rend(); entry++) {
		// Quit must be called with the window locked, and it destroys the window along with the
		// lock, so no Unlock follows. Unlike a posted B_QUIT_REQUESTED, this does not let the
		// window refuse.
		if (entry->messenger.LockTarget())
			entry->window->Quit();
	}
	fFileWindows.clear();

	for (auto entry = fMessageWindows.rbegin(); entry != fMessageWindows.rend(); entry++) {
		if (entry->messenger.LockTarget())
			entry->window->Quit();
	}
	fMessageWindows.clear();
}
