/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "PromptWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <StringView.h>
#include <TextControl.h>


// Builds the prompt and sends at most one reply. The action button posts kMsgAct to the window,
// MessageReceived() passes it to _Act(), and that sends a copy of fReply and quits. A null fField
// marks a question alone.
PromptWindow::PromptWindow(const char* title, const char* question, const char* action,
	const char* field, const char* initialText, BMessenger target, const BMessage& reply)
	:
	BWindow(BRect(0, 0, 340, 100), title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
		B_NOT_ZOOMABLE | B_NOT_RESIZABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fField(nullptr),
	fTarget(target),
	fReply(reply)
{
	BStringView* label = new BStringView("question", question);
	BButton* cancel = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));
	BButton* act = new BButton("act", action, new BMessage(kMsgAct));
	SetDefaultButton(act);
	if (field != nullptr) {
		fField = new BTextControl("field", field, initialText != nullptr ? initialText : "",
			nullptr);
	}

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(label)
		.Add(fField != nullptr ? static_cast<BView*>(fField) : new BStringView("gap", ""))
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING)
			.AddGlue(1.0)
			.Add(cancel)
			.Add(act)
		.End();
	// Comes after the layout, since a view takes the focus only once it is attached to a window.
	if (fField != nullptr)
		fField->MakeFocus(true);
	CenterOnScreen();
}


void
PromptWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgAct) {
		_Act();
		return;
	}
	BWindow::MessageReceived(message);
}


void
PromptWindow::_Act()
{
	BMessage reply(fReply);
	if (fField != nullptr) {
		// An empty field sends nothing and leaves the window open.
		if (fField->Text()[0] == '\0')
			return;
		reply.AddString("text", fField->Text());
	}
	fTarget.SendMessage(&reply);
	// Must come last: Quit() deletes the window and does not return when called from its own
	// thread.
	Quit();
}
