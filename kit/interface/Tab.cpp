/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Tab.h>

#include <TabView.h>

BTab::BTab(BView* contentsView)
	:
	fView(contentsView),
	fTabView(nullptr)
{
}

void
BTab::SetLabel(const char* label)
{
	fLabel = label;
	if (fTabView != nullptr)
		fTabView->_LabelChanged(this);
}

bool
BTab::IsSelected() const
{
	return fTabView != nullptr && fTabView->TabAt(fTabView->Selection()) == this;
}
