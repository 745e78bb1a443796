/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef PROMPT_WINDOW_H
#define PROMPT_WINDOW_H

#include <Message.h>
#include <Messenger.h>
#include <Window.h>

class BTextControl;

// A small window that asks one thing: a question with Cancel and an action button, and, for
// a name, a text field. The action posts the reply message to the target, with "text" (the
// field's text) when there is a field; an empty name is not taken. Cancel, Escape and the
// close box post nothing.
class PromptWindow : public BWindow {
public:
	enum {
		kMsgAct = 'pwac'
	};

	// field: the text field's label, or null for a question alone.
	PromptWindow(const char* title, const char* question, const char* action,
		const char* field, const char* initialText, BMessenger target, const BMessage& reply);

	void MessageReceived(BMessage* message) override;

private:
	void _Act();

	BTextControl* fField;
	BMessenger fTarget;
	BMessage fReply;
};

#endif // PROMPT_WINDOW_H
