/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _WINDOW_ACCESSIBLE_H
#define _WINDOW_ACCESSIBLE_H

#include <QAccessibleWidget>

// A window as a screen reader sees it: a frame, or a dialog when it is modal, named by its
// title also while it is minimised.
class WindowAccessible : public QAccessibleWidget {
public:
	explicit WindowAccessible(QWidget* widget);

	QString text(QAccessible::Text type) const override;
	QAccessible::Role role() const override;
};

#endif // _WINDOW_ACCESSIBLE_H
