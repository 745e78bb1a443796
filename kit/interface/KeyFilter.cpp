/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <KeyFilter.h>

#include <QKeyEvent>
#include <QWidget>

#include <Window.h>

bool
KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
	if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
		return false;
	BWindow* window = BWindow::_FromWidget(static_cast<QWidget*>(watched)->window());
	return window != nullptr && window->_HandleKey(static_cast<QKeyEvent*>(event));
}
