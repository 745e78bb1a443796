/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ListAccessible.h"

#include <ListItem.h>
#include <ListView.h>

#include "ListRowAccessible.h"
#include "ListWidget.h"


// Answers accessibility queries by asking the BListView behind the widget each time, so no copy of
// rows or selection is kept here. Children and table cells are the same objects: both come from
// the widget's RowAccessible(), and a row number is also its child index. Changes to the selection
// go through the widget, not straight to the list.
ListAccessible::ListAccessible(ListWidget* widget)
	:
	QAccessibleWidget(widget, QAccessible::List)
{
}


void*
ListAccessible::interface_cast(QAccessible::InterfaceType type)
{
	// The cast matters: the table interface is a second base class, so its address differs from
	// that of the object's first base.
	if (type == QAccessible::TableInterface)
		return static_cast<QAccessibleTableInterface*>(this);
	return QAccessibleWidget::interface_cast(type);
}


QAccessible::State
ListAccessible::state() const
{
	QAccessible::State state = QAccessibleWidget::state();
	state.multiSelectable = _List()->List()->ListType() == B_MULTIPLE_SELECTION_LIST;
	return state;
}


int
ListAccessible::childCount() const
{
	return _List()->List()->CountItems();
}


QAccessibleInterface*
ListAccessible::child(int index) const
{
	return _List()->RowAccessible(index);
}


int
ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
	const ListRowAccessible* row = dynamic_cast<const ListRowAccessible*>(child);
	// Null or an interface of another kind fails the cast and gives -1.
	return row != nullptr ? row->Index() : -1;
}


QAccessibleInterface*
ListAccessible::childAt(int x, int y) const
{
	ListWidget* list = _List();
	QPoint local = list->viewport()->mapFromGlobal(QPoint(x, y));
	BRect visible = list->VisibleArea();
	// Goes from screen to viewport to list coordinates. A point 10 pixels down the viewport, with
	// the list scrolled to 200, is looked up at 210.
	return child(list->List()->IndexOf(BPoint(local.x() + visible.left,
		local.y() + visible.top)));
}


QAccessibleInterface*
ListAccessible::focusChild() const
{
	// ListRowAccessible::state() also ties focus to CurrentSelection(); keep the two in agreement.
	return child(_List()->List()->CurrentSelection());
}


QAccessibleInterface*
ListAccessible::cellAt(int row, int column) const
{
	return column == 0 ? child(row) : nullptr;
}


QList<QAccessibleInterface*>
ListAccessible::selectedCells() const
{
	QList<QAccessibleInterface*> cells;
	for (int row : selectedRows())
		cells.append(child(row));
	return cells;
}


QString
ListAccessible::rowDescription(int row) const
{
	BListItem* item = _List()->List()->ItemAt(row);
	return item != nullptr ? QString::fromUtf8(item->AccessibleName().String()) : QString();
}


QList<int>
ListAccessible::selectedRows() const
{
	QList<int> rows;
	BListView* list = _List()->List();
	// Asks for the first, second and later selected rows until a negative index ends the list.
	// With rows 2 and 5 selected, the third call stops the loop.
	for (int32 i = 0; list->CurrentSelection(i) >= 0; i++)
		rows.append(list->CurrentSelection(i));
	return rows;
}


bool
ListAccessible::isRowSelected(int row) const
{
	return _List()->List()->IsItemSelected(row);
}


bool
ListAccessible::selectRow(int row)
{
	// The range is checked here so that a bad row reports failure instead of reaching the widget.
	if (row < 0 || row >= rowCount())
		return false;
	_List()->SelectRow(row, true, false);
	return true;
}


bool
ListAccessible::unselectRow(int row)
{
	// A row that is not selected reports false, as nothing would change.
	if (!isRowSelected(row))
		return false;
	_List()->DeselectRow(row);
	return true;
}


ListWidget*
ListAccessible::_List() const
{
	return static_cast<ListWidget*>(widget());
}
