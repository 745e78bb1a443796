/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H

#include <memory>
#include <vector>

#include <Tab.h>
#include <View.h>

class QTabWidget;

// Views shown one at a time under a row of tabs (a QTabWidget). The tabs' views are children
// of the tab view, so FindView() finds them; the first tab added is selected.
class BTabView : public BView {
public:
	BTabView(const char* name);

	// Takes the tab (a new one for the view when null) and the view.
	void AddTab(BView* target, BTab* tab = nullptr);
	BTab* TabAt(int32 index) const;
	int32 CountTabs() const { return (int32)fTabs.size(); }
	virtual void Select(int32 index);
	int32 Selection() const;

private:
	friend class BTab;

	void _LabelChanged(BTab* tab);
	QTabWidget* _Tabs() const;

	std::vector<std::unique_ptr<BTab>> fTabs;
};

#endif // _TAB_VIEW_H
