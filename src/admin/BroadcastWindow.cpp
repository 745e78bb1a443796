/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "BroadcastWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <Message.h>
#include <TextControl.h>


BroadcastWindow::BroadcastWindow(BRect frame, BLooper* target)
	:
	BWindow(frame, "Broadcast", B_TITLED_WINDOW, B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS
		| B_CLOSE_ON_ESCAPE, B_CURRENT_WORKSPACE),
	fText(nullptr),
	fTarget(target)
{
	fText = new BTextControl("broadcasttext", "Message to everyone:", "",
		new BMessage(kMsgSend));
	BButton* send = new BButton("send", "Send", new BMessage(kMsgSend));
	BButton* cancel = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));
	SetDefaultButton(send);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(fText)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.AddGlue(1.0)
			.Add(cancel)
			.Add(send)
		.End();
	fText->MakeFocus(true);
}


void
BroadcastWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgSend) {
		_Send();
		return;
	}
	BWindow::MessageReceived(message);
}


// An empty message is nothing to send: the window stays for the text.
void
BroadcastWindow::_Send()
{
	if (fText->TextLength() == 0)
		return;
	BMessage broadcast(kMsgSendBroadcast);
	broadcast.AddString("text", fText->Text());
	fTarget.SendMessage(&broadcast);
	Quit();
}
