/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "IconItem.h"

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>


namespace {

// Draws a list row from left to right: the background, the icon blended by its alpha, then the id
// as text. Update fixes the row's height, and DrawItem centres both icon and text within the frame
// it is given.
const float kIconSize = 16;
const float kIconLeft = 6;
const float kIconGap = 8;
const float kRowHeight = 22;

}	// namespace


IconItem::IconItem(uint16 iconID, BBitmap* bitmap)
	:
	BListItem(0, true),
	fIconID(iconID),
	fBitmap(bitmap)
{
}


IconItem::~IconItem()
{
	delete fBitmap;
}


void
IconItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	// An unselected row is filled only on a complete redraw; a selected one is filled each time.
	if (IsSelected() || complete) {
		owner->SetHighColor(IsSelected() ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)
			: owner->ViewColor());
		owner->FillRect(frame);
	}

	float x = frame.left + kIconLeft;
	float top = frame.top + (frame.Height() - kIconSize) / 2;
	if (fBitmap != nullptr) {
		owner->SetDrawingMode(B_OP_ALPHA);
		owner->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
		owner->DrawBitmap(fBitmap, fBitmap->Bounds(),
			BRect(x, top, x + kIconSize - 1, top + kIconSize - 1));
		owner->SetDrawingMode(B_OP_COPY);
	}

	owner->SetFont(be_plain_font);
	font_height height;
	owner->GetFontHeight(&height);
	// Centres the span from ascent to descent: height 22, ascent 12 and descent 4 put the baseline
	// 15 below the top.
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;

	owner->SetHighColor(ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR));
	BString id;
	id.SetToFormat("%u", (unsigned)fIconID);
	owner->DrawString(id.String(), BPoint(x + kIconSize + kIconGap, baseline));
}


void
IconItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	// Must follow the base call, which sets a height from the font.
	SetHeight(kRowHeight);
}
