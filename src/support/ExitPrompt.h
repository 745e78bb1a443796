/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef EXIT_PROMPT_H
#define EXIT_PROMPT_H

#include <Messenger.h>
#include <String.h>
#include <SupportDefs.h>

#include "WindowMessages.h"

class BAlert;
class BHandler;
class BMessage;

// Quitting while connected or while transfers run asks first, in an alert with Cancel and
// Quit; the answer comes to the window as kMsgQuitAnswer.
class ExitPrompt {
public:
	ExitPrompt();

	// True when nothing would be lost, or the user already chose Quit. Otherwise the alert
	// is shown, or brought forward when it is open already, and the answer goes to target.
	bool Allows(int32 transfers, bool connected, BHandler* target);
	// The alert's answer: true when it was Quit, after which Allows says yes.
	bool Answered(const BMessage* answer);

	static BString Text(int32 transfers);

private:
	BMessenger fAlert;
	BAlert* fAlertWindow;
	bool fConfirmed;
};

#endif // EXIT_PROMPT_H
