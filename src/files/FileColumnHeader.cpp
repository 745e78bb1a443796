/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileColumnHeader.h"

#include <cmath>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Size.h>
#include <Window.h>

#include "FileItem.h"

namespace {

// Draws the column labels above a list and turns clicks on them into sort messages for the window.
// Drawing and hit testing both take their column edges from FileItem, using the width of the rows
// view, so the two agree with each other and with the rows. A click does not change the arrow;
// that waits for SetSorting.
const float kNameLeft = 26;
const float kArrowSize = 4;
const float kArrowGap = 4;

}	// namespace


// rows is kept as a bare pointer and read on each draw and click, so it must live as long as the
// header.
FileColumnHeader::FileColumnHeader(const char* name, uint32 sortCommand, BView* rows)
	:
	BView(name, B_WILL_DRAW | B_FRAME_EVENTS),
	fSortCommand(sortCommand),
	fRows(rows),
	fSortColumn(kColumnNone),
	fReversed(false)
{
	SetViewUIColor(B_PANEL_BACKGROUND_COLOR);
}


void
FileColumnHeader::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighUIColor(B_PANEL_BACKGROUND_COLOR);
	FillRect(bounds);
	SetHighUIColor(B_PANEL_BACKGROUND_COLOR, B_DARKEN_2_TINT);
	StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));

	float width = _RowWidth();
	float kindLeft = FileItem::KindColumnLeft(width);
	_DrawLabel("Name", kNameLeft, kindLeft, kColumnName, false);
	_DrawLabel("Kind", kindLeft, kindLeft + (FileItem::SizeColumnRight(width) - kindLeft) / 2,
		kColumnKind, false);
	_DrawLabel("Size", kindLeft, FileItem::SizeColumnRight(width), kColumnSize, true);
}


void
FileColumnHeader::MouseDown(BPoint where)
{
	int32 column = ColumnAt(where);
	if (column == kColumnNone || Window() == nullptr)
		return;
	BMessage sort(fSortCommand);
	sort.AddInt32("column", column);
	Window()->PostMessage(&sort);
}


void
FileColumnHeader::FrameResized(float, float)
{
	// The right-hand columns hang off the right edge, so a new width moves them and the whole
	// strip must be redrawn.
	Invalidate();
}


BSize
FileColumnHeader::MinSize()
{
	return BSize(120, _Height());
}


BSize
FileColumnHeader::MaxSize()
{
	return BSize(B_SIZE_UNLIMITED, _Height());
}


BSize
FileColumnHeader::PreferredSize()
{
	return BSize(200, _Height());
}


void
FileColumnHeader::SetSorting(int32 column, bool reversed)
{
	fSortColumn = column;
	fReversed = reversed;
	Invalidate();
}


// The size's label is at the right end of the kind column's half that holds it.
int32
FileColumnHeader::ColumnAt(BPoint where) const
{
	float width = _RowWidth();
	float kindLeft = FileItem::KindColumnLeft(width);
	float sizeRight = FileItem::SizeColumnRight(width);
	// For rows 400 wide, Name ends at 234 and Kind at 314; Size takes the rest up to 400, margin
	// included.
	if (where.x < 0 || where.x > width)
		return kColumnNone;
	if (where.x < kindLeft)
		return kColumnName;
	return where.x < kindLeft + (sizeRight - kindLeft) / 2 ? kColumnKind : kColumnSize;
}


// The rows' width, not the header's: a scroll bar beside the list makes the rows narrower.
float
FileColumnHeader::_RowWidth() const
{
	return fRows->Bounds().Width();
}


float
FileColumnHeader::_Height() const
{
	font_height height;
	be_plain_font->GetHeight(&height);
	return std::ceil(height.ascent + height.descent + height.leading) + 6;
}


void
FileColumnHeader::_DrawLabel(const char* label, float left, float right, int32 column,
	bool alignRight)
{
	font_height height;
	GetFontHeight(&height);
	BRect bounds = Bounds();
	float baseline = bounds.top + (bounds.Height() + height.ascent - height.descent) / 2;
	float labelWidth = StringWidth(label);
	bool sorted = column == fSortColumn;
	// Room is kept only for a sorted label: 4 + 2 * 4 = 12, which moves a right-aligned one left
	// so that its arrow still ends at the column's edge.
	float arrowRoom = sorted ? kArrowGap + 2 * kArrowSize : 0;
	float x = alignRight ? right - labelWidth - arrowRoom : left;
	SetHighUIColor(B_PANEL_TEXT_COLOR);
	DrawString(label, BPoint(x, baseline));
	if (!sorted)
		return;
	float arrowLeft = x + labelWidth + kArrowGap;
	float middle = bounds.top + bounds.Height() / 2;
	// Up for an ascending order, down for a reversed one.
	float tip = fReversed ? middle + kArrowSize / 2 : middle - kArrowSize / 2;
	float base = fReversed ? middle - kArrowSize / 2 : middle + kArrowSize / 2;
	// Five lines, 8 wide at the base and shrinking to a point at the tip, make the triangle.
	for (float dx = 0; dx <= kArrowSize; dx++) {
		float y = base + (tip - base) * dx / kArrowSize;
		StrokeLine(BPoint(arrowLeft + dx, y), BPoint(arrowLeft + 2 * kArrowSize - dx, y));
	}
}
