/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "IconCell.h"

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <String.h>

#include "IconGrid.h"

namespace {

const float kIconSize = 16;

BString
IDText(uint16 iconID)
{
	BString text;
	text.SetToFormat("%u", (unsigned)iconID);
	return text;
}

}


IconCell::IconCell(BRect frame, int32 index, uint16 iconID, BBitmap* bitmap)
	:
	BView(frame, IDText(iconID).String(), B_FOLLOW_NONE, B_WILL_DRAW),
	fIndex(index),
	fIconID(iconID),
	fBitmap(bitmap),
	fSelected(false)
{
	SetToolTip(IDText(iconID).String());
}


IconCell::~IconCell()
{
	delete fBitmap;
}


void
IconCell::SetIcon(uint16 iconID, BBitmap* bitmap)
{
	delete fBitmap;
	fBitmap = bitmap;
	fIconID = iconID;
	SetToolTip(IDText(iconID).String());
	Invalidate();
}


void
IconCell::SetSelected(bool selected)
{
	if (fSelected == selected)
		return;
	fSelected = selected;
	Invalidate();
	AccessibleStateChanged();
}


BString
IconCell::AccessibleName() const
{
	BString name;
	name << (int32)fIconID;
	return name;
}


void
IconCell::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(fSelected ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : ViewColor());
	FillRect(bounds);
	if (fSelected) {
		SetHighColor(ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR));
		StrokeRect(bounds);
	}
	if (fBitmap == nullptr)
		return;

	float left = bounds.left + (bounds.Width() + 1 - kIconSize) / 2;
	float top = bounds.top + (bounds.Height() + 1 - kIconSize) / 2;
	SetDrawingMode(B_OP_ALPHA);
	SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
	DrawBitmap(fBitmap, fBitmap->Bounds(),
		BRect(left, top, left + kIconSize - 1, top + kIconSize - 1));
	SetDrawingMode(B_OP_COPY);
}


void
IconCell::MouseDown(BPoint)
{
	IconGrid* grid = dynamic_cast<IconGrid*>(Parent());
	if (grid == nullptr)
		return;
	grid->MakeFocus();
	grid->Select(fIndex);
}
