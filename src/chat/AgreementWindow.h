/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef AGREEMENT_WINDOW_H
#define AGREEMENT_WINDOW_H

#include <Messenger.h>
#include <Window.h>

#include "WindowMessages.h"

class BLooper;
class BTextView;

// Shows a server's agreement, as wide as its lines where the screen has room, and reports one
// answer, accept or decline, to its target.
class AgreementWindow : public BWindow {
public:
	AgreementWindow(BRect frame, BLooper* target, const char* text);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void _FitToText(const char* text);
	bool _Respond(uint32 answer);

	BTextView* fTextView;
	BMessenger fTarget;
	bool fResponded;
};

#endif // AGREEMENT_WINDOW_H
