/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <GroupView.h>

BGroupView::BGroupView(orientation orientation, float spacing)
	:
	BGroupView(nullptr, orientation, spacing)
{
}

BGroupView::BGroupView(const char* name, orientation orientation, float spacing)
	:
	BView(name, 0, new BGroupLayout(orientation, spacing))
{
	SetViewColor(B_TRANSPARENT_COLOR);
}

BGroupLayout*
BGroupView::GroupLayout() const
{
	return static_cast<BGroupLayout*>(GetLayout());
}
