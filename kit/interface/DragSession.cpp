/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "DragSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <AppDefs.h>
#include <Entry.h>
#include <View.h>
#include <Window.h>

namespace {

// Runs one drag at a time as an event filter on the application. The filter waits for a button
// release or Escape. A release finds the view through the property that SetView() put on its
// widget, ends the session and posts the message to the view's window. Desktop files need no
// session: DropFiles() builds their message and joins the same path at Deliver().
const char kViewProperty[] = "kit.view";

}	// namespace


DragSession* DragSession::sCurrent = nullptr;


void
DragSession::Start(const BMessage& message)
{
	if (sCurrent != nullptr)
		sCurrent->_End();
	sCurrent = new DragSession(message);
}


bool
DragSession::IsDragging()
{
	return sCurrent != nullptr;
}


BView*
DragSession::ViewOf(QWidget* widget)
{
	for (; widget != nullptr; widget = widget->parentWidget()) {
		void* view = widget->property(kViewProperty).value<void*>();
		if (view != nullptr)
			return static_cast<BView*>(view);
	}
	return nullptr;
}


void
DragSession::SetView(QWidget* widget, BView* view)
{
	widget->setProperty(kViewProperty, QVariant::fromValue(static_cast<void*>(view)));
}


bool
DragSession::HasFiles(const QMimeData* data)
{
	if (data == nullptr || !data->hasUrls())
		return false;
	for (const QUrl& url : data->urls()) {
		if (url.isLocalFile())
			return true;
	}
	return false;
}


void
DragSession::DropFiles(BView* view, const QMimeData* data, QPoint screenPoint)
{
	BMessage files(B_SIMPLE_DATA);
	for (const QUrl& url : data->urls()) {
		// Other URLs are skipped: two files and a web link give two "refs".
		if (!url.isLocalFile())
			continue;
		entry_ref ref(url.toLocalFile().toUtf8().constData());
		files.AddRef("refs", &ref);
	}
	Deliver(view, files, screenPoint);
}


void
DragSession::Deliver(BView* view, const BMessage& message, QPoint screenPoint)
{
	BWindow* window = view != nullptr ? view->Window() : nullptr;
	if (window == nullptr)
		return;
	BMessage dropped(message);
	dropped._SetDropPoint(BPoint(screenPoint.x(), screenPoint.y()));
	window->PostMessage(&dropped, view);
}


DragSession::DragSession(const BMessage& message)
	:
	fMessage(message)
{
	qApp->installEventFilter(this);
	QApplication::setOverrideCursor(Qt::DragMoveCursor);
}


DragSession::~DragSession()
{
	// Qt stacks override cursors, so the one set in the constructor needs exactly one restore.
	QApplication::restoreOverrideCursor();
}


bool
DragSession::eventFilter(QObject*, QEvent* event)
{
	if (event->type() == QEvent::MouseButtonRelease) {
		_Drop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
		// Taking the event keeps the release from the widget that would have received it.
		return true;
	}
	if (event->type() == QEvent::KeyPress
		&& static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
		_End();
		return true;
	}
	return false;
}


void
DragSession::_Drop(QPoint screenPoint)
{
	// Where no widget of the program lies under the point, widgetAt() gives null, ViewOf() passes
	// it on and Deliver() does nothing.
	BView* target = ViewOf(QApplication::widgetAt(screenPoint));
	BMessage message(fMessage);
	_End();
	Deliver(target, message, screenPoint);
}


void
DragSession::_End()
{
	qApp->removeEventFilter(this);
	if (sCurrent == this)
		sCurrent = nullptr;
	// Deletion waits for the event loop, as this can run inside the object's own eventFilter().
	deleteLater();
}
