/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <SeparatorView.h>

#include <QFrame>

namespace {

// Builds the QFrame that a separator view uses as its widget, with the line's direction and look
// fixed at construction. The line stretches along its direction and keeps its thickness across it.
QFrame*
NewLine(orientation orientation, border_style border)
{
	QFrame* line = new QFrame();
	line->setFrameShape(orientation == B_HORIZONTAL ? QFrame::HLine : QFrame::VLine);
	switch (border) {
		case B_PLAIN_BORDER:
			line->setFrameShadow(QFrame::Plain);
			line->setForegroundRole(QPalette::Mid);
			break;
		case B_NO_BORDER:
			// Replaces the line shape set above: nothing is drawn, but the size policy below still
			// applies.
			line->setFrameShape(QFrame::NoFrame);
			break;
		default:
			line->setFrameShadow(QFrame::Sunken);
			break;
	}
	if (orientation == B_HORIZONTAL)
		line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
	else
		line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
	return line;
}

} // namespace

BSeparatorView::BSeparatorView(orientation orientation, border_style border)
	:
	BSeparatorView(nullptr, orientation, border)
{
}

// The base class needs the widget before fOrientation is set, so NewLine() is a free function that
// works from the parameters alone.
BSeparatorView::BSeparatorView(const char* name, orientation orientation, border_style border)
	:
	BView(name, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE, NewLine(orientation, border)),
	fOrientation(orientation)
{
}
