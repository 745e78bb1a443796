/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowWidget.h"

#include <QCloseEvent>
#include <QWindow>

#include <Window.h>


// Turns Qt events into calls on fWindow. QWidget handles each one first, except a close, which is
// refused and passed on.
WindowWidget::WindowWidget(BWindow* window)
	:
	fWindow(window)
{
}


void
WindowWidget::RaiseWhenExposed()
{
	QWindow* window = windowHandle();
	if (window == nullptr)
		return;
	if (window->isExposed()) {
		raise();
		return;
	}
	window->installEventFilter(this);
}


bool
WindowWidget::eventFilter(QObject* watched, QEvent* event)
{
	QWindow* window = windowHandle();
	if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
		window->removeEventFilter(this);
		raise();
	}
	return QWidget::eventFilter(watched, event);
}


void
WindowWidget::closeEvent(QCloseEvent* event)
{
	// An ignored close event leaves the widget open, so closing is up to the window.
	event->ignore();
	fWindow->_CloseRequested();
}


void
WindowWidget::changeEvent(QEvent* event)
{
	QWidget::changeEvent(event);
	if (event->type() == QEvent::WindowStateChange
		|| event->type() == QEvent::ActivationChange)
		fWindow->_StateChanged();
}


void
WindowWidget::resizeEvent(QResizeEvent* event)
{
	QWidget::resizeEvent(event);
	// A widget 100 pixels wide reports 99.
	BWindow::_RunHook(fWindow, [this] { fWindow->FrameResized(width() - 1, height() - 1); });
}


void
WindowWidget::moveEvent(QMoveEvent* event)
{
	QWidget::moveEvent(event);
	BWindow::_RunHook(fWindow, [this] {
		fWindow->FrameMoved(BPoint(geometry().x(), geometry().y()));
	});
}
