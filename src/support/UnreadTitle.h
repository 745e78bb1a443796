/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef UNREAD_TITLE_H
#define UNREAD_TITLE_H

#include <String.h>

class BWindow;

// A window's title with the count of what came while the user was not looking
// ("Chat (2 unread)"). A new count asks the desktop for attention; activating the window
// clears it.
class UnreadTitle {
public:
	explicit UnreadTitle(const char* title);

	void SetTitle(BWindow* window, const char* title);
	void Add(BWindow* window, int32 count);
	// For the window's WindowActivated().
	void Activated(BWindow* window, bool active);

private:
	void _Show(BWindow* window) const;

	BString fTitle;
	int32 fCount;
};

#endif // UNREAD_TITLE_H
