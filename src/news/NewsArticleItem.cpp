/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsArticleItem.h"

#include <algorithm>
#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"


namespace {

// Draws one article as a list row and describes the same article in words for assistive tools.
// DrawItem lays its columns out from the right edge, so the title gets whatever width is left.
// DrawItem and AccessibleName share FormatDate, the ServerName::Shown form of the names and the
// "(no subject)" fallback, so a change to one usually needs the other.
const float kLeft = 6;
const float kIndent = 14;
// Deeper replies are drawn at this depth, so that a long chain keeps its titles readable.
const uint32 kMaxIndentDepth = 12;
const float kDateWidth = 130;
const float kPosterWidth = 110;
const float kGap = 10;

}	// namespace


NewsArticleItem::NewsArticleItem(uint32 id, uint32 depth, const char* title, const char* poster,
	time_t date)
	:
	fID(id),
	fDepth(depth),
	fTitle(title),
	fPoster(poster),
	fDate(date)
{
}


void
NewsArticleItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);
	owner->SetFont(be_plain_font, B_FONT_ALL);
	font_height height;
	be_plain_font->GetHeight(&height);
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;
	rgb_color text = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);

	// With frame.right at 700 the date starts at 570, the poster at 450, and the title is cut to
	// end by 440.
	float dateLeft = frame.right - kDateWidth;
	float posterLeft = dateLeft - kGap - kPosterWidth;
	// Depth 2 starts the title 34 pixels in; depth 12 and anything deeper starts it at 174.
	float titleLeft = frame.left + kLeft + kIndent * (float)std::min(fDepth, kMaxIndentDepth);
	BString title(fTitle.IsEmpty() ? BString("(no subject)") : ServerName::Shown(Title()));
	// In a narrow window the room left can fall below zero, so it is held at 0.
	owner->TruncateString(&title, B_TRUNCATE_END, std::max(0.0f, posterLeft - kGap - titleLeft));
	owner->SetHighColor(text);
	owner->DrawString(title.String(), BPoint(titleLeft, baseline));

	BString poster(ServerName::Shown(Poster()));
	owner->TruncateString(&poster, B_TRUNCATE_END, kPosterWidth);
	owner->DrawString(poster.String(), BPoint(posterLeft, baseline));
	owner->SetHighColor(IsSelected() ? text : ReadableColor::Dimmed(text, owner->LowColor()));
	owner->DrawString(FormatDate(fDate).String(), BPoint(dateLeft, baseline));
}


void
NewsArticleItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	SetWidth(owner->Bounds().Width());
	// Each part is rounded up by itself, so fractional metrics cannot clip a line.
	SetHeight(std::ceil(height.ascent) + std::ceil(height.descent) + std::ceil(height.leading)
		+ 4);
}


BString
NewsArticleItem::AccessibleName() const
{
	BString name(fTitle.IsEmpty() ? BString("(no subject)") : ServerName::Shown(Title()));
	if (fDepth > 0)
		name.Prepend("Reply: ");
	name << ", " << ServerName::Shown(Poster());
	BString date = FormatDate(fDate);
	if (!date.IsEmpty())
		name << ", " << date;
	return name;
}


BString
NewsArticleItem::FormatDate(time_t date)
{
	// Zero stands for no date, and AccessibleName then leaves out the comma too.
	if (date == 0)
		return BString();
	struct tm local;
	localtime_r(&date, &local);
	char buffer[32];
	strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M", &local);
	return BString(buffer);
}
