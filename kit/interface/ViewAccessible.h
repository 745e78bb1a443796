/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _VIEW_ACCESSIBLE_H
#define _VIEW_ACCESSIBLE_H

#include <QAccessibleWidget>

class BView;

// A view that draws itself as a screen reader sees it: the role, name and selected state the
// view gives (BView::AccessibleRole() and the others).
class ViewAccessible : public QAccessibleWidget {
public:
	ViewAccessible(QWidget* widget, BView* view);

	QString text(QAccessible::Text type) const override;
	QAccessible::Role role() const override;
	QAccessible::State state() const override;

private:
	BView* fView;
};

#endif // _VIEW_ACCESSIBLE_H
