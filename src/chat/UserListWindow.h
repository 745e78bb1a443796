/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_LIST_WINDOW_H
#define USER_LIST_WINDOW_H

#include <map>
#include <memory>

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "UserIconSource.h"
#include "WindowMessages.h"

class BBitmap;
class BList;
class BListView;
class BLooper;
class BScrollView;
class BStringView;
class UserItem;
class UserListView;

// The users online on the current server, fed by the main window. Closing it only
// minimises it.
class UserListWindow : public BWindow, public UserIconSource {
public:
	enum {
		kMsgUserInvoked = 'uinv'
	};

	static const int32 kMaxCachedIcons = 256;

	UserListWindow(BRect frame, BLooper* target);
	virtual ~UserListWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Each picture loaded once and kept, up to kMaxCachedIcons of them; a missing one is
	// looked for once.
	BBitmap* IconForID(uint16 id) override;

private:
	struct IconEntry {
		uint16 id;
		BBitmap* bitmap;
	};

	void _AddUsers(BMessage* first);
	void _AddUser(BMessage* message, BList* added);
	void _ReadNamesAgain(int32 choice);
	bool _TakeQueued(uint32 what, std::unique_ptr<BMessage>* next);
	void _UpdateTitleAfterBatch();
	void _RemoveUser(BMessage* message);
	void _RemoveAll();
	void _DeleteRows();
	// Sends the selected user's "socket" and "nick" to the target.
	void _UserInvoked(uint32 what);
	UserItem* _FindUser(uint16 socket) const;
	void _UpdateTitle();

	UserListView* fUserList;
	BScrollView* fUserScroll;
	BStringView* fCountLabel;
	BMessenger fTarget;
	// The rows by socket, so that a long list sent again and again costs no search of it.
	std::map<uint16, UserItem*> fUsers;
	IconEntry fIconCache[kMaxCachedIcons];
	int32 fIconCacheCount;
	BString fAssetsDir;
	// With the cache full, the last picture handed out uncached; kept until the next one.
	std::unique_ptr<BBitmap> fUncachedIcon;
};

#endif // USER_LIST_WINDOW_H
