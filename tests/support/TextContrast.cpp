/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextContrast.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// Finds the texts of a window that stand out too little from their background, and supplies a dark
// palette to try windows in. The window is first grabbed as a picture; then each of its visible,
// enabled widgets is rendered again into a device that draws nothing and notes each text with its
// pen colour and place. The background comes from the picture under that place, and the contrast
// of the two colours decides whether a fault is reported.
struct DrawnText {
	QString text;
	QColor color;
	QRectF where;
};

// Keeps the texts it is asked to draw and draws nothing.
class TextRecorder : public QPaintEngine {
public:
	// Claiming all features makes QPainter pass its state on, transform included, instead of
	// working around missing abilities.
	TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

	bool begin(QPaintDevice*) override { return true; }
	bool end() override { return true; }
	Type type() const override { return QPaintEngine::User; }

	void updateState(const QPaintEngineState& state) override
	{
		// A state update is valid just for the parts flagged as dirty, so the last transform and
		// pen are kept for the texts that follow.
		if (state.state() & QPaintEngine::DirtyTransform)
			fTransform = state.transform();
		if (state.state() & QPaintEngine::DirtyPen)
			fPen = state.pen();
	}

	void drawTextItem(const QPointF& origin, const QTextItem& item) override
	{
		if (item.text().trimmed().isEmpty())
			return;
		// The origin lies on the baseline, so the box starts one ascent above it: with y 45,
		// ascent 12 and descent 3 it runs from 33 to 48. The transform then turns it into device
		// coordinates.
		QRectF box(origin.x(), origin.y() - item.ascent(), item.width(),
			item.ascent() + item.descent());
		fTexts.push_back({item.text(), fPen.color(), fTransform.mapRect(box)});
	}

	// Shapes and pictures are dropped, since what lies behind a text is read from the grabbed
	// picture.
	void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
	void drawImage(const QRectF&, const QImage&, const QRectF&,
		Qt::ImageConversionFlags) override {}
	void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
	void drawPath(const QPainterPath&) override {}
	void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
	void drawRects(const QRectF*, int) override {}
	void drawLines(const QLineF*, int) override {}
	void drawEllipse(const QRectF&) override {}

	std::vector<DrawnText> fTexts;

private:
	QTransform fTransform;
	QPen fPen;
};

class RecordingDevice : public QPaintDevice {
public:
	explicit RecordingDevice(QSize size) : fSize(size) {}

	QPaintEngine* paintEngine() const override { return &fEngine; }
	std::vector<DrawnText>& Texts() { return fEngine.fTexts; }

protected:
	int metric(PaintDeviceMetric metric) const override
	{
		switch (metric) {
			case PdmWidth:
				return fSize.width();
			case PdmHeight:
				return fSize.height();
			case PdmDpiX:
			case PdmDpiY:
			case PdmPhysicalDpiX:
			case PdmPhysicalDpiY:
				// A fixed resolution and a pixel ratio of 1 keep the recorded places in the
				// widget's own coordinates.
				return 96;
			case PdmDepth:
				return 32;
			case PdmNumColors:
				return INT_MAX;
			case PdmDevicePixelRatio:
				return 1;
			case PdmDevicePixelRatioScaled:
				return (int)QPaintDevice::devicePixelRatioFScale();
			default:
				return fSize.width() * 254 / 96;
		}
	}

private:
	QSize fSize;
	// Mutable because paintEngine() is const but has to return an engine that can be written to.
	mutable TextRecorder fEngine;
};

double
Luminance(QColor color)
{
	// Undoes the sRGB curve, as luminance is a weighted sum of linear light. The weights add up to
	// 1, so black gives 0 and white 1.
	auto linear = [](double value) {
		return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
		+ 0.0722 * linear(color.blueF());
}

double
Contrast(QColor a, QColor b)
{
	double first = Luminance(a);
	double second = Luminance(b);
	// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
	// give 1, and black with white gives 1.05 / 0.05 = 21.
	return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour most of the box is painted in.
QColor
Background(const QImage& picture, QRect box)
{
	std::map<QRgb, int> counts;
	// Clipping keeps pixel() inside the picture. An empty box counts nothing and ends in an
	// invalid colour.
	box = box.intersected(picture.rect());
	for (int y = box.top(); y <= box.bottom(); y++) {
		for (int x = box.left(); x <= box.right(); x++)
			counts[picture.pixel(x, y)]++;
	}
	// Glyphs usually cover less of their box than the ground does, so the most frequent colour is
	// taken as the background.
	auto most = std::max_element(counts.begin(), counts.end(),
		[](const auto& a, const auto& b) { return a.second < b.second; });
	return most == counts.end() ? QColor() : QColor(most->first);
}

QColor
Composed(QColor text, QColor background)
{
	// A translucent pen is judged by the colour it leaves: black at alpha 0.5 on white counts as
	// middle grey.
	double alpha = text.alphaF();
	return QColor::fromRgbF(text.redF() * alpha + background.redF() * (1 - alpha),
		text.greenF() * alpha + background.greenF() * (1 - alpha),
		text.blueF() * alpha + background.blueF() * (1 - alpha));
}

// A selection is drawn in the desktop's own colours, whatever their contrast.
bool
IsSelection(const QPalette& palette, QColor text, QColor background)
{
	return text.rgb() == palette.color(QPalette::HighlightedText).rgb()
		&& background.rgb() == palette.color(QPalette::Highlight).rgb();
}

void
CheckWidget(QWidget* window, QWidget* widget, const QImage& picture, float minimum,
	std::vector<std::string>* faults)
{
	RecordingDevice device(widget->size());
	// Empty flags leave out the children, which have their own turn in TextContrastFaults, so that
	// no text is recorded twice.
	widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
	QRect shown = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
	for (const DrawnText& text : device.Texts()) {
		// Moves the box from widget to window coordinates and cuts it to the widget: a text at (5,
		// 4) in a widget at (20, 30) is looked up at (25, 34). Text wholly outside the widget is
		// passed over.
		QRect box = text.where.toAlignedRect().translated(widget->mapTo(window, QPoint(0, 0)))
			.intersected(shown);
		if (box.isEmpty())
			continue;
		QColor background = Background(picture, box);
		QColor color = Composed(text.color, background);
		double contrast = Contrast(color, background);
		if (contrast >= minimum || IsSelection(widget->palette(), color, background))
			continue;
		// The text is cut to 40 characters, and snprintf cuts the whole line if titles or names
		// are very long.
		char line[400];
		snprintf(line, sizeof(line), "%s: %s \"%s\" %s on %s, %.2f:1",
			window->windowTitle().toUtf8().constData(),
			widget->objectName().toUtf8().constData(), text.text.left(40).toUtf8().constData(),
			color.name().toUtf8().constData(), background.name().toUtf8().constData(), contrast);
		faults->push_back(line);
	}
}

} // namespace

QPalette
DarkPalette()
{
	QPalette palette;
	const QColor window(0x24, 0x24, 0x24);
	const QColor selection(0x15, 0x53, 0x9e);
	const QColor base(0x1e, 0x1e, 0x1e);
	const QColor text(0xf6, 0xf5, 0xf4);
	palette.setColor(QPalette::Window, window);
	palette.setColor(QPalette::WindowText, text);
	palette.setColor(QPalette::Base, base);
	palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
	palette.setColor(QPalette::Text, text);
	palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
	palette.setColor(QPalette::ButtonText, text);
	palette.setColor(QPalette::BrightText, Qt::white);
	palette.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
	palette.setColor(QPalette::Midlight, QColor(0x3a, 0x3a, 0x3a));
	palette.setColor(QPalette::Mid, QColor(0x5e, 0x5e, 0x5e));
	palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
	palette.setColor(QPalette::Shadow, Qt::black);
	palette.setColor(QPalette::Highlight, selection);
	palette.setColor(QPalette::HighlightedText, Qt::white);
	palette.setColor(QPalette::ToolTipBase, QColor(0x38, 0x38, 0x38));
	palette.setColor(QPalette::ToolTipText, text);
	palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x99, 0x96));
	palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
	palette.setColor(QPalette::LinkVisited, QColor(0xc0, 0x61, 0xcb));
	// The disabled colours come last, because setColor() without a group sets all groups and would
	// overwrite them.
	palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
	palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
	palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
	return palette;
}

std::vector<std::string>
TextContrastFaults(QWidget* window, float minimum)
{
	std::vector<std::string> faults;
	QImage picture = window->grab().toImage();
	QList<QWidget*> widgets = window->findChildren<QWidget*>();
	// findChildren() does not include the window itself, which may draw text too.
	widgets.prepend(window);
	for (QWidget* widget : widgets) {
		// A child that is a window of its own, such as a menu, is not part of the grabbed picture,
		// so it has no background to compare with.
		bool own = widget == window || !widget->isWindow();
		if (!own || !widget->isVisibleTo(window) || !widget->isEnabled())
			continue;
		CheckWidget(window, widget, picture, minimum, &faults);
	}
	return faults;
}
