/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

// The menu bar of a window, a view in its layout (a QMenuBar).
class BMenuBar : public BMenu {
public:
	BMenuBar(const char* name, menu_layout layout = B_ITEMS_IN_ROW);
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
};

#endif // _MENU_BAR_H
