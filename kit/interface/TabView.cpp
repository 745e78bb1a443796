/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <TabView.h>

#include <QTabWidget>

BTabView::BTabView(const char* name)
	:
	BView(name, B_WILL_DRAW | B_NAVIGABLE_JUMP, new QTabWidget())
{
}

void
BTabView::AddTab(BView* target, BTab* tab)
{
	if (target == nullptr)
		return;
	if (tab == nullptr)
		tab = new BTab(target);
	tab->fView = target;
	tab->fTabView = this;
	if (tab->fLabel.IsEmpty())
		tab->fLabel = target->Name();
	fTabs.emplace_back(tab);
	// A child of the view first, for the tree and the window; then the page the tab shows.
	AddChild(target);
	_Tabs()->addTab(target->Widget(), QString::fromUtf8(tab->Label()));
}

BTab*
BTabView::TabAt(int32 index) const
{
	if (index < 0 || index >= CountTabs())
		return nullptr;
	return fTabs[(size_t)index].get();
}

void
BTabView::Select(int32 index)
{
	if (index >= 0 && index < CountTabs())
		_Tabs()->setCurrentIndex(index);
}

int32
BTabView::Selection() const
{
	return _Tabs()->currentIndex();
}

void
BTabView::_LabelChanged(BTab* tab)
{
	for (size_t i = 0; i < fTabs.size(); i++) {
		if (fTabs[i].get() == tab)
			_Tabs()->setTabText((int)i, QString::fromUtf8(tab->Label()));
	}
}

QTabWidget*
BTabView::_Tabs() const
{
	return static_cast<QTabWidget*>(Widget());
}
