/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <InterfaceDefs.h>
#include <View.h>

class QAbstractScrollArea;

// Puts a target view in a scrolling frame. Lists and text views scroll by themselves, so
// for them the scroll view turns on their scroll bars and draws the border on their frame;
// any other target is put in a scroll area.
class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target, uint32 flags = 0, bool horizontal = false,
		bool vertical = false, border_style border = B_FANCY_BORDER);

	BView* Target() const { return fTarget; }
	virtual void SetBorder(border_style border);

private:
	BView* fTarget;
	QAbstractScrollArea* fScrollArea;
};

#endif // _SCROLL_VIEW_H
