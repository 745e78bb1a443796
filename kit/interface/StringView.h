/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <View.h>

// A line of text that cannot be edited (a QLabel, no rich text, no wrapping). With a
// truncation mode (B_TRUNCATE_MIDDLE, B_TRUNCATE_END...) the view asks the layout for little
// width, shows what fits with an ellipsis and the whole text as its tooltip; Text() stays the
// whole text.
class BStringView : public BView {
public:
	BStringView(const char* name, const char* text, uint32 flags = B_WILL_DRAW);

	void SetText(const char* text);
	const char* Text() const { return fText.String(); }
	alignment Alignment() const { return fAlignment; }
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;
	void SetTruncation(uint32 truncationMode);
	// What the view shows now, the ellipsis included.
	BString VisibleText() const;

	// Kit only: no truncation.
	static const uint32 kNoTruncation = UINT32_MAX;

private:
	BString fText;
	alignment fAlignment;
};

#endif // _STRING_VIEW_H
