/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ListWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <InterfaceDefs.h>
#include <ListView.h>
#include <Window.h>

#include "DragSession.h"
#include "KitModifiers.h"
#include "ListRowAccessible.h"

namespace {

// Takes Qt's events for a list and hands them on in the list's terms: keys become single kit
// bytes, and viewport points become list coordinates by adding the scroll position. Calls that may
// select, invoke or start a drag go through BWindow::_RunHook(). A left press can be held back
// until release, so the press, move and release handlers share the fPress fields and
// fClickOnRelease. The widget also keeps one accessibility interface per row that was asked for,
// and these must be dropped when the row leaves.
uint32
KitKey(int key)
{
	switch (key) {
		case Qt::Key_Up:
			return B_UP_ARROW;
		case Qt::Key_Down:
			return B_DOWN_ARROW;
		case Qt::Key_Home:
			return B_HOME;
		case Qt::Key_End:
			return B_END;
		case Qt::Key_Return:
		case Qt::Key_Enter:
			return B_ENTER;
		case Qt::Key_Space:
			return B_SPACE;
		case Qt::Key_Backspace:
			return B_BACKSPACE;
		case Qt::Key_Delete:
			return B_DELETE;
		default:
			return 0;
	}
}

} // namespace


ListWidget::ListWidget(BListView* list)
	:
	fList(list),
	fPressIndex(-1),
	fPressWasSelected(false),
	fClickOnRelease(false)
{
	setFrameShape(QFrame::NoFrame);
	setAcceptDrops(true);
	viewport()->setAcceptDrops(true);
	setFocusPolicy(Qt::StrongFocus);
	// The built-in bars are never shown but still hold the scroll position and range, which the
	// rest of the class reads and sets.
	setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}


ListWidget::~ListWidget()
{
	// The row interfaces were made with a pointer to this widget, so they must not outlive it.
	ForgetRows();
}


BRect
ListWidget::VisibleArea() const
{
	float left = horizontalScrollBar()->value();
	float top = verticalScrollBar()->value();
	// Edges are inclusive: a viewport 200 pixels high scrolled to 50 shows 50 to 249.
	return BRect(left, top, left + viewport()->width() - 1, top + viewport()->height() - 1);
}


void
ListWidget::UpdateScrollRange()
{
	int contentHeight = (int)fList->_ContentHeight();
	int contentWidth = (int)fList->_ContentWidth();
	QSize area = viewport()->size();
	// The range is what does not fit: 500 pixels of content in a 200-pixel viewport scroll from 0
	// to 300. Content that fits gives 0, never a negative end.
	verticalScrollBar()->setRange(0, std::max(0, contentHeight - area.height()));
	verticalScrollBar()->setPageStep(area.height());
	BListItem* first = fList->FirstItem();
	// One step is the height of the first row. Height() is bottom minus top, so the +1 gives the
	// full pixel count.
	verticalScrollBar()->setSingleStep(first != nullptr ? (int)fList->ItemFrame(0).Height() + 1
		: 16);
	horizontalScrollBar()->setRange(0, std::max(0, contentWidth - area.width()));
	horizontalScrollBar()->setPageStep(area.width());
}


void
ListWidget::ScrollToShow(float top, float bottom)
{
	BRect visible = VisibleArea();
	QScrollBar* bar = verticalScrollBar();
	if (top < visible.top)
		bar->setValue((int)top);
	else if (bottom > visible.bottom)
		bar->setValue((int)(bottom - visible.Height()));
}


void
ListWidget::UpdateArea(BRect area)
{
	BRect visible = VisibleArea();
	if (!area.Intersects(visible))
		return;
	// Clipped to what is visible, then shifted, because the viewport's update() takes its own
	// coordinates and not the list's.
	BRect shown = area & visible;
	viewport()->update(QRect((int)(shown.left - visible.left), (int)(shown.top - visible.top),
		(int)shown.Width() + 1, (int)shown.Height() + 1));
}


QSize
ListWidget::sizeHint() const
{
	return QSize(120, 100);
}


QAccessibleInterface*
ListWidget::RowAccessible(int32 index)
{
	BListItem* item = fList->ItemAt(index);
	if (item == nullptr)
		return nullptr;
	// Keyed by the row and not its index, so an interface stays with its row when others are
	// inserted, removed or sorted.
	auto found = fRowIds.find(item);
	if (found != fRowIds.end())
		return QAccessible::accessibleInterface(found->second);
	QAccessibleInterface* row = new ListRowAccessible(this, item);
	fRowIds[item] = QAccessible::registerAccessibleInterface(row);
	return row;
}


bool
ListWidget::HasRowAccessible(const BListItem* item) const
{
	return fRowIds.count(item) != 0;
}


void
ListWidget::ForgetRow(const BListItem* item)
{
	auto found = fRowIds.find(item);
	if (found == fRowIds.end())
		return;
	QAccessible::Id id = found->second;
	// The entry goes before the interface does, so a lookup made during the deletion no longer
	// finds the row.
	fRowIds.erase(found);
	QAccessible::deleteAccessibleInterface(id);
}


void
ListWidget::ForgetRows()
{
	std::unordered_map<const BListItem*, QAccessible::Id> rows;
	// Emptied in one step for the same reason: HasRowAccessible() is already false for every row
	// while the interfaces are being deleted.
	rows.swap(fRowIds);
	for (const auto& [item, id] : rows)
		QAccessible::deleteAccessibleInterface(id);
}


void
ListWidget::AnnounceSelection()
{
	int32 index = fList->CurrentSelection();
	if (!QAccessible::isActive() || index < 0)
		return;
	QAccessibleEvent selection(this, QAccessible::Selection);
	selection.setChild(index);
	QAccessible::updateAccessibility(&selection);
	// The focus event is sent only when the list has its window's focus; otherwise a selection
	// changed by the program would pull the reader away from where the user is typing.
	if (!IsFocusOfWindow())
		return;
	QAccessibleEvent focus(this, QAccessible::Focus);
	focus.setChild(index);
	QAccessible::updateAccessibility(&focus);
}


bool
ListWidget::IsFocusOfWindow() const
{
	return window()->focusWidget() == this;
}


void
ListWidget::SelectRow(int32 index, bool extend, bool invoke)
{
	BWindow::_RunHook(fList->Window(), [this, index, extend, invoke] {
		// Checked inside the hook, next to its use, since the index comes from outside the list.
		if (index < 0 || index >= fList->CountItems())
			return;
		// A selected row that is to be added needs nothing. Without extend, Select() still runs on
		// a selected row, to clear the others.
		if (!fList->IsItemSelected(index) || !extend)
			fList->Select(index, extend && fList->ListType() == B_MULTIPLE_SELECTION_LIST);
		fList->ScrollToSelection();
		if (invoke)
			fList->Invoke();
	});
}


void
ListWidget::DeselectRow(int32 index)
{
	BWindow::_RunHook(fList->Window(), [this, index] { fList->Deselect(index); });
}


bool
ListWidget::event(QEvent* event)
{
	// A scroll area leaves mouse events to its viewport. Clicks sent to the list itself carry
	// the view's own coordinates and are taken the same way.
	switch (event->type()) {
		case QEvent::MouseButtonPress:
			mousePressEvent(static_cast<QMouseEvent*>(event));
			return true;
		case QEvent::MouseButtonDblClick:
			mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
			return true;
		case QEvent::MouseMove:
			mouseMoveEvent(static_cast<QMouseEvent*>(event));
			return true;
		case QEvent::MouseButtonRelease:
			mouseReleaseEvent(static_cast<QMouseEvent*>(event));
			return true;
		default:
			return QAbstractScrollArea::event(event);
	}
}


void
ListWidget::paintEvent(QPaintEvent* event)
{
	QPainter painter(viewport());
	BRect visible = VisibleArea();
	QRect dirty = event->rect();
	// After this shift rows draw at their list coordinates. The dirty rectangle arrives in
	// viewport coordinates and is moved by the same amount.
	painter.translate(-visible.left, -visible.top);
	BRect area(dirty.left() + visible.left, dirty.top() + visible.top,
		dirty.right() + visible.left, dirty.bottom() + visible.top);
	fList->_DrawRows(&painter, area);
}


void
ListWidget::resizeEvent(QResizeEvent* event)
{
	QAbstractScrollArea::resizeEvent(event);
	// The range depends on the viewport's size as well as on the content.
	UpdateScrollRange();
}


void
ListWidget::mousePressEvent(QMouseEvent* event)
{
	// Another button selects the row under it as well, then reaches the list's MouseDown(),
	// where a context menu opens.
	if (event->button() == Qt::RightButton) {
		_MouseDown(event, 1);
		// _PostMouse() is given a point of the whole widget, while the event carries one of the
		// viewport.
		QPoint where = viewport()->mapTo(this, event->position().toPoint());
		fList->_PostMouse(B_MOUSE_DOWN, BPoint(where.x(), where.y()), event, 1);
		return;
	}
	if (event->button() != Qt::LeftButton) {
		QAbstractScrollArea::mousePressEvent(event);
		return;
	}
	setFocus(Qt::MouseFocusReason);
	fPressAt = event->position().toPoint();
	fPressIndex = fList->IndexOf(_ListPoint(fPressAt));
	// Read before _MouseDown() changes the selection, since InitiateDrag() is told how the row was
	// before the press.
	fPressWasSelected = fList->IsItemSelected(fPressIndex);
	// With rows 2 to 4 selected, a plain press on 3 does nothing yet: a drag takes all three rows,
	// and a release without one selects 3 alone. With a modifier held, the press acts at once.
	fClickOnRelease = fPressWasSelected && event->modifiers() == Qt::NoModifier
		&& fList->ListType() == B_MULTIPLE_SELECTION_LIST;
	if (!fClickOnRelease)
		_MouseDown(event, 1);
}


void
ListWidget::mouseMoveEvent(QMouseEvent* event)
{
	// A drag needs the left button held, a press that began on a row, and enough travel to tell it
	// from an unsteady click.
	if ((event->buttons() & Qt::LeftButton) == 0 || fPressIndex < 0
		|| DragSession::IsDragging()
		|| (event->position().toPoint() - fPressAt).manhattanLength()
			< QApplication::startDragDistance())
		return;
	BPoint where = _ListPoint(fPressAt);
	int32 index = fPressIndex;
	bool wasSelected = fPressWasSelected;
	// Cleared before the hook runs, so one press starts at most one drag and the release after it
	// does not reduce the selection to one row. The hook gets copies of the old values.
	fPressIndex = -1;
	fClickOnRelease = false;
	BWindow::_RunHook(fList->Window(), [this, where, index, wasSelected] {
		fList->InitiateDrag(where, index, wasSelected);
	});
}


void
ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
	fPressIndex = -1;
	if (event->button() != Qt::LeftButton || !fClickOnRelease)
		return;
	fClickOnRelease = false;
	// The click that was held back is now carried out with the release event's position and
	// modifiers.
	_MouseDown(event, 1);
}


void
ListWidget::dragEnterEvent(QDragEnterEvent* event)
{
	if (DragSession::HasFiles(event->mimeData()))
		event->acceptProposedAction();
}


void
ListWidget::dragMoveEvent(QDragMoveEvent* event)
{
	if (DragSession::HasFiles(event->mimeData()))
		event->acceptProposedAction();
}


void
ListWidget::dropEvent(QDropEvent* event)
{
	DragSession::DropFiles(fList, event->mimeData(), mapToGlobal(event->position().toPoint()));
	event->acceptProposedAction();
}


void
ListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
	if (event->button() != Qt::LeftButton) {
		QAbstractScrollArea::mouseDoubleClickEvent(event);
		return;
	}
	// The first click of the pair has already selected the row, so the list finds it selected and
	// invokes it.
	_MouseDown(event, 2);
}


void
ListWidget::keyPressEvent(QKeyEvent* event)
{
	uint32 key = KitKey(event->key());
	if (key == 0) {
		// Keys without a kit value go to Qt and do not reach the list's KeyDown().
		QAbstractScrollArea::keyPressEvent(event);
		return;
	}
	char byte = (char)key;
	BWindow::_RunHook(fList->Window(), [this, byte] { fList->KeyDown(&byte, 1); });
}


// Selection hooks run from here: under the window's lock, as a dispatch.
void
ListWidget::_MouseDown(QMouseEvent* event, int32 clicks)
{
	BPoint where = _ListPoint(event->position().toPoint());
	uint32 modifiers = KitModifiers(event->modifiers());
	BWindow::_RunHook(fList->Window(), [this, where, clicks, modifiers] {
		fList->_MouseDown(where, clicks, modifiers);
	});
}


BPoint
ListWidget::_ListPoint(const QPoint& viewportPoint) const
{
	BRect visible = VisibleArea();
	// With the list scrolled to 60, a click 15 pixels down the viewport is at y 75 of the list.
	return BPoint(viewportPoint.x() + visible.left, viewportPoint.y() + visible.top);
}
