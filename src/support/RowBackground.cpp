/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RowBackground.h"

#include <InterfaceDefs.h>
#include <View.h>


void
RowBackground::Draw(BView* owner, BRect frame, bool selected, bool complete)
{
	rgb_color background = selected ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)
		: owner->ViewColor();
	if (selected || complete) {
		owner->SetHighColor(background);
		owner->FillRect(frame);
	}
	owner->SetLowColor(background);
}
