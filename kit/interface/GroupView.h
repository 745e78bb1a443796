/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _GROUP_VIEW_H
#define _GROUP_VIEW_H

#include <GroupLayout.h>
#include <View.h>

// A view that lays its children out in a group.
class BGroupView : public BView {
public:
	BGroupView(orientation orientation = B_HORIZONTAL, float spacing = B_USE_DEFAULT_SPACING);
	BGroupView(const char* name, orientation orientation = B_HORIZONTAL,
		float spacing = B_USE_DEFAULT_SPACING);

	BGroupLayout* GroupLayout() const;
};

#endif // _GROUP_VIEW_H
