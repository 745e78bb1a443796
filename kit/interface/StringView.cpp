/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <StringView.h>

#include <QLabel>
#include <QResizeEvent>

#include <Font.h>

namespace {

// Shows as much of its whole text as fits, with an ellipsis where the mode says, and the
// whole text as its tooltip while it is cut.
class TruncatingLabel : public QLabel {
public:
	TruncatingLabel(const QString& text)
		:
		QLabel(text),
		fWhole(text),
		fMode(BStringView::kNoTruncation)
	{
	}

	void SetWhole(const QString& text)
	{
		// Compared with the whole text, not with text(), which may hold a shortened copy.
		if (text == fWhole)
			return;
		fWhole = text;
		_Fit();
	}

	void SetMode(uint32 mode)
	{
		// Both size hints depend on the mode, so after refitting at the present width the layout
		// is told to ask for them again.
		fMode = mode;
		_Fit();
		updateGeometry();
	}

	QSize sizeHint() const override
	{
		if (fMode == BStringView::kNoTruncation)
			return QLabel::sizeHint();
		// Measured from the whole text, not the text shown: a hint taken from a cut text would
		// never let the label grow back. A whole text 120 pixels wide with no margin asks for 122.
		QSize hint = QLabel::sizeHint();
		hint.setWidth(fontMetrics().horizontalAdvance(fWhole) + 2 * margin() + 2);
		return hint;
	}

	QSize minimumSizeHint() const override
	{
		QSize hint = QLabel::minimumSizeHint();
		// Room for an ellipsis between two letters. The layout may shrink the label to that, and
		// the resize then cuts the text to fit.
		if (fMode != BStringView::kNoTruncation)
			hint.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("M\u2026M")));
		return hint;
	}

protected:
	void resizeEvent(QResizeEvent* event) override
	{
		QLabel::resizeEvent(event);
		_Fit();
	}

	void changeEvent(QEvent* event) override
	{
		QLabel::changeEvent(event);
		if (event->type() == QEvent::FontChange)
			_Fit();
	}

private:
	void _Fit()
	{
		if (fMode == BStringView::kNoTruncation) {
			setText(fWhole);
			return;
		}
		// Works from fWhole each time, so a text cut at one width comes back in full once there is
		// room. An empty tooltip removes the one set while the text was cut.
		QString shown = fontMetrics().elidedText(fWhole, _ElideMode(), contentsRect().width());
		setText(shown);
		setToolTip(shown != fWhole ? fWhole : QString());
	}

	Qt::TextElideMode _ElideMode() const
	{
		switch (fMode) {
			case B_TRUNCATE_BEGINNING:
				return Qt::ElideLeft;
			case B_TRUNCATE_MIDDLE:
			case B_TRUNCATE_SMART:
				return Qt::ElideMiddle;
			default:
				return Qt::ElideRight;
		}
	}

	QString fWhole;
	uint32 fMode;
};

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
	// SetText() and SetTruncation() cast the widget back to TruncatingLabel, so the view must be
	// built with this type.
	QLabel* label = new TruncatingLabel(QString::fromUtf8(text != nullptr ? text : ""));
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
	BView::SetFont(be_plain_font);
}

void
BStringView::SetText(const char* text)
{
	// A null text counts as empty. An equal text returns before the layout is disturbed.
	if (fText == (text != nullptr ? text : ""))
		return;
	fText = text;
	static_cast<TruncatingLabel*>(Widget())->SetWhole(QString::fromUtf8(fText.String()));
	InvalidateLayout();
}

void
BStringView::SetFont(const BFont* font, uint32 mask)
{
	BView::SetFont(font, mask);
	InvalidateLayout();
}

void
BStringView::SetTruncation(uint32 truncationMode)
{
	static_cast<TruncatingLabel*>(Widget())->SetMode(truncationMode);
	InvalidateLayout();
}

BString
BStringView::VisibleText() const
{
	return BString(static_cast<QLabel*>(Widget())->text().toUtf8().constData());
}
