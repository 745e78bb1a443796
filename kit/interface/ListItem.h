/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Rect.h>
#include <String.h>

class BFont;
class BView;

// One row of a BListView. The row draws itself; the list lays rows out one below the other
// by their heights and tells each one whether it is selected.
class BListItem {
public:
	BListItem();
	virtual ~BListItem() = default;

	BListItem(const BListItem&) = delete;
	BListItem& operator=(const BListItem&) = delete;

	float Height() const { return fHeight; }
	float Width() const { return fWidth; }
	void SetHeight(float height) { fHeight = height; }
	void SetWidth(float width) { fWidth = width; }

	bool IsSelected() const { return fSelected; }
	void Select() { fSelected = true; }
	void Deselect() { fSelected = false; }

	virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
	bool IsEnabled() const { return fEnabled; }


	// `frame` is in the owner's coordinates; with `complete` unset the owner has already
	// filled the row with its view colour.
	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Called by the list when the row joins it or its font changes: the width of the owner
	// and the height of one line of `font`.
	virtual void Update(BView* owner, const BFont* font);
	// The row as a screen reader says it: what the row shows, in words, including what it
	// shows by colour or picture alone. Empty by default.
	virtual BString AccessibleName() const;

private:
	friend class BListView;

	float fTop;
	float fWidth;
	float fHeight;
	bool fSelected;
	bool fEnabled;
};

#endif // _LIST_ITEM_H
