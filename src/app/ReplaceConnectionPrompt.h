/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef REPLACE_CONNECTION_PROMPT_H
#define REPLACE_CONNECTION_PROMPT_H

#include <String.h>
#include <SupportDefs.h>

#include "WindowMessages.h"

class BHandler;
class BMessage;

// A connection request while connected asks first, in an alert with Cancel and Connect; the
// answer comes to the window as kMsgReplaceAnswer, a copy of the request.
class ReplaceConnectionPrompt {
public:
	// True when the request goes ahead now: current is null (not connected) or the user has
	// agreed to this request. Otherwise the alert asks and the answer goes to target; it names
	// the new server with its port where that differs from currentPort.
	static bool Allows(const BMessage* request, const char* current, uint16 currentPort,
		BHandler* target);
	// B_OK, and the request to carry out, when the answer was Connect.
	static status_t Answered(const BMessage* answer, BMessage* request);

	static BString Text(const char* current, const char* next);
};

#endif // REPLACE_CONNECTION_PROMPT_H
