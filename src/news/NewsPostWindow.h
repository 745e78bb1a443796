/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A window to write a message board post ("New Post") or an article or a reply, which has
 * a Subject field too. Post sends the request message given, with "text" (and "title") added,
 * to the News window and closes; an empty text is not posted.
 */
#ifndef NEWS_POST_WINDOW_H
#define NEWS_POST_WINDOW_H

#include <Message.h>
#include <Messenger.h>
#include <Window.h>

class BButton;
class BTextControl;
class BTextView;

class NewsPostWindow : public BWindow {
public:
	enum {
		kMsgPost = 'nppo'
	};

	// A null subject makes a board post window, without a Subject field.
	NewsPostWindow(BRect frame, const char* title, const BMessenger& target,
		const BMessage& request, const char* subject);

	void MessageReceived(BMessage* message) override;

private:
	void _Post();

	BTextControl* fSubject;
	BTextView* fText;
	BButton* fPostBtn;
	BMessenger fTarget;
	BMessage fRequest;
};

#endif // NEWS_POST_WINDOW_H
