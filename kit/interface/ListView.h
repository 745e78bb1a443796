/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <Invoker.h>
#include <List.h>
#include <View.h>

class BListItem;
class ListWidget;
class QPainter;

enum list_view_type {
	B_SINGLE_SELECTION_LIST,
	B_MULTIPLE_SELECTION_LIST
};

// A list of rows that draw themselves (BListItem::DrawItem), one below the other. The list
// does not own its rows: whoever adds a row deletes it after removing it.
//
// The invocation message (a double click on a selected row, Enter or Space) and the selection
// message (whenever the selection changes) go to the target, the window by default, with
// "when" (int64), "source" (pointer) and "index" (int32: the selected row, -1 for none; in a
// multiple-selection list one value per selected row).
class BListView : public BView, public BInvoker {
public:
	BListView(const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BListView();

	void AttachedToWindow() override;

	virtual bool AddItem(BListItem* item);
	virtual bool AddItem(BListItem* item, int32 atIndex);
	virtual bool AddList(BList* newItems);
	virtual bool AddList(BList* newItems, int32 atIndex);
	virtual bool RemoveItem(BListItem* item);
	virtual BListItem* RemoveItem(int32 index);
	virtual void MakeEmpty();

	BListItem* ItemAt(int32 index) const;
	BListItem* FirstItem() const { return ItemAt(0); }
	BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
	int32 IndexOf(BListItem* item) const;
	// The row under a point of the list's coordinates, or -1.
	int32 IndexOf(BPoint point) const;
	bool HasItem(BListItem* item) const { return IndexOf(item) >= 0; }
	int32 CountItems() const { return fList.CountItems(); }
	bool IsEmpty() const { return fList.IsEmpty(); }

	// The comparator gets two BListItem** (pointers into the list), as qsort would.
	void SortItems(int (*compareFunc)(const void*, const void*));

	list_view_type ListType() const { return fListType; }

	virtual void SetSelectionMessage(BMessage* message);
	virtual void SetInvocationMessage(BMessage* message);

	void Select(int32 index, bool extend = false);
	void Select(int32 from, int32 to, bool extend = false);
	void Deselect(int32 index);
	void DeselectAll();
	bool IsItemSelected(int32 index) const;
	// The index-th selected row (0 the first), or -1.
	int32 CurrentSelection(int32 index = 0) const;
	// Hook called after the selection changed, before the selection message goes out.
	virtual void SelectionChanged();

	status_t Invoke(BMessage* message = nullptr) override;
	// Moves the selection with the arrow, Home and End keys and invokes it with Enter or
	// Space; other keys go to BView. A subclass that takes keys of its own calls this for
	// the rest.
	void KeyDown(const char* bytes, int32 numBytes) override;

	// Rows lie at x 0 and one below the other from y 0, each Height() high.
	BRect ItemFrame(int32 index) const;
	void InvalidateItem(int32 index);
	void ScrollToSelection();

	// Called when the user drags from a row (the pointer pressed at point, on the index-th
	// row, which was selected before the press or not); a list that lets its rows be dragged
	// calls DragMessage() and returns true. The list's own does nothing.
	virtual bool InitiateDrag(BPoint point, int32 index, bool wasSelected);

	// The list's coordinates scroll with its rows, as ItemFrame() and IndexOf() have them.
	BPoint ConvertToScreen(BPoint point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	using BView::ConvertToScreen;
	using BView::ConvertFromScreen;

private:
	friend class ListWidget;

	void _MouseDown(BPoint where, int32 clicks, uint32 modifiers);
	// True when the key was the list's own.
	bool _KeyDown(uint32 key, uint32 modifiers);
	void _DrawRows(QPainter* painter, BRect area);
	void _UpdateItems(int32 from, int32 count);
	void _Relayout(int32 from);
	int32 _LastSelection() const;
	float _ContentHeight() const;
	float _ContentWidth() const { return fContentWidth; }
	void _MeasureContentWidth();
	bool _SelectRange(int32 from, int32 to, bool extend);
	bool _DeselectAllExcept(int32 from, int32 to);
	void _NotifySelection();

	ListWidget* fWidget;
	BList fList;
	list_view_type fListType;
	BMessage* fSelectionMessage;
	int32 fAnchorIndex;
	// The widest row, kept as rows come and go: measuring every row on every change made
	// filling a long list quadratic.
	float fContentWidth;
};

#endif // _LIST_VIEW_H
