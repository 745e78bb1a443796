/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MenuBar.h>

#include <cmath>

#include <QMenuBar>

BMenuBar::BMenuBar(const char* name, menu_layout layout)
	:
	BMenu(name, layout, new QMenuBar())
{
	Widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

BMenuBar::BMenuBar(BRect frame, const char* name, uint32, menu_layout layout, bool)
	:
	BMenuBar(name, layout)
{
	MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
}
