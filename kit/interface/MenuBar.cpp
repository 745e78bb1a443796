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

BMenuBar::~BMenuBar()
{
}
