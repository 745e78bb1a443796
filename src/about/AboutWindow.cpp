/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AboutWindow.h"

#include <Button.h>
#include <LayoutBuilder.h>
#include <Message.h>

#include "AboutView.h"
#include "CreditsView.h"


AboutWindow::AboutWindow(const char* appRootPath)
	:
	BWindow(BRect(0, 0, 300, 400), "About Quillfen", B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE),
	fView(new AboutView(appRootPath))
{
	CreditsView* credits = new CreditsView();
	BButton* okButton = new BButton("ok", "OK", new BMessage(kMsgOK));
	SetDefaultButton(okButton);

	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.Add(fView)
		.Add(credits)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.SetInsets(0, 5, 0, 10)
			.AddGlue(1.0)
			.Add(okButton)
			.AddGlue(1.0)
		.End();

	CenterOnScreen();
}


void
AboutWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgOK:
			PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}
