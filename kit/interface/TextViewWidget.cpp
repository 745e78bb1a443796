/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextViewWidget.h"

#include <cmath>

#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>

#include "Utf8Text.h"


TextViewWidget::TextViewWidget()
	:
	fBytes(nullptr)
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


QRect
TextViewWidget::TextArea() const
{
	QRect area = contentsRect().marginsRemoved(viewportMargins());
	if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
		area.setRight(area.right()
			- style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()));
	}
	int margin = (int)std::ceil(document()->documentMargin());
	return area.adjusted(margin, margin, -margin, -margin);
}


QString
TextViewWidget::WithoutBreaks(int position, const QString& shown) const
{
	return fBytes != nullptr ? fBytes->WithoutBreaks(position, shown) : shown;
}


bool
TextViewWidget::HadBreaks() const
{
	return fBytes != nullptr && fBytes->HadBreaks();
}


// A selection without the zero-width breaks of long runs copies as Qt copies it, styles and
// all; one with them copies as its plain text, the breaks left out.
QMimeData*
TextViewWidget::createMimeDataFromSelection() const
{
	QMimeData* data = QPlainTextEdit::createMimeDataFromSelection();
	if (fBytes == nullptr)
		return data;
	QString shown = data->text();
	QString text = WithoutBreaks(textCursor().selectionStart(), shown);
	if (text.size() == shown.size())
		return data;
	delete data;
	data = new QMimeData;
	data->setText(text);
	return data;
}
