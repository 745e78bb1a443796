/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsPostWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>


// Builds an editor around a prepared request and, on Post, sends a completed copy of it to the
// target. Whether a subject was given decides the layout, the first focus and the fields sent, and
// fSubject staying null carries that choice through to _Post.
NewsPostWindow::NewsPostWindow(BRect frame, const char* title, const BMessenger& target,
	const BMessage& request, const char* subject)
	:
	BWindow(frame, title, B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fSubject(nullptr),
	fText(new BTextView("posttext")),
	fPostBtn(new BButton("post", "Post", new BMessage(kMsgPost))),
	fTarget(target),
	fRequest(request)
{
	fText->SetWordWrap(true);
	fText->SetExplicitMinSize(BSize(360, 160));
	BScrollView* scroll = new BScrollView("postscroll", fText, 0, false, true, B_FANCY_BORDER);
	BButton* cancel = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));

	BLayoutBuilder::Group<> layout(this, B_VERTICAL);
	layout.SetInsets(B_USE_WINDOW_INSETS);
	if (subject != nullptr) {
		fSubject = new BTextControl("subject", "Subject:", subject, nullptr);
		layout.Add(fSubject);
	}
	layout.Add(scroll, 1.0)
		.AddGroup(B_HORIZONTAL)
			.AddGlue()
			.Add(cancel)
			.Add(fPostBtn)
		.End();
	// Typing starts at the first thing left to fill in: the subject when it is "", else the text.
	// Testing fSubject first keeps a null subject from being read.
	if (fSubject != nullptr && subject[0] == '\0')
		fSubject->MakeFocus(true);
	else
		fText->MakeFocus(true);
}


void
NewsPostWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgPost) {
		_Post();
		return;
	}
	BWindow::MessageReceived(message);
}


void
NewsPostWindow::_Post()
{
	// Only the text is required; an empty subject is still sent as "title".
	if (fText->TextLength() == 0)
		return;
	BMessage request(fRequest);
	request.AddString("text", fText->Text());
	if (fSubject != nullptr)
		request.AddString("title", fSubject->Text());
	fTarget.SendMessage(&request);
	// Must come last, as Quit deletes the window.
	Quit();
}
