/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TAB_H
#define _TAB_H

#include <String.h>

class BTabView;
class BView;

// One tab of a BTabView: its label and the view it shows. The label is the view's name
// unless set.
class BTab {
public:
	BTab(BView* contentsView = nullptr);
	virtual ~BTab() = default;

	const char* Label() const { return fLabel.String(); }
	virtual void SetLabel(const char* label);
	BView* View() const { return fView; }
	bool IsSelected() const;

private:
	friend class BTabView;

	BString fLabel;
	BView* fView;
	BTabView* fTabView;
};

#endif // _TAB_H
