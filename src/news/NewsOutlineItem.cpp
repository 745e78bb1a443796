/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsOutlineItem.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"


namespace {

// Draws one row of the outline, a bundle with a triangle or a category with its article count, and
// says the same in words for assistive tools. The indent comes from Level, which is the path's
// length less one, and the triangle's direction from the open flag that the window sets.
const float kIndent = 16;
const float kLeft = 4;
const float kTriangle = 8;
const float kRightMargin = 6;

}	// namespace


NewsOutlineItem::NewsOutlineItem(const char* name, const NewsPath& path, bool bundle,
	int32 count)
	:
	BStringItem(name),
	fPath(path),
	fBundle(bundle),
	fCount(count),
	fOpen(false)
{
}


BString
NewsOutlineItem::AccessibleName() const
{
	BString name(ServerName::Shown(Text()));
	if (fBundle)
		name << ", bundle, " << (fOpen ? "open" : "closed");
	else
		name << ", category, " << fCount << (fCount == 1 ? " article" : " articles");
	return name;
}


void
NewsOutlineItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);
	// A copy, since the bold face must not reach the shared plain font.
	BFont font(be_plain_font);
	if (fBundle)
		font.SetFace(B_BOLD_FACE);
	owner->SetFont(&font, B_FONT_ALL);
	font_height height;
	font.GetHeight(&height);
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;
	// A path of three names has level 2, so x is 4 + 32 = 36 pixels from the left.
	float x = frame.left + kLeft + kIndent * (float)Level();
	rgb_color text = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);
	owner->SetHighColor(text);
	if (fBundle) {
		float middle = frame.top + frame.Height() / 2;
		// Open is drawn pointing down, closed pointing right.
		if (fOpen) {
			owner->StrokeLine(BPoint(x, middle - 3), BPoint(x + kTriangle, middle - 3));
			owner->StrokeLine(BPoint(x, middle - 3), BPoint(x + kTriangle / 2, middle + 3));
			owner->StrokeLine(BPoint(x + kTriangle, middle - 3),
				BPoint(x + kTriangle / 2, middle + 3));
		} else {
			owner->StrokeLine(BPoint(x + 2, middle - 4), BPoint(x + 2, middle + 4));
			owner->StrokeLine(BPoint(x + 2, middle - 4), BPoint(x + 7, middle));
			owner->StrokeLine(BPoint(x + 2, middle + 4), BPoint(x + 7, middle));
		}
	}
	// The triangle's room is kept for categories too, so names of one level line up.
	owner->DrawString(ServerName::Shown(Text()).String(), BPoint(x + kTriangle + 6, baseline));
	if (fBundle)
		return;
	BString count;
	count << fCount;
	owner->SetHighColor(IsSelected() ? text : ReadableColor::Dimmed(text, owner->LowColor()));
	// The count is measured first so that its last digit ends 6 pixels from the right edge.
	float width = owner->StringWidth(count.String());
	owner->DrawString(count.String(), BPoint(frame.right - kRightMargin - width, baseline));
}
