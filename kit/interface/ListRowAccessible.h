/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_ROW_ACCESSIBLE_H
#define _LIST_ROW_ACCESSIBLE_H

#include <QAccessibleInterface>

#include <SupportDefs.h>

class BListItem;
class ListWidget;

// One row of a BListView as a screen reader sees it: a list item named by the row's
// AccessibleName(), selected as the row is, whose default action invokes it as Enter does.
// The list keeps it while the row is in the list.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface,
	public QAccessibleActionInterface {
public:
	ListRowAccessible(ListWidget* list, const BListItem* item);

	int32 Index() const;

	bool isValid() const override;
	QObject* object() const override { return nullptr; }
	QWindow* window() const override;
	QAccessibleInterface* childAt(int, int) const override { return nullptr; }
	QAccessibleInterface* parent() const override;
	QAccessibleInterface* child(int) const override { return nullptr; }
	int childCount() const override { return 0; }
	int indexOfChild(const QAccessibleInterface*) const override { return -1; }
	QString text(QAccessible::Text type) const override;
	void setText(QAccessible::Text, const QString&) override {}
	QRect rect() const override;
	QAccessible::Role role() const override { return QAccessible::ListItem; }
	QAccessible::State state() const override;
	void* interface_cast(QAccessible::InterfaceType type) override;

	bool isSelected() const override;
	QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
	QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
	int columnIndex() const override { return 0; }
	int rowIndex() const override { return Index(); }
	int columnExtent() const override { return 1; }
	int rowExtent() const override { return 1; }
	QAccessibleInterface* table() const override { return parent(); }

	QStringList actionNames() const override;
	void doAction(const QString& actionName) override;
	QStringList keyBindingsForAction(const QString& actionName) const override;

private:
	ListWidget* fList;
	const BListItem* fItem;
};

#endif // _LIST_ROW_ACCESSIBLE_H
