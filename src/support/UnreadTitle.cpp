/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UnreadTitle.h"

#include <cinttypes>

#include <Window.h>


// Keeps the plain title and the count apart, and _Show() rebuilds the window's title from both
// after a change.
UnreadTitle::UnreadTitle(const char* title)
	:
	fTitle(title),
	fCount(0)
{
}


void
UnreadTitle::SetTitle(BWindow* window, const char* title)
{
	// The count stays, so a renamed window still shows it.
	fTitle = title;
	_Show(window);
}


void
UnreadTitle::Add(BWindow* window, int32 count)
{
	if (count <= 0)
		return;
	// Adds up until the window is activated: 2, then 3, shows "(5 unread)".
	fCount += count;
	_Show(window);
	window->RequestAttention();
}


void
UnreadTitle::Activated(BWindow* window, bool active)
{
	if (!active || fCount == 0)
		return;
	fCount = 0;
	_Show(window);
}


void
UnreadTitle::_Show(BWindow* window) const
{
	BString title(fTitle);
	if (fCount > 0)
		title.SetToFormat("%s (%" PRId32 " unread)", fTitle.String(), fCount);
	window->SetTitle(title.String());
}
