/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LAYOUT_H
#define _LAYOUT_H

#include <memory>
#include <vector>

#include <SupportDefs.h>

class BView;
class QLayout;

// Places the children of a view (a QLayout). A layout belongs to the view it is set on, or to
// the layout it was added to; views added to it become children of that view.
class BLayout {
public:
	virtual ~BLayout();

	BLayout(const BLayout&) = delete;
	BLayout& operator=(const BLayout&) = delete;

	BView* Owner() const { return fOwner; }
	BView* View() const { return fOwner; }
	BLayout* Layout() const { return fParent; }

	virtual bool AddView(BView* child);
	// Insets are pixels or B_USE_*_INSETS.
	void SetInsets(float left, float top, float right, float bottom);
	void SetInsets(float horizontal, float vertical);
	void SetInsets(float insets);
	virtual void InvalidateLayout(bool children = false);

	// Kit only: the Qt layout.
	QLayout* QtLayout() const { return fLayout; }
	// Kit only: the view whose widget holds the layout.
	void _SetOwner(BView* owner);

protected:
	explicit BLayout(QLayout* layout);
	// Takes ownership of a nested layout.
	void _AdoptLayout(BLayout* child);

private:
	QLayout* fLayout;
	BView* fOwner;
	BLayout* fParent;
	std::vector<std::unique_ptr<BLayout>> fChildren;
	std::vector<BView*> fPendingViews;
};

#endif // _LAYOUT_H
