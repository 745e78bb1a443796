/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef MESSAGE_WINDOW_H
#define MESSAGE_WINDOW_H

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "InputHistory.h"
#include "UnreadTitle.h"
#include "WindowMessages.h"

class BButton;
class BLooper;
class BScrollView;
class BTextControl;
class BTextView;

// A private conversation with one user, known by the socket id the server gave that user.
class MessageWindow : public BWindow {
public:
	enum {
		kMsgInvitePressed = 'pmiv',
		kMsgPMGetInfo = 'pmgi'
	};

	MessageWindow(BRect frame, BLooper* target, uint16 socket, const char* nick);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void WindowActivated(bool active) override;

	uint16 Socket() const { return fSocket; }
	const char* Nick() const { return fNick.String(); }
	void SetNick(const char* nick);
	void AppendIncoming(const char* nick, const char* text);
	void AppendOutgoing(const char* text);

private:
	void _Received(BMessage* message);
	void _Send();
	void _InviteToRoom();
	// A screen reader names the input after the person: "Message to NICK".
	void _NameInput();
	void _GetInfo();
	void _AppendStyled(const char* prefix, rgb_color prefixColor, const char* text);
	void _End(const char* format, const char* why);

	BTextView* fChatView;
	BScrollView* fChatScroll;
	BTextControl* fInput;
	BButton* fInviteButton;
	BButton* fInfoButton;
	BMessenger fTarget;
	uint16 fSocket;
	BString fNick;
	// Messages that came while the window was not active, until it is activated.
	UnreadTitle fUnread;
	InputHistory fHistory;
	// Over: the input stays disabled, whatever the privileges say.
	bool fEnded;
};

#endif // MESSAGE_WINDOW_H
