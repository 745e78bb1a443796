/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LIST_WIDGET_H
#define _LIST_WIDGET_H

#include <QAbstractScrollArea>

#include <Rect.h>

class BListView;

// The Qt side of a BListView: a scroll area whose viewport shows the rows. Painting, mouse
// and keys go back to the list; scrolling is in pixels, so the list's coordinates are the
// viewport's shifted by the scroll bars.
class ListWidget : public QAbstractScrollArea {
public:
	explicit ListWidget(BListView* list);

	// The list's coordinates of the visible area.
	BRect VisibleArea() const;
	void UpdateScrollRange();
	// Scrolls the least that shows [top, bottom] of the list's coordinates.
	void ScrollToShow(float top, float bottom);
	void UpdateArea(BRect area);

	QSize sizeHint() const override;

protected:
	bool event(QEvent* event) override;
	void paintEvent(QPaintEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	void _MouseDown(QMouseEvent* event, int32 clicks);
	BPoint _ListPoint(const QPoint& viewportPoint) const;

	BListView* fList;
};

#endif // _LIST_WIDGET_H
