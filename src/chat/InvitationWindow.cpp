/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "InvitationWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <Message.h>
#include <String.h>
#include <StringView.h>

#include "MainShortcuts.h"


InvitationWindow::InvitationWindow(BRect frame, BLooper* target, uint32 room, const char* nick)
	:
	BWindow(frame, "Private Chat Invitation", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_NOT_RESIZABLE | B_AUTO_UPDATE_SIZE_LIMITS, B_CURRENT_WORKSPACE),
	fTarget(target),
	fRoom(room),
	fNick(nick),
	fResponded(false)
{
	MainShortcuts::AddTo(this);
	BString text;
	text.SetToFormat("%s invites you to a private chat.", nick);
	BStringView* label = new BStringView("invitation", text.String());
	BButton* join = new BButton("join", "Join", new BMessage(kMsgJoinRoom));
	BButton* decline = new BButton("decline", "Decline", new BMessage(kMsgDeclineRoom));

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(label)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING)
			.AddGlue(1.0)
			.Add(decline)
			.Add(join)
		.End();
}


void
InvitationWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgJoinRoom:
		case kMsgDeclineRoom:
			_Respond(message->what);
			PostMessage(B_QUIT_REQUESTED);
			break;
		case kMsgWithdrawInvitation:
			fResponded = true;
			PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
InvitationWindow::QuitRequested()
{
	_Respond(kMsgDeclineRoom);
	return true;
}


void
InvitationWindow::_Respond(uint32 answer)
{
	if (fResponded)
		return;
	fResponded = true;
	BMessage message(answer);
	message.AddUInt32("room", fRoom);
	message.AddString("nick", fNick);
	fTarget.SendMessage(&message);
}
