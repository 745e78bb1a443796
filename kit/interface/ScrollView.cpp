/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Wraps a target view in a widget whose layout has no margins, and settles on one
// QAbstractScrollArea that carries the scroll bars and the border. That is the target's own widget
// if it scrolls by itself, or else a new QScrollArea around it. Bars that were asked for appear
// only when the content needs them; the others stay off.
Qt::ScrollBarPolicy
Policy(bool shown)
{
	return shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

} // namespace


BScrollView::BScrollView(const char* name, BView* target, uint32 flags, bool horizontal,
	bool vertical, border_style border)
	:
	BView(name, flags, new QWidget),
	fTarget(target),
	fScrollArea(nullptr)
{
	QVBoxLayout* layout = new QVBoxLayout(Widget());
	layout->setContentsMargins(0, 0, 0, 0);
	layout->setSpacing(0);
	// Without a target fScrollArea stays null and the view is empty, which SetBorder() allows for.
	if (target == nullptr)
		return;

	AddChild(target);
	fScrollArea = qobject_cast<QAbstractScrollArea*>(target->Widget());
	if (fScrollArea == nullptr) {
		QScrollArea* area = new QScrollArea;
		// Lets the target's widget grow with the visible area instead of keeping its own size.
		area->setWidgetResizable(true);
		area->setWidget(target->Widget());
		fScrollArea = area;
	}
	layout->addWidget(fScrollArea);
	fScrollArea->setHorizontalScrollBarPolicy(Policy(horizontal));
	fScrollArea->setVerticalScrollBarPolicy(Policy(vertical));
	// Comes last because SetBorder() does nothing until fScrollArea is set.
	SetBorder(border);
}


void
BScrollView::SetBorder(border_style border)
{
	if (fScrollArea == nullptr)
		return;
	switch (border) {
		case B_FANCY_BORDER:
			fScrollArea->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
			break;
		case B_PLAIN_BORDER:
			fScrollArea->setFrameStyle(QFrame::Box | QFrame::Plain);
			fScrollArea->setLineWidth(1);
			break;
		case B_NO_BORDER:
			fScrollArea->setFrameStyle(QFrame::NoFrame);
			break;
	}
}
