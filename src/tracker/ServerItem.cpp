/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ServerItem.h"

#include <cstring>

#include <Font.h>
#include <InterfaceDefs.h>
#include <String.h>
#include <View.h>

#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"


namespace {

// Space kept free at both the left and the right edge of a row.
const float kTextInset = 6;


// Copies at most size - 1 bytes, never splitting a UTF-8 character.
void
CopyText(char* destination, size_t size, const char* source)
{
	size_t length = strlen(source);
	// The size must be at least 1, as the terminating zero needs a byte; the callers pass the
	// sizes of whole arrays.
	if (length >= size) {
		length = size - 1;
		// Steps back while the first byte left out is a continuation byte. With size 3 and "aé"
		// (61 C3 A9), length starts at 2, source[2] is A9, so it drops to 1 and only "a" is
		// copied.
		while (length > 0 && (source[length] & 0xC0) == 0x80)
			length--;
	}
	memcpy(destination, source, length);
	destination[length] = '\0';
}


float
LineHeight(const font_height& height)
{
	return height.ascent + height.descent + height.leading;
}

}	// namespace


ServerItem::ServerItem(const char* name, const char* desc, const char* address, uint16 port,
	uint16 users)
	:
	BStringItem(name),
	fPort(port),
	fUsers(users)
{
	// A null becomes an empty string. An address is cut to 63 bytes at most, a description to 255.
	CopyText(fAddress, sizeof(fAddress), address != nullptr ? address : "");
	CopyText(fDesc, sizeof(fDesc), desc != nullptr ? desc : "");
}


void
ServerItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);

	BFont bold(be_bold_font);
	owner->SetFont(&bold);
	font_height height;
	bold.GetHeight(&height);
	float line = LineHeight(height);
	// The bold font's metrics space all three lines, the plain ones too. With ascent 10, descent
	// 3, leading 1 and frame.top 0, a line is 14 and the baselines lie at 12, 27 and 41.
	float nameBaseline = frame.top + height.ascent + 2;
	float descBaseline = nameBaseline + line + 1;
	float addressBaseline = descBaseline + line;

	rgb_color textColor = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);
	owner->SetHighColor(textColor);
	owner->DrawString(ServerName::Shown(Text()).String(),
		BPoint(frame.left + kTextInset, nameBaseline));

	// A selected row keeps the desktop's selection colours throughout.
	rgb_color grey = IsSelected() ? textColor
		: ReadableColor::Dimmed(textColor, owner->LowColor());
	BFont plain(be_plain_font);
	// Has to be set before StringWidth() and TruncateString() below, as both measure with the
	// view's current font.
	owner->SetFont(&plain);
	BString users;
	users.SetToFormat("%u user%s", (unsigned)fUsers, fUsers == 1 ? "" : "s");
	owner->SetHighColor(grey);
	owner->DrawString(users.String(), BPoint(frame.right - kTextInset
		- owner->StringWidth(users.String()), nameBaseline));

	// A copy for display: the cut to the row's width never reaches fDesc.
	BString desc(ServerName::Shown(fDesc));
	owner->TruncateString(&desc, B_TRUNCATE_END, frame.Width() - 2 * kTextInset);
	owner->SetHighColor(IsSelected() ? textColor
		: ReadableColor::On(tint_color(textColor, B_LIGHTEN_1_TINT), owner->LowColor()));
	owner->DrawString(desc.String(), BPoint(frame.left + kTextInset, descBaseline));

	BString address;
	address.SetToFormat("%s:%u", fAddress, (unsigned)fPort);
	owner->SetHighColor(grey);
	owner->DrawString(address.String(), BPoint(frame.left + kTextInset, addressBaseline));
}


BString
ServerItem::AccessibleName() const
{
	BString name(ServerName::Shown(Text()));
	name << ", " << (int32)fUsers << (fUsers == 1 ? " user" : " users");
	// Without a description the name ends after the count, as in "Loopback, 1 user", with no comma
	// left over.
	if (fDesc[0] != '\0')
		name << ", " << ServerName::Shown(fDesc);
	return name;
}


void
ServerItem::Update(BView* owner, const BFont* font)
{
	BStringItem::Update(owner, font);
	font_height height;
	font->GetHeight(&height);
	// Comes after the base class's Update, which sets a height for a single line. The three lines
	// and the 8 extra have to cover the baselines DrawItem computes, so a change there needs one
	// here.
	SetHeight(3 * LineHeight(height) + 8);
}
