/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _SEPARATOR_VIEW_H
#define _SEPARATOR_VIEW_H

#include <View.h>

// A line that separates parts of a window: horizontal lines stretch in width, vertical ones
// in height.
class BSeparatorView : public BView {
public:
	BSeparatorView(orientation orientation = B_HORIZONTAL,
		border_style border = B_FANCY_BORDER);
	BSeparatorView(const char* name, orientation orientation = B_HORIZONTAL,
		border_style border = B_FANCY_BORDER);

	orientation Orientation() const { return fOrientation; }

private:
	orientation fOrientation;
};

#endif // _SEPARATOR_VIEW_H
