/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Asks for the name of a new bundle or category. Create sends the request message given,
 * with "name" added, to the News window and closes; an empty name is not sent.
 */
#ifndef NEWS_NAME_WINDOW_H
#define NEWS_NAME_WINDOW_H

#include <Message.h>
#include <Messenger.h>
#include <Window.h>

class BTextControl;

class NewsNameWindow : public BWindow {
public:
	enum {
		kMsgCreate = 'nncr'
	};

	NewsNameWindow(BRect frame, const char* title, const BMessenger& target,
		const BMessage& request);

	void MessageReceived(BMessage* message) override;

private:
	BTextControl* fName;
	BMessenger fTarget;
	BMessage fRequest;
};

#endif // NEWS_NAME_WINDOW_H
