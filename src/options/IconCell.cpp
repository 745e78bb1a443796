/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "IconCell.h"

#include <cstring>

#include <Bitmap.h>
#include <InterfaceDefs.h>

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

// The path as a file URL, every byte but letters, digits, "-._~" and "/" percent-encoded:
// a space, "#" or quote in a folder's name still reaches the picture, and none is markup.
BString
FileUrl(const char* path)
{
	BString url("file://");
	for (const char* c = path; *c != '\0'; c++) {
		unsigned char byte = (unsigned char)*c;
		bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
			|| (byte >= '0' && byte <= '9') || strchr("-._~/", byte) != nullptr;
		if (plain)
			url.Append(c, 1);
		else
			url << BString().SetToFormat("%%%02X", byte);
	}
	return url;
}

}


IconCell::IconCell(BRect frame, int32 index, uint16 iconID, BBitmap* bitmap,
	const char* picturePath)
	:
	BView(frame, IDText(iconID).String(), B_FOLLOW_NONE, B_WILL_DRAW),
	fIndex(index),
	fIconID(iconID),
	fBitmap(bitmap),
	fPicturePath(picturePath),
	fSelected(false)
{
	_UpdateToolTip();
}


IconCell::~IconCell()
{
	delete fBitmap;
}


void
IconCell::SetIcon(uint16 iconID, BBitmap* bitmap, const char* picturePath)
{
	delete fBitmap;
	fBitmap = bitmap;
	fIconID = iconID;
	fPicturePath = picturePath;
	_UpdateToolTip();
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


// The picture at its own size with the number beside it; the number alone when there is no
// picture to show.
void
IconCell::_UpdateToolTip()
{
	if (fBitmap == nullptr || fPicturePath.IsEmpty()) {
		SetToolTip(IDText(fIconID).String());
		return;
	}
	BRect bounds = fBitmap->Bounds();
	BString tip;
	tip.SetToFormat("<img src=\"%s\" width=\"%d\" height=\"%d\" align=\"middle\">&nbsp;%s",
		FileUrl(fPicturePath.String()).String(), (int)bounds.Width() + 1,
		(int)bounds.Height() + 1, IDText(fIconID).String());
	SetToolTip(tip.String());
}
