/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ToolbarView.h"

#include <Window.h>


ToolbarView::ToolbarView(float spacing, BMessage* drawn)
	:
	BGroupView("toolbar", B_HORIZONTAL, spacing),
	fDrawn(drawn)
{
	SetFlags(Flags() | B_WILL_DRAW);
}


void
ToolbarView::Draw(BRect)
{
	if (fDrawn == nullptr || Window() == nullptr)
		return;
	Window()->PostMessage(fDrawn.get());
	fDrawn.reset();
}
