/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "IconGrid.h"

#include <algorithm>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "IconCell.h"


// Keeps the cells both as child views, which draw and take clicks, and in fCells, whose order
// gives each its index and its place. Clicks and keys both end in Select, which moves the
// highlight and posts the selection message to the window. That message carries no index, so the
// receiver asks CurrentSelection. At first nothing is selected (-1).
IconGrid::IconGrid(const char* name)
	:
	BView(name, B_NAVIGABLE),
	fSelection(-1),
	fSelectionMessage(nullptr)
{
}


IconGrid::~IconGrid()
{
	delete fSelectionMessage;
}


void
IconGrid::AddIcon(uint16 iconID, BBitmap* bitmap, const char* picturePath)
{
	// Taken before the cell is appended, so it is the cell's slot in fCells, the number a click
	// hands back to Select.
	int32 index = CountIcons();
	IconCell* cell = new IconCell(CellFrame(index), index, iconID, bitmap, picturePath);
	fCells.push_back(cell);
	AddChild(cell);
	InvalidateLayout();
}


IconCell*
IconGrid::CellAt(int32 index) const
{
	if (index < 0 || index >= CountIcons())
		return nullptr;
	return fCells[index];
}


int32
IconGrid::IndexOf(uint16 iconID) const
{
	for (int32 i = 0; i < CountIcons(); i++) {
		if (fCells[i]->IconID() == iconID)
			return i;
	}
	return -1;
}


BRect
IconGrid::CellFrame(int32 index) const
{
	// Index 23 is column 3, row 2: left 84, top 56. BRect edges are inclusive, hence the -1 below.
	float left = (index % kColumns) * kCellSize;
	float top = (index / kColumns) * kCellSize;
	return BRect(left, top, left + kCellSize - 1, top + kCellSize - 1);
}


void
IconGrid::Select(int32 index)
{
	// An index of -1, as IndexOf gives for no match, keeps the old selection and sends nothing.
	if (index < 0 || index >= CountIcons() || index == fSelection)
		return;
	if (fSelection >= 0)
		fCells[fSelection]->SetSelected(false);
	fSelection = index;
	fCells[index]->SetSelected(true);
	if (fSelectionMessage != nullptr && Window() != nullptr)
		Window()->PostMessage(fSelectionMessage);
}


void
IconGrid::SetSelectionMessage(BMessage* message)
{
	delete fSelectionMessage;
	fSelectionMessage = message;
}


void
IconGrid::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes != 1 || CountIcons() == 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	int32 current = std::max(fSelection, (int32)0);
	int32 last = CountIcons() - 1;
	switch (bytes[0]) {
		case B_LEFT_ARROW:
			Select(fSelection < 0 ? 0 : std::max(current - 1, (int32)0));
			break;
		case B_RIGHT_ARROW:
			Select(fSelection < 0 ? 0 : std::min(current + 1, last));
			break;
		case B_UP_ARROW:
			Select(fSelection < 0 ? 0 : (current >= kColumns ? current - kColumns : current));
			break;
		case B_DOWN_ARROW:
			// With 25 icons, Down from 17 stops at 24, not 27.
			Select(fSelection < 0 ? 0 : std::min(current + kColumns, last));
			break;
		case B_HOME:
			Select(0);
			break;
		case B_END:
			Select(last);
			break;
		default:
			BView::KeyDown(bytes, numBytes);
			break;
	}
}


BSize
IconGrid::MinSize()
{
	return BSize(kColumns * kCellSize, _Rows() * kCellSize);
}


BSize
IconGrid::PreferredSize()
{
	return MinSize();
}


int32
IconGrid::_Rows() const
{
	// Rounds up: 25 icons take 3 rows, none take 0.
	return (CountIcons() + kColumns - 1) / kColumns;
}
