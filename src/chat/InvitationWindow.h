/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef INVITATION_WINDOW_H
#define INVITATION_WINDOW_H

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "WindowMessages.h"

class BLooper;

// An invitation into a private chat room: "NICK invites you to a private chat.", with Join
// and Decline. Closing it unanswered declines. The target hears one answer, with "room" and
// the inviter's "nick".
class InvitationWindow : public BWindow {
public:
	InvitationWindow(BRect frame, BLooper* target, uint32 room, const char* nick);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	uint32 Room() const { return fRoom; }

private:
	void _Respond(uint32 answer);

	BMessenger fTarget;
	uint32 fRoom;
	BString fNick;
	bool fResponded;
};

#endif // INVITATION_WINDOW_H
