/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <KeyFilter.h>

#include <QKeyEvent>
#include <QWidget>

#include <InterfaceDefs.h>
#include <Window.h>

#include "KitModifiers.h"

namespace {

// Input is handled on the GUI thread only.
uint32 sModifiers = 0;

} // namespace

uint32
modifiers()
{
	return sModifiers;
}

bool
KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
	switch (event->type()) {
		case QEvent::KeyPress:
		case QEvent::KeyRelease:
		case QEvent::MouseButtonPress:
		case QEvent::MouseButtonRelease:
			sModifiers = KitModifiers(static_cast<QInputEvent*>(event)->modifiers());
			break;
		default:
			break;
	}
	if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
		return false;
	BWindow* window = BWindow::_FromWidget(static_cast<QWidget*>(watched)->window());
	return window != nullptr && window->_HandleKey(static_cast<QKeyEvent*>(event));
}
