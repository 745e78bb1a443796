/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowAccessible.h"

#include <QWidget>


WindowAccessible::WindowAccessible(QWidget* widget)
	:
	QAccessibleWidget(widget, QAccessible::Window)
{
}


// Qt names a minimised window by its icon text, which the kit never sets.
QString
WindowAccessible::text(QAccessible::Text type) const
{
	if (type == QAccessible::Name)
		return widget()->windowTitle();
	return QAccessibleWidget::text(type);
}


QAccessible::Role
WindowAccessible::role() const
{
	bool modal = widget()->windowModality() != Qt::NonModal
		|| (widget()->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog;
	return modal ? QAccessible::Dialog : QAccessible::Window;
}
