/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ListRowAccessible.h"

#include <QWidget>
#include <QWindow>

#include <ListItem.h>
#include <ListView.h>

#include "ListWidget.h"


// Presents one row by holding its item rather than its number, so it still finds the row after
// others are inserted or removed. Position, name and state are worked out on each call from the
// item and the list. The item may leave the list while a reader still holds this object, so
// isValid() is asked before the item is read.
ListRowAccessible::ListRowAccessible(ListWidget* list, const BListItem* item)
	:
	fList(list),
	fItem(item)
{
}


int32
ListRowAccessible::Index() const
{
	if (!isValid())
		return -1;
	return fList->List()->IndexOf(const_cast<BListItem*>(fItem));
}


bool
ListRowAccessible::isValid() const
{
	// Asks the list by pointer and reads nothing from the item, which may be gone by now.
	return fList->HasRowAccessible(fItem);
}


QWindow*
ListRowAccessible::window() const
{
	return fList->window()->windowHandle();
}


QAccessibleInterface*
ListRowAccessible::parent() const
{
	return QAccessible::queryAccessibleInterface(fList);
}


QString
ListRowAccessible::text(QAccessible::Text type) const
{
	if (type != QAccessible::Name || !isValid())
		return QString();
	return QString::fromUtf8(fItem->AccessibleName().String());
}


QRect
ListRowAccessible::rect() const
{
	BRect frame = fList->List()->ItemFrame(Index());
	if (!frame.IsValid())
		return QRect();
	BRect visible = fList->VisibleArea();
	// Taking away the scroll position gives viewport coordinates: a row at 210 with the list
	// scrolled to 200 starts 10 pixels down.
	QPoint topLeft = fList->viewport()->mapToGlobal(QPoint((int)(frame.left - visible.left),
		(int)(frame.top - visible.top)));
	// A BRect includes both its edges, so a frame from 0 to 19 has a height of 19 but covers 20
	// pixels.
	return QRect(topLeft, QSize(frame.IntegerWidth() + 1, frame.IntegerHeight() + 1));
}


QAccessible::State
ListRowAccessible::state() const
{
	QAccessible::State state;
	if (!isValid()) {
		// For a row that has left, only this flag is set and the item is not touched.
		state.invalid = true;
		return state;
	}
	state.selectable = true;
	state.focusable = true;
	state.selected = fItem->IsSelected();
	// Several rows may be selected, but only the one CurrentSelection() names has the focus, and
	// only while the list is the focus of its window.
	state.focused = state.selected && fList->IsFocusOfWindow()
		&& fList->List()->CurrentSelection() == Index();
	state.disabled = !fItem->IsEnabled();
	BRect visible = fList->VisibleArea();
	state.offscreen = !fList->List()->ItemFrame(Index()).Intersects(visible);
	return state;
}


void*
ListRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
	// Each interface is a separate base class with its own address, so the pointer must be cast to
	// the one asked for.
	if (type == QAccessible::TableCellInterface)
		return static_cast<QAccessibleTableCellInterface*>(this);
	if (type == QAccessible::ActionInterface)
		return static_cast<QAccessibleActionInterface*>(this);
	return nullptr;
}


bool
ListRowAccessible::isSelected() const
{
	return isValid() && fItem->IsSelected();
}


// The first action is the default one: what Enter on the row does (open, download, message).
QStringList
ListRowAccessible::actionNames() const
{
	return {pressAction(), setFocusAction()};
}


void
ListRowAccessible::doAction(const QString& actionName)
{
	int32 index = Index();
	// Covers a row that left the list after the reader fetched its actions.
	if (index < 0)
		return;
	if (actionName == setFocusAction()) {
		fList->setFocus(Qt::OtherFocusReason);
		// Focusing selects the row without invoking it; the press action passes true last to
		// invoke it as well.
		fList->SelectRow(index, false, false);
	} else if (actionName == pressAction())
		fList->SelectRow(index, false, true);
}


QStringList
ListRowAccessible::keyBindingsForAction(const QString& actionName) const
{
	if (actionName == pressAction())
		return {QStringLiteral("Return")};
	return {};
}
