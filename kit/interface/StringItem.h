/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H

#include <ListItem.h>
#include <String.h>

// A row showing one line of text in the list's colours.
class BStringItem : public BListItem {
public:
	BStringItem(const char* text);

	virtual void SetText(const char* text);
	const char* Text() const { return fText.String(); }

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;
	BString AccessibleName() const override { return fText; }

private:
	BString fText;
	float fBaselineOffset;
};

#endif // _STRING_ITEM_H
