/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ViewAccessible.h"

#include <View.h>


// Answers a screen reader's questions about a view by asking the view itself on each query; it
// keeps only a plain pointer, so the view must still exist whenever Qt asks.
ViewAccessible::ViewAccessible(QWidget* widget, BView* view)
	:
	QAccessibleWidget(widget),
	fView(view)
{
}


QString
ViewAccessible::text(QAccessible::Text type) const
{
	if (type == QAccessible::Name) {
		BString name = fView->AccessibleName();
		// An empty name falls through to Qt's own answer for the widget.
		if (!name.IsEmpty())
			return QString::fromUtf8(name.String());
	}
	return QAccessibleWidget::text(type);
}


QAccessible::Role
ViewAccessible::role() const
{
	switch (fView->AccessibleRole()) {
		case B_ACCESSIBLE_TEXT:
			return QAccessible::StaticText;
		case B_ACCESSIBLE_PICTURE:
			return QAccessible::Graphic;
		case B_ACCESSIBLE_CELL:
			return QAccessible::ListItem;
		default:
			return QAccessible::Pane;
	}
}


QAccessible::State
ViewAccessible::state() const
{
	QAccessible::State state = QAccessibleWidget::state();
	// Selection is reported for cells; other roles keep Qt's state as it is.
	if (fView->AccessibleRole() == B_ACCESSIBLE_CELL) {
		state.selectable = true;
		state.selected = fView->IsAccessibleSelected();
	}
	return state;
}
