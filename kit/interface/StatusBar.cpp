/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <StatusBar.h>

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include <InterfaceDefs.h>

namespace {

// The bar counts in steps this fine, whatever MaxValue() is.
const int kBarSteps = 10000;
const float kDefaultBarHeight = 16;


// A dark palette's base is as dark as the window around the bar, and the empty part of the bar
// would not show: there the groove is lifted a quarter of the way towards the text's colour.
void
LiftGroove(QPalette* palette)
{
	const QColor window = palette->color(QPalette::Window);
	if (window.lightness() >= 128)
		return;
	const QColor text = palette->color(QPalette::WindowText);
	auto blend = [](int from, int to) { return from + (to - from) / 4; };
	palette->setColor(QPalette::Base, QColor(blend(window.red(), text.red()),
		blend(window.green(), text.green()), blend(window.blue(), text.blue())));
}


QLabel*
NewLabel(QWidget* parent, Qt::Alignment alignment)
{
	QLabel* label = new QLabel(parent);
	// Plain text keeps Qt from reading a file name or message with tags in it as markup.
	label->setTextFormat(Qt::PlainText);
	label->setAlignment(alignment | Qt::AlignVCenter);
	return label;
}


// The line of texts above the bar: the right label as wide as its text, the left one in the
// room left of it. The line is as high as the font and as wide as the bar whatever its texts
// say, and places its labels itself: a new text, which every progress report brings, moves
// the two labels within the line and lays out nothing around it.
class TextLine : public QWidget {
public:
	TextLine(QWidget* parent)
		:
		QWidget(parent),
		fLeft(NewLabel(this, Qt::AlignLeft)),
		fRight(NewLabel(this, Qt::AlignRight))
	{
		setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
		_FitHeight();
	}

	void SetTexts(const QString& left, const QString& right)
	{
		fLeft->setText(left);
		fRight->setText(right);
		_Place();
	}

	QSize sizeHint() const override { return QSize(0, height()); }
	QSize minimumSizeHint() const override { return sizeHint(); }

protected:
	void resizeEvent(QResizeEvent* event) override
	{
		QWidget::resizeEvent(event);
		_Place();
	}

	void changeEvent(QEvent* event) override
	{
		QWidget::changeEvent(event);
		if (event->type() == QEvent::FontChange)
			_FitHeight();
	}

private:
	void _FitHeight()
	{
		setFixedHeight(fontMetrics().height());
		_Place();
	}

	void _Place()
	{
		const int kGap = 6;
		int right = std::min(fRight->sizeHint().width(), width());
		fRight->setGeometry(width() - right, 0, right, height());
		fLeft->setGeometry(0, 0, std::max(0, width() - right - kGap), height());
	}

	QLabel* fLeft;
	QLabel* fRight;
};


// "label text" with one blank between the two when both are there.
QString
Joined(const BString& first, const BString& second)
{
	// With one part empty the blank is dropped: "" and "a.txt" give "a.txt", while "Copying" and
	// "a.txt" give "Copying a.txt".
	if (first.IsEmpty() || second.IsEmpty())
		return QString::fromUtf8(first.String()) + QString::fromUtf8(second.String());
	return QString::fromUtf8(first.String()) + ' ' + QString::fromUtf8(second.String());
}

} // namespace

BStatusBar::BStatusBar(const char* name, const char* label, const char* trailingLabel)
	:
	BView(name, B_WILL_DRAW, new QWidget),
	fLabel(label),
	fTrailingLabel(trailingLabel),
	fCurrent(0),
	fMax(100),
	fBarHeight(kDefaultBarHeight),
	fBarColor(ui_color(B_STATUS_BAR_COLOR))
{
	QWidget* widget = Widget();
	QVBoxLayout* column = new QVBoxLayout(widget);
	column->setContentsMargins(0, 0, 0, 0);
	column->setSpacing(2);
	fTexts = new TextLine(widget);
	column->addWidget(fTexts);
	fBar = new QProgressBar(widget);
	fBar->setRange(0, kBarSteps);
	fBar->setTextVisible(false);
	fBar->setFixedHeight((int)fBarHeight);
	column->addWidget(fBar);
	widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	SetBarColor(fBarColor);
	_UpdateTexts();
	_UpdateBar();
}

void
BStatusBar::SetBarColor(rgb_color color)
{
	fBarColor = color;
	QPalette palette = fBar->palette();
	palette.setColor(QPalette::Highlight, QColor(color.red, color.green, color.blue));
	LiftGroove(&palette);
	fBar->setPalette(palette);
}

void
BStatusBar::SetBarHeight(float height)
{
	// At least 1 high. The widget drops the fraction that BarHeight() still reports.
	fBarHeight = std::max(height, 1.0f);
	fBar->setFixedHeight((int)fBarHeight);
	InvalidateLayout();
}

void
BStatusBar::SetText(const char* text)
{
	fText = text;
	_UpdateTexts();
}

void
BStatusBar::SetMaxValue(float max)
{
	// fCurrent isn't held to a lower maximum here: with 80 of 100 and a new maximum of 50, the bar
	// is full but CurrentValue() stays 80 until the next SetTo().
	fMax = max;
	_UpdateBar();
}

void
BStatusBar::SetTo(float value, const char* text, const char* trailingText)
{
	// The inner max keeps the bounds in order for a negative maximum; the value is then 0.
	fCurrent = std::clamp(value, 0.0f, std::max(fMax, 0.0f));
	if (text != nullptr)
		fText = text;
	if (trailingText != nullptr)
		fTrailingText = trailingText;
	_UpdateTexts();
	_UpdateBar();
}

void
BStatusBar::_UpdateTexts()
{
	static_cast<TextLine*>(fTexts)->SetTexts(Joined(fLabel, fText),
		Joined(fTrailingText, fTrailingLabel));
}

void
BStatusBar::_UpdateBar()
{
	// Clamped before it becomes an int: a value far past the maximum (a count that lies)
	// would not fit one.
	float done = fMax > 0 ? fCurrent / fMax : 0;
	done = done >= 0 ? std::min(done, 1.0f) : 0;
	fBar->setValue((int)(done * kBarSteps + 0.5f));
}
