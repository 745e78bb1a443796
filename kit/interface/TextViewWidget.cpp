/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextViewWidget.h"


TextViewWidget::TextViewWidget()
{
	// A transcript grows for a whole run; an undo history would keep every insertion.
	setUndoRedoEnabled(false);
	// Without a scroll view around it a text view has neither border nor scroll bars.
	setFrameShape(QFrame::NoFrame);
	setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setBackgroundRole(QPalette::Base);
	setAutoFillBackground(true);
}


void
TextViewWidget::SetInsets(int left, int top, int right, int bottom)
{
	setViewportMargins(left, top, right, bottom);
}
