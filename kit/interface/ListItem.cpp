/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ListItem.h"

#include <cmath>

#include <Font.h>
#include <View.h>


BListItem::BListItem()
	:
	fTop(0),
	fWidth(0),
	fHeight(0),
	fSelected(false),
	fEnabled(true)
{
}


void
BListItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	SetWidth(owner->Bounds().Width());
	SetHeight(std::ceil(height.ascent + height.descent + height.leading));
}


BString
BListItem::AccessibleName() const
{
	return BString();
}
