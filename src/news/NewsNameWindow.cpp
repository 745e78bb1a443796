/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsNameWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <TextControl.h>


// Builds a small form around a prepared request and sends a completed copy back to the target. The
// request already holds the command and path, so this window needs to know nothing about either.
// Cancel and Escape close it without sending.
NewsNameWindow::NewsNameWindow(BRect frame, const char* title, const BMessenger& target,
	const BMessage& request)
	:
	BWindow(frame, title, B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE, B_CURRENT_WORKSPACE),
	fName(new BTextControl("name", "Name:", "", nullptr)),
	fTarget(target),
	fRequest(request)
{
	BButton* create = new BButton("create", "Create", new BMessage(kMsgCreate));
	BButton* cancel = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));
	fName->SetExplicitMinSize(BSize(280, B_SIZE_UNSET));
	BLayoutBuilder::Group<>(this, B_VERTICAL)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(fName)
		.AddGroup(B_HORIZONTAL)
			.AddGlue()
			.Add(cancel)
			.Add(create)
		.End();
	SetDefaultButton(create);
	fName->MakeFocus(true);
}


void
NewsNameWindow::MessageReceived(BMessage* message)
{
	if (message->what != kMsgCreate) {
		BWindow::MessageReceived(message);
		return;
	}
	// The window stays open here, so a name can still be typed.
	if (fName->TextLength() == 0)
		return;
	BMessage request(fRequest);
	request.AddString("name", fName->Text());
	fTarget.SendMessage(&request);
	// Quit deletes the window, so no member may be used after it.
	Quit();
}
