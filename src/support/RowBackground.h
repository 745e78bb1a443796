/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The background of a list row that draws itself: the selection colour on a
 * selected row, the list's own colour otherwise, filled when the row is
 * selected or asked to draw completely, and left as the low colour for the
 * text drawn over it.
 */
#ifndef ROW_BACKGROUND_H
#define ROW_BACKGROUND_H

#include <Rect.h>


class BView;


class RowBackground {
public:
	static void Draw(BView* owner, BRect frame, bool selected, bool complete);

private:
	RowBackground() = delete;
};


#endif	// ROW_BACKGROUND_H
