/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomMemberItem.h"

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "BitmapLoader.h"
#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"

namespace {

// Draws one row of the member list: the background, then an icon or a dot, then the nickname. The
// icon is looked up once, in the constructor, and the item owns it, so redrawing loads nothing.
// The drawn name and the accessible name go through the same conversion and so agree.
const float kIconSize = 16;
const float kIconLeft = 4;
const float kIconGap = 6;
const float kDotSize = 12;
const rgb_color kDotColor = {50, 100, 180, 255};

}	// namespace


RoomMemberItem::RoomMemberItem(uint16 socket, uint16 icon, const char* nick,
	const char* assetsPath)
	:
	BStringItem(nick),
	fSocket(socket),
	fIcon(BitmapLoader::UserIcon(assetsPath, icon))
{
}


// Here, where BBitmap is complete.
RoomMemberItem::~RoomMemberItem() = default;


void
RoomMemberItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);
	BFont font(be_plain_font);
	owner->SetFont(&font);
	font_height height;
	font.GetHeight(&height);
	// Centres the text's ascent and descent in the row: with a height of 19, ascent 12 and descent
	// 3, the baseline is 14 below the top, leaving 2 free above and below.
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;
	float x = frame.left + kIconLeft;
	float top = frame.top + (frame.Height() - kIconSize) / 2;
	if (fIcon != nullptr) {
		owner->SetDrawingMode(B_OP_ALPHA);
		owner->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
		// A BRect includes its right and bottom edges, so 16 pixels end at x + 15.
		owner->DrawBitmap(fIcon.get(), fIcon->Bounds(),
			BRect(x, top, x + kIconSize - 1, top + kIconSize - 1));
		owner->SetDrawingMode(B_OP_COPY);
	} else {
		owner->SetHighColor(kDotColor);
		owner->FillEllipse(BRect(x, frame.top + (frame.Height() - kDotSize) / 2, x + kDotSize,
			frame.top + (frame.Height() + kDotSize) / 2));
	}
	owner->SetHighColor(IsSelected() ? ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR)
		: ReadableColor::On(ui_color(B_LIST_ITEM_TEXT_COLOR), owner->LowColor()));
	// The name starts 26 from the left edge with an icon or a dot, so names line up.
	owner->DrawString(ServerName::Shown(Text()).String(), BPoint(x + kIconSize + kIconGap,
		baseline));
}


BString
RoomMemberItem::AccessibleName() const
{
	return ServerName::Shown(Text());
}
