/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <View.h>

// A line of text that cannot be edited (a QLabel, no rich text, no wrapping).
class BStringView : public BView {
public:
	BStringView(const char* name, const char* text, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	void SetText(const char* text);
	const char* Text() const { return fText.String(); }
	void SetAlignment(alignment flag);
	alignment Alignment() const { return fAlignment; }
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

private:
	BString fText;
	alignment fAlignment;
};

#endif // _STRING_VIEW_H
