/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef BROADCAST_WINDOW_H
#define BROADCAST_WINDOW_H

#include <Messenger.h>
#include <Window.h>

#include "WindowMessages.h"

class BLooper;
class BTextControl;

// Asks for a message to every user on the server; Send hands it to the target and closes.
class BroadcastWindow : public BWindow {
public:
	BroadcastWindow(BRect frame, BLooper* target);

	void MessageReceived(BMessage* message) override;

private:
	enum {
		kMsgSend = 'bcok'
	};

	void _Send();

	BTextControl* fText;
	BMessenger fTarget;
};

#endif // BROADCAST_WINDOW_H
