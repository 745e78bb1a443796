/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_WIDGET_H
#define _LIST_WIDGET_H

#include <unordered_map>

#include <QAbstractScrollArea>
#include <QAccessible>

#include <Rect.h>

class BListItem;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class BListView;

// The Qt side of a BListView: a scroll area whose viewport shows the rows. Painting, mouse
// and keys go back to the list; scrolling is in pixels, so the list's coordinates are the
// viewport's shifted by the scroll bars.
class ListWidget : public QAbstractScrollArea {
public:
	explicit ListWidget(BListView* list);
	~ListWidget() override;

	BListView* List() const { return fList; }

	// The list's coordinates of the visible area.
	BRect VisibleArea() const;
	void UpdateScrollRange();
	// Scrolls the least that shows [top, bottom] of the list's coordinates.
	void ScrollToShow(float top, float bottom);
	void UpdateArea(BRect area);

	QSize sizeHint() const override;

	// Screen readers: the interface of the index-th row, made on first use and kept until the
	// row leaves the list, and whether a row still has one.
	QAccessibleInterface* RowAccessible(int32 index);
	bool HasRowAccessible(const BListItem* item) const;
	void ForgetRow(const BListItem* item);
	void ForgetRows();
	// Whether the list takes the window's keys (whether or not the window is active).
	bool IsFocusOfWindow() const;
	// Tells screen readers which row the selection moved to.
	void AnnounceSelection();
	// What a reader asks for, as the user's click, Command-click or Enter would do it: selects
	// the row alone or adds it to the selection, and invokes the selection when asked.
	void SelectRow(int32 index, bool extend, bool invoke);
	void DeselectRow(int32 index);

protected:
	bool event(QEvent* event) override;
	void paintEvent(QPaintEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void dragEnterEvent(QDragEnterEvent* event) override;
	void dragMoveEvent(QDragMoveEvent* event) override;
	void dropEvent(QDropEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	void _MouseDown(QMouseEvent* event, int32 clicks);
	BPoint _ListPoint(const QPoint& viewportPoint) const;

	BListView* fList;
	// The left button's press, while it may still become a drag: where, on which row, and
	// whether that row was selected before. A press on a selected row of a multiple-selection
	// list waits for the release to select it alone, so that the whole selection can be
	// dragged.
	QPoint fPressAt;
	int32 fPressIndex;
	bool fPressWasSelected;
	bool fClickOnRelease;
	std::unordered_map<const BListItem*, QAccessible::Id> fRowIds;
};

#endif // _LIST_WIDGET_H
