/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "StringItem.h"

#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

namespace {

// Space between the row's left edge and its text.
const float kTextInset = 4.0f;

} // namespace


BStringItem::BStringItem(const char* text)
	:
	fText(text),
	fBaselineOffset(0)
{
}


void
BStringItem::SetText(const char* text)
{
	// Only the text changes; width and height stay as last measured until Update() runs again.
	fText.SetTo(text);
}


void
BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color lowColor = owner->LowColor();
	// An unselected row is cleared only on a complete redraw; otherwise the text goes over what is
	// there.
	if (IsSelected() || complete) {
		owner->SetLowColor(IsSelected()
			? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : owner->ViewColor());
		owner->FillRect(frame, B_SOLID_LOW);
	} else
		owner->SetLowColor(owner->ViewColor());

	owner->SetHighColor(ui_color(IsSelected()
		? B_LIST_SELECTED_ITEM_TEXT_COLOR : B_LIST_ITEM_TEXT_COLOR));
	owner->DrawString(fText.String(), BPoint(frame.left + kTextInset,
		frame.top + fBaselineOffset));
	owner->SetLowColor(lowColor);
}


void
BStringItem::Update(BView*, const BFont* font)
{
	SetWidth(font->StringWidth(fText.String()) + kTextInset);
	font_height height;
	font->GetHeight(&height);
	// With ascent 11.2, descent 3 and leading 1, the baseline is 2 + 12 = 14 below the top and the
	// row is 12 + 3 + 1 + 4 = 20 high.
	fBaselineOffset = 2 + std::ceil(height.ascent + height.leading / 2);
	SetHeight(std::ceil(height.ascent) + std::ceil(height.descent)
		+ std::ceil(height.leading) + 4);
}
