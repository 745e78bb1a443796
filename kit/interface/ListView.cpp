/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ListView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include <ListItem.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "ListWidget.h"


// Keeps rows in a flat list, lays them out from the top down and turns clicks and keys into a
// selection that is reported to a target. Changes to the rows end in _Relayout(), which stores
// each row's top; drawing and hit testing read those tops, so they must be current first.
// Selection lives in the rows themselves, and the selection calls reach _NotifySelection() only
// when a row really changed. The paired ListWidget holds the scroll position and calls back in for
// painting, mouse and keys.
BListView::BListView(const char* name, list_view_type type, uint32 flags)
	:
	BView(name, flags, new ListWidget(this)),
	fWidget(static_cast<ListWidget*>(Widget())),
	fListType(type),
	fSelectionMessage(nullptr),
	fAnchorIndex(-1),
	fContentWidth(0)
{
	SetViewUIColor(B_LIST_BACKGROUND_COLOR);
	SetLowUIColor(B_LIST_BACKGROUND_COLOR);
	SetHighUIColor(B_LIST_ITEM_TEXT_COLOR);
}


BListView::~BListView()
{
	delete fSelectionMessage;
}


void
BListView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// A target set before the view was attached is kept; the window is only the fallback.
	if (!Messenger().IsValid())
		SetTarget(Window());
	// Rows are measured with the view's font, which may differ once attached, so the width starts
	// again from zero and every row is measured anew.
	fContentWidth = 0;
	_UpdateItems(0, CountItems());
}


bool
BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}


bool
BListView::AddItem(BListItem* item, int32 atIndex)
{
	if (item == nullptr || !fList.AddItem(item, atIndex))
		return false;
	// The anchor follows its row: with the anchor at 3, inserting at 3 or above moves it to 4. An
	// unset anchor of -1 is below any valid index and stays put.
	if (fAnchorIndex >= atIndex)
		fAnchorIndex++;
	_UpdateItems(atIndex, 1);
	return true;
}


bool
BListView::AddList(BList* newItems)
{
	return AddList(newItems, CountItems());
}


bool
BListView::AddList(BList* newItems, int32 atIndex)
{
	if (newItems == nullptr || atIndex < 0 || atIndex > CountItems())
		return false;
	int32 count = newItems->CountItems();
	for (int32 i = 0; i < count; i++)
		fList.AddItem(newItems->ItemAt(i), atIndex + i);
	if (fAnchorIndex >= atIndex)
		fAnchorIndex += count;
	_UpdateItems(atIndex, count);
	return true;
}


bool
BListView::RemoveItem(BListItem* item)
{
	return RemoveItem(IndexOf(item)) != nullptr;
}


BListItem*
BListView::RemoveItem(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return nullptr;
	// Read before Deselect() clears it, because the notification has to wait until the row is out
	// and the layout is right again.
	bool wasSelected = item->IsSelected();
	item->Deselect();
	fList.RemoveItem(index);
	fWidget->ForgetRow(item);
	// Only a row as wide as the recorded maximum can have set it, so removing a narrower one skips
	// the walk over all the rows.
	if (std::ceil(item->Width()) >= fContentWidth)
		_MeasureContentWidth();
	if (fAnchorIndex == index)
		fAnchorIndex = -1;
	else if (fAnchorIndex > index)
		fAnchorIndex--;
	_Relayout(index);
	if (wasSelected)
		_NotifySelection();
	return item;
}


void
BListView::MakeEmpty()
{
	for (int32 i = 0; i < CountItems(); i++)
		ItemAt(i)->Deselect();
	fList.MakeEmpty();
	fWidget->ForgetRows();
	fAnchorIndex = -1;
	fContentWidth = 0;
	_Relayout(0);
}


BListItem*
BListView::ItemAt(int32 index) const
{
	return static_cast<BListItem*>(fList.ItemAt(index));
}


int32
BListView::IndexOf(BListItem* item) const
{
	return fList.IndexOf(item);
}


int32
BListView::IndexOf(BPoint point) const
{
	if (point.y < 0)
		return -1;
	// Rows are ordered by their tops: find the last one that starts at or above the point.
	int32 low = 0;
	// With tops 0, 20 and 40, y 25 tries row 1 (20 fits), then row 2 (40 is too low down), and
	// ends with found at 1. The horizontal position plays no part.
	int32 high = CountItems() - 1;
	int32 found = -1;
	while (low <= high) {
		int32 middle = (low + high) / 2;
		if (ItemAt(middle)->fTop <= point.y) {
			found = middle;
			low = middle + 1;
		} else
			high = middle - 1;
	}
	// The last row also matches points far below the content, so its bottom edge has to be
	// checked.
	if (found < 0 || point.y > ItemFrame(found).bottom)
		return -1;
	return found;
}


void
BListView::SortItems(int (*compareFunc)(const void*, const void*))
{
	fList.SortItems(compareFunc);
	// The anchor is an index and would now name a different row. The selection needs no such care,
	// since it moves with the rows.
	fAnchorIndex = -1;
	_Relayout(0);
}


void
BListView::SetSelectionMessage(BMessage* message)
{
	// The list owns the message and deletes it here or in the destructor. Null turns selection
	// messages off.
	delete fSelectionMessage;
	fSelectionMessage = message;
}


void
BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}


void
BListView::Select(int32 index, bool extend)
{
	Select(index, index, extend);
}


void
BListView::Select(int32 from, int32 to, bool extend)
{
	if (_SelectRange(from, to, extend))
		_NotifySelection();
}


void
BListView::Deselect(int32 index)
{
	BListItem* item = ItemAt(index);
	if (item == nullptr || !item->IsSelected())
		return;
	item->Deselect();
	InvalidateItem(index);
	_NotifySelection();
}


void
BListView::DeselectAll()
{
	// No row has index -1, so this range spares none.
	if (_DeselectAllExcept(-1, -1))
		_NotifySelection();
}


bool
BListView::IsItemSelected(int32 index) const
{
	BListItem* item = ItemAt(index);
	return item != nullptr && item->IsSelected();
}


int32
BListView::CurrentSelection(int32 index) const
{
	if (index < 0)
		return -1;
	int32 count = CountItems();
	for (int32 i = 0; i < count; i++) {
		// The count goes down only on selected rows: with 2, 5 and 6 selected, an index of 1
		// passes row 2 and returns 5.
		if (ItemAt(i)->IsSelected() && index-- == 0)
			return i;
	}
	return -1;
}


void
BListView::SelectionChanged()
{
}


status_t
BListView::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;

	// The fields are added to a copy, so the stored message stays as it was set and does not
	// gather another "index" with each call.
	BMessage clone(*message);
	clone.AddInt64("when", system_time());
	clone.AddPointer("source", this);
	if (fListType == B_SINGLE_SELECTION_LIST)
		clone.AddInt32("index", CurrentSelection());
	else {
		for (int32 i = 0; i < CountItems(); i++) {
			if (ItemAt(i)->IsSelected())
				clone.AddInt32("index", i);
		}
	}
	return BInvoker::Invoke(&clone);
}


BRect
BListView::ItemFrame(int32 index) const
{
	BListItem* item = ItemAt(index);
	if (item == nullptr)
		return BRect();
	// Edges are inclusive, hence the -1: a row at top 40 with height 17.2 takes 18 pixels, 40 to
	// 57, and the next starts at 58. The rounding must match _Relayout() or rows would overlap or
	// leave gaps.
	return BRect(0, item->fTop, fWidget->VisibleArea().right,
		item->fTop + std::ceil(item->Height()) - 1);
}


void
BListView::InvalidateItem(int32 index)
{
	BRect frame = ItemFrame(index);
	if (frame.IsValid())
		fWidget->UpdateArea(frame);
}


bool
BListView::InitiateDrag(BPoint, int32, bool)
{
	return false;
}


BPoint
BListView::ConvertToScreen(BPoint point) const
{
	// BView works in the view's own coordinates, so the scroll offset comes off first: with the
	// list scrolled to 480, y 500 is 20 pixels down the view.
	return BView::ConvertToScreen(point - fWidget->VisibleArea().LeftTop());
}


BPoint
BListView::ConvertFromScreen(BPoint point) const
{
	return BView::ConvertFromScreen(point) + fWidget->VisibleArea().LeftTop();
}


void
BListView::ScrollToSelection()
{
	BRect frame = ItemFrame(CurrentSelection());
	if (frame.IsValid())
		fWidget->ScrollToShow(frame.top, frame.bottom);
}


void
BListView::_MouseDown(BPoint where, int32 clicks, uint32 modifiers)
{
	int32 index = IndexOf(where);
	// A double click on the selection invokes it and leaves the selection alone.
	if (clicks > 1 && IsItemSelected(index)) {
		Invoke();
		return;
	}
	if (index < 0) {
		if ((modifiers & B_COMMAND_KEY) == 0)
			DeselectAll();
		return;
	}
	bool toggle = (modifiers & B_COMMAND_KEY) != 0;
	// Shift grows the selection to take in the clicked row and fills gaps: with 2 and 4 selected,
	// a click on 7 selects 2 to 7. Select() does not extend here, but the range already covers the
	// old selection.
	if (fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0) {
		int32 first = CurrentSelection();
		int32 last = _LastSelection();
		if (first < 0)
			first = last = index;
		Select(std::min(index, first), std::max(index, last));
	} else if (toggle && IsItemSelected(index))
		Deselect(index);
	else
		Select(index, toggle && fListType == B_MULTIPLE_SELECTION_LIST);
}


void
BListView::KeyDown(const char* bytes, int32 numBytes)
{
	// The cast to uint8 keeps bytes above 127 from being sign-extended into huge key values where
	// char is signed.
	if (numBytes != 1 || !_KeyDown((uint8)bytes[0], modifiers()))
		BView::KeyDown(bytes, numBytes);
}


bool
BListView::_KeyDown(uint32 key, uint32 modifiers)
{
	int32 count = CountItems();
	bool extend = fListType == B_MULTIPLE_SELECTION_LIST && (modifiers & B_SHIFT_KEY) != 0;
	// Arrows start from the row last selected, or from the first selected row if that one is no
	// longer selected. With neither, they select row 0. An empty list needs no test, as
	// _SelectRange() turns down an empty range.
	int32 anchor = IsItemSelected(fAnchorIndex) ? fAnchorIndex : CurrentSelection();
	switch (key) {
		case B_UP_ARROW:
			Select(anchor < 0 ? 0 : std::max(anchor - 1, (int32)0), extend);
			break;
		case B_DOWN_ARROW:
			Select(anchor < 0 ? 0 : std::min(anchor + 1, count - 1), extend);
			break;
		case B_HOME:
			Select(0, extend);
			break;
		case B_END:
			Select(count - 1, extend);
			break;
		case B_ENTER:
		case B_SPACE:
			Invoke();
			return true;
		default:
			return false;
	}
	ScrollToSelection();
	return true;
}


void
BListView::_DrawRows(QPainter* painter, BRect area)
{
	rgb_color color = ViewColor();
	// BRect's right and bottom edges belong to the area while QRectF takes a size, hence the +1.
	painter->fillRect(QRectF(area.left, area.top, area.Width() + 1, area.Height() + 1),
		QColor(color.red, color.green, color.blue, color.alpha));
	BFont font;
	GetFont(&font);
	painter->setFont(font.ToQFont());
	// Rows draw through the view's own calls, so the view borrows this painter for the loop and
	// must get its previous one back afterwards.
	QPainter* previous = Painter();
	SetPainter(painter);
	int32 count = CountItems();
	// Starts at the row under the top edge instead of walking down from row 0. If no row is there,
	// -1 becomes 0, and the tests in the loop skip what lies outside the area.
	for (int32 i = std::max(IndexOf(BPoint(0, area.top)), (int32)0); i < count; i++) {
		BRect frame = ItemFrame(i);
		if (frame.top > area.bottom)
			break;
		if (frame.bottom >= area.top)
			ItemAt(i)->DrawItem(this, frame, false);
	}
	SetPainter(previous);
}


// Only the rows that are new need measuring; those after them just move down.
void
BListView::_UpdateItems(int32 from, int32 count)
{
	BFont font;
	GetFont(&font);
	int32 end = std::min(from + count, CountItems());
	for (int32 i = std::max(from, (int32)0); i < end; i++) {
		ItemAt(i)->Update(this, &font);
		// This maximum only grows; RemoveItem() and MakeEmpty() are what bring it down.
		fContentWidth = std::max(fContentWidth, std::ceil(ItemAt(i)->Width()));
	}
	_Relayout(from);
}


void
BListView::_Relayout(int32 from)
{
	from = std::clamp(from, (int32)0, CountItems());
	float top = 0;
	if (from > 0) {
		BListItem* previous = ItemAt(from - 1);
		// Continues from the row above, whose top and height must already be right. Callers
		// therefore pass the first index that changed, not a later one.
		top = previous->fTop + std::ceil(previous->Height());
	}
	for (int32 i = from; i < CountItems(); i++) {
		ItemAt(i)->fTop = top;
		top += std::ceil(ItemAt(i)->Height());
	}
	fWidget->UpdateScrollRange();
	fWidget->viewport()->update();
}


int32
BListView::_LastSelection() const
{
	for (int32 i = CountItems() - 1; i >= 0; i--) {
		if (ItemAt(i)->IsSelected())
			return i;
	}
	return -1;
}


float
BListView::_ContentHeight() const
{
	BListItem* last = LastItem();
	return last != nullptr ? last->fTop + std::ceil(last->Height()) : 0;
}


void
BListView::_MeasureContentWidth()
{
	float width = 0;
	for (int32 i = 0; i < CountItems(); i++)
		width = std::max(width, ItemAt(i)->Width());
	fContentWidth = std::ceil(width);
}


bool
BListView::_SelectRange(int32 from, int32 to, bool extend)
{
	// Out-of-range ends are trimmed, so selecting 3 to 99 among 10 rows selects 3 to 9. An empty
	// list gives 0 to -1 and is turned down.
	from = std::max(from, (int32)0);
	to = std::min(to, CountItems() - 1);
	if (from > to)
		return false;
	if (fListType == B_SINGLE_SELECTION_LIST) {
		to = from;
		extend = false;
	}
	// Rows inside the range stay selected instead of being cleared and set again, so selecting the
	// same row twice reports no change.
	bool changed = !extend && _DeselectAllExcept(from, to);
	for (int32 i = from; i <= to; i++) {
		BListItem* item = ItemAt(i);
		if (item->IsSelected() || !item->IsEnabled())
			continue;
		item->Select();
		InvalidateItem(i);
		changed = true;
	}
	fAnchorIndex = to;
	return changed;
}


bool
BListView::_DeselectAllExcept(int32 from, int32 to)
{
	bool changed = false;
	for (int32 i = 0; i < CountItems(); i++) {
		BListItem* item = ItemAt(i);
		if ((i >= from && i <= to) || !item->IsSelected())
			continue;
		item->Deselect();
		InvalidateItem(i);
		changed = true;
	}
	return changed;
}


void
BListView::_NotifySelection()
{
	// The hook runs before the message goes out, so a subclass can bring its own state up to date
	// first.
	SelectionChanged();
	fWidget->AnnounceSelection();
	// The null test matters: Invoke() with null falls back to the invocation message, and a mere
	// selection would then act like a double click.
	if (fSelectionMessage != nullptr)
		Invoke(fSelectionMessage);
}
