/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ROOM_WINDOW_H
#define ROOM_WINDOW_H

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "InputHistory.h"
#include "UnreadTitle.h"
#include "WindowMessages.h"

class BButton;
class BListView;
class BLooper;
class BScrollView;
class BTextControl;
class BTextView;
class RoomMemberItem;

// A private chat room: its own transcript in the chat's colours and font, an input line, the
// subject, and the members with their icons. The window is known to the controller by a key
// of its own, since a room being created has no id yet; it shows what the controller tells
// it the server confirmed, and closing it leaves the room.
class RoomWindow : public BWindow {
public:
	RoomWindow(BRect frame, BLooper* target, int32 key, const char* name,
		const char* assetsPath);
	virtual ~RoomWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void WindowActivated(bool active) override;

	int32 Key() const { return fKey; }

private:
	enum {
		kMsgInput = 'rmin',
		kMsgSubjectEntered = 'rmse',
		kMsgInvitePressed = 'rmip'
	};

	void _Entered(BMessage* message);
	void _Ended();
	void _EnableControls();
	void _AddMember(BMessage* message, int32 index, bool announce);
	void _RemoveMember(BMessage* message);
	void _SetSubject(const char* subject);
	void _SendInput();
	void _SendSubject();
	void _ToTarget(BMessage* message);
	void _ShowInviteMenu(BMessage* message);
	void _Append(const char* text, rgb_color color, bool incoming);
	RoomMemberItem* _FindMember(uint16 socket, int32* index = nullptr) const;
	void _UpdateTitle();
	BString _MemberNames() const;

	BTextView* fTranscript;
	BScrollView* fTranscriptScroll;
	BTextControl* fInput;
	BTextControl* fSubject;
	BListView* fMembers;
	BButton* fInviteButton;
	BMessenger fTarget;
	int32 fKey;
	// Shown in the title until the server lists the members.
	BString fName;
	BString fSubjectText;
	BString fAssetsPath;
	bool fEntered;
	AccessPrivileges fPrivileges;
	InputHistory fHistory;
	UnreadTitle fUnread;
};

#endif // ROOM_WINDOW_H
