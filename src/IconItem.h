/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ICON_ITEM_H
#define ICON_ITEM_H

#include <ListItem.h>
#include <SupportDefs.h>

class BBitmap;

// One row of the icon picker: the picture at 16 x 16, then its id.
class IconItem : public BListItem {
public:
	// Takes the bitmap, which may be null.
	IconItem(uint16 iconID, BBitmap* bitmap);
	virtual ~IconItem();

	uint16 IconID() const { return fIconID; }

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;

private:
	uint16 fIconID;
	BBitmap* fBitmap;
};

#endif // ICON_ITEM_H
