/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <StringView.h>

#include <QLabel>

namespace {

// Shows one line of text in a QLabel. The view keeps its own UTF-8 copy for Text() and alignment
// for Alignment(), and passes changes on to the label. New text or a new font also invalidates the
// layout, since either can change the label's preferred size.
Qt::Alignment
QtAlignment(alignment flag)
{
	switch (flag) {
		case B_ALIGN_RIGHT:
			return Qt::AlignRight | Qt::AlignVCenter;
		case B_ALIGN_CENTER:
			return Qt::AlignHCenter | Qt::AlignVCenter;
		default:
			return Qt::AlignLeft | Qt::AlignVCenter;
	}
}

QLabel*
NewLabel(const char* text)
{
	QLabel* label = new QLabel(QString::fromUtf8(text != nullptr ? text : ""));
	label->setTextFormat(Qt::PlainText);
	label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	return label;
}

} // namespace

BStringView::BStringView(const char* name, const char* text, uint32 flags)
	:
	BView(name, flags, NewLabel(text)),
	fText(text),
	fAlignment(B_ALIGN_LEFT)
{
	static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(fAlignment));
	// Naming BView skips the override below, and with it the layout invalidation.
	BView::SetFont(be_plain_font);
}

BStringView::~BStringView()
{
}

void
BStringView::SetText(const char* text)
{
	// Null compares as an empty string. Unchanged text returns early and so costs no new layout.
	if (fText == (text != nullptr ? text : ""))
		return;
	fText = text;
	static_cast<QLabel*>(Widget())->setText(QString::fromUtf8(fText.String()));
	InvalidateLayout();
}

void
BStringView::SetAlignment(alignment flag)
{
	fAlignment = flag;
	static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(flag));
}

void
BStringView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	InvalidateLayout();
}
