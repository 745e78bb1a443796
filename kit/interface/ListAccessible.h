/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_ACCESSIBLE_H
#define _LIST_ACCESSIBLE_H

#include <QAccessibleWidget>

class ListWidget;

// What a screen reader sees of a BListView: a list whose children are its rows, and a table of
// one column, through which a reader reads and moves the selection.
class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
	explicit ListAccessible(ListWidget* widget);

	void* interface_cast(QAccessible::InterfaceType type) override;
	QAccessible::State state() const override;
	int childCount() const override;
	QAccessibleInterface* child(int index) const override;
	int indexOfChild(const QAccessibleInterface* child) const override;
	QAccessibleInterface* childAt(int x, int y) const override;
	QAccessibleInterface* focusChild() const override;

	QAccessibleInterface* caption() const override { return nullptr; }
	QAccessibleInterface* summary() const override { return nullptr; }
	QAccessibleInterface* cellAt(int row, int column) const override;
	int selectedCellCount() const override { return selectedRowCount(); }
	QList<QAccessibleInterface*> selectedCells() const override;
	QString columnDescription(int) const override { return QString(); }
	QString rowDescription(int row) const override;
	int selectedColumnCount() const override { return 0; }
	int selectedRowCount() const override { return (int)selectedRows().size(); }
	int columnCount() const override { return 1; }
	int rowCount() const override { return childCount(); }
	QList<int> selectedColumns() const override { return QList<int>(); }
	QList<int> selectedRows() const override;
	bool isColumnSelected(int) const override { return false; }
	bool isRowSelected(int row) const override;
	bool selectRow(int row) override;
	bool selectColumn(int) override { return false; }
	bool unselectRow(int row) override;
	bool unselectColumn(int) override { return false; }
	void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
	ListWidget* _List() const;
};

#endif // _LIST_ACCESSIBLE_H
