/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UserInfoWindow.h"

#include <Font.h>
#include <LayoutBuilder.h>
#include <ScrollView.h>
#include <String.h>
#include <TextView.h>

#include "ServerName.h"


UserInfoWindow::UserInfoWindow(BRect frame, const char* nick, const char* text)
	:
	BWindow(frame, "User Info", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fTextView(nullptr)
{
	BString title;
	title.SetToFormat("User Info \xE2\x80\x94 %s", ServerName::Shown(nick).String());
	SetTitle(title.String());

	// The servers line their texts up in columns.
	fTextView = new BTextView("infotext");
	fTextView->SetFontAndColor(be_fixed_font);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(true);
	fTextView->SetWordWrap(false);
	fTextView->SetText(text);
	BScrollView* scroll = new BScrollView("infoscroll", fTextView, 0, true, true,
		B_FANCY_BORDER);

	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.Add(scroll, 1.0);
}
