/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UserItem.h"

#include <cmath>

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"
#include "UserIconSource.h"

namespace {

const float kIconSize = 16;
const float kIconLeft = 4;
const float kIconGap = 6;
const float kDotSize = 12;

const rgb_color kAdminRed = {200, 0, 0, 255};

}	// namespace


UserItem::UserItem(uint16 socket, uint16 icon, uint16 color, const char* nick,
	UserIconSource* icons)
	:
	BStringItem(nick),
	fSocket(socket),
	fIcon(icon),
	fColor(color),
	fIcons(icons)
{
}


void
UserItem::SetNick(const char* nick)
{
	SetText(nick);
}


void
UserItem::SetIcon(uint16 icon)
{
	fIcon = icon;
}


void
UserItem::SetColor(uint16 color)
{
	fColor = color;
}


// The list has no horizontal scroller: a row is as wide as the list, and its height comes
// from the font alone, so a join measures no nickname.
void
UserItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	SetWidth(owner->Bounds().Width());
	SetHeight(std::ceil(height.ascent) + std::ceil(height.descent) + std::ceil(height.leading)
		+ 4);
}


void
UserItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);

	BFont font(be_plain_font);
	owner->SetFont(&font);
	font_height height;
	font.GetHeight(&height);
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;

	float x = frame.left + kIconLeft;
	float top = frame.top + (frame.Height() - kIconSize) / 2;
	BBitmap* icon = fIcons != nullptr ? fIcons->IconForID(fIcon) : nullptr;
	if (icon != nullptr) {
		owner->SetDrawingMode(B_OP_ALPHA);
		owner->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
		owner->DrawBitmap(icon, icon->Bounds(),
			BRect(x, top, x + kIconSize - 1, top + kIconSize - 1));
		owner->SetDrawingMode(B_OP_COPY);
	} else {
		BRect dot(x, frame.top + (frame.Height() - kDotSize) / 2, x + kDotSize,
			frame.top + (frame.Height() + kDotSize) / 2);
		rgb_color dotColor = _DotColor();
		owner->SetHighColor(dotColor);
		owner->FillEllipse(dot);
		owner->SetHighColor(tint_color(dotColor, B_DARKEN_2_TINT));
		owner->StrokeEllipse(dot);
	}

	owner->SetHighColor(IsSelected() ? _TextColor()
		: ReadableColor::On(_TextColor(), owner->LowColor()));
	owner->DrawString(ServerName::Shown(Text()).String(), BPoint(x + kIconSize + kIconGap,
		baseline));
}


BString
UserItem::AccessibleName() const
{
	BString name(ServerName::Shown(Text()));
	if ((fColor & 2) != 0)
		name << ", administrator";
	if ((fColor & 1) != 0)
		name << ", away";
	return name;
}


// The dot stands for the whole flags word; only these values have colours of their own.
rgb_color
UserItem::_DotColor() const
{
	switch (fColor) {
		case 1:
			return make_color(200, 0, 0, 255);
		case 2:
			return make_color(128, 0, 128, 255);
		case 3:
			return make_color(0, 128, 0, 255);
		default:
			return make_color(50, 100, 180, 255);
	}
}


rgb_color
UserItem::_TextColor() const
{
	if (IsSelected())
		return ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR);
	if ((fColor & 2) != 0)
		return kAdminRed;
	return ui_color(B_LIST_ITEM_TEXT_COLOR);
}
