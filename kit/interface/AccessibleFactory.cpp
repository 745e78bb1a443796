/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccessibleFactory.h"

#include <QAccessible>

#include <View.h>

#include "ListAccessible.h"
#include "ListWidget.h"
#include "TextViewAccessible.h"
#include "TextViewWidget.h"
#include "ViewAccessible.h"
#include "WindowAccessible.h"
#include "WindowWidget.h"


// Registers one function with Qt that picks an accessible interface by an object's dynamic type.
// For objects it does not know it returns null, which leaves them to Qt's other factories.
void
AccessibleFactory::Install()
{
	static bool installed = false;
	if (installed)
		return;
	installed = true;
	QAccessible::installFactory(&AccessibleFactory::_Create);
	TextViewAccessible::InstallEventFilter();
}


QAccessibleInterface*
AccessibleFactory::_Create(const QString&, QObject* object)
{
	if (WindowWidget* window = dynamic_cast<WindowWidget*>(object))
		return new WindowAccessible(window);
	if (ListWidget* list = dynamic_cast<ListWidget*>(object))
		return new ListAccessible(list);
	if (TextViewWidget* text = dynamic_cast<TextViewWidget*>(object))
		return new TextViewAccessible(text);
	// The cast below is unchecked: it holds only as long as _DrawnViewOf() answers with a view for
	// widgets alone.
	if (BView* view = BView::_DrawnViewOf(object))
		return new ViewAccessible(static_cast<QWidget*>(object), view);
	return nullptr;
}
