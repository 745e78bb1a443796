/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Screen.h>

#include <QGuiApplication>
#include <QScreen>

BScreen::BScreen()
{
}

bool
BScreen::IsValid() const
{
	return QGuiApplication::primaryScreen() != nullptr;
}

BRect
BScreen::Frame() const
{
	QScreen* screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return BRect();
	QRect area = screen->availableGeometry();
	return BRect(area.left(), area.top(), area.right(), area.bottom());
}
