/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Font.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// Describes a font by family, face and pixel size, and turns it into a QFont for measuring.
// Ordinary fonts cache their metrics in fMetrics, which the setters and assignment drop; the three
// system fonts measure with fresh ones. InitSystemFonts() fills those three and needs the
// application to exist. Before that, new fonts have the default size and no family.
const float kDefaultSize = 12.0f;

BFont sPlainFont;
BFont sBoldFont;
BFont sFixedFont;
// Constant-initialized, so that fonts made before the application are safe.
bool sSystemFontsReady = false;

QString
ToQString(const char* string, int32 length)
{
	if (string == nullptr)
		return QString();
	if (length < 0)
		length = (int32)strlen(string);
	// The length counts UTF-8 bytes, not characters, and a terminator ends the text earlier:
	// length 10 on "abc" reads 3 bytes.
	return QString::fromUtf8(string, (qsizetype)strnlen(string, length));
}

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont()
	:
	fSize(kDefaultSize),
	fFace(B_REGULAR_FACE)
{
	if (sSystemFontsReady)
		*this = sPlainFont;
}

// The cached metrics stay behind; the copy makes its own when first measured.
BFont::BFont(const BFont& font)
	:
	fFamily(font.fFamily),
	fSize(font.fSize),
	fFace(font.fFace)
{
}

BFont::BFont(const BFont* font)
	:
	BFont()
{
	if (font != nullptr)
		*this = *font;
}

// Here, where QFontMetricsF is complete.
BFont::~BFont() = default;

BFont&
BFont::operator=(const BFont& font)
{
	if (this == &font)
		return *this;
	fFamily = font.fFamily;
	fSize = font.fSize;
	fFace = font.fFace;
	fMetrics.reset();
	return *this;
}

const QFontMetricsF&
BFont::_Metrics() const
{
	if (fMetrics == nullptr)
		fMetrics = std::make_unique<QFontMetricsF>(ToQFont());
	return *fMetrics;
}

bool
BFont::_IsSystemFont() const
{
	// Compares addresses, not attributes: a copy of be_plain_font is an ordinary font and may
	// cache its metrics.
	return this == &sPlainFont || this == &sBoldFont || this == &sFixedFont;
}

void
BFont::SetFamilyAndFace(const char* family, uint16 face)
{
	fMetrics.reset();
	if (family != nullptr)
		fFamily = family;
	SetFace(face);
}

void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	if (family != nullptr)
		snprintf(*family, sizeof(font_family), "%s", fFamily.String());
	if (style == nullptr)
		return;
	// Only bold and italic shape the name: bold with underscore is still "Bold".
	const char* name = "Regular";
	if ((fFace & B_BOLD_FACE) != 0 && (fFace & B_ITALIC_FACE) != 0)
		name = "Bold Italic";
	else if ((fFace & B_BOLD_FACE) != 0)
		name = "Bold";
	else if ((fFace & B_ITALIC_FACE) != 0)
		name = "Italic";
	snprintf(*style, sizeof(font_style), "%s", name);
}

void
BFont::SetSize(float size)
{
	// Zero and negative sizes are ignored and the old size stays.
	if (size > 0)
		fSize = size;
	fMetrics.reset();
}

void
BFont::SetFace(uint16 face)
{
	fFace = face != 0 ? face : (uint16)B_REGULAR_FACE;
	fMetrics.reset();
}

float
BFont::StringWidth(const char* string) const
{
	return StringWidth(string, -1);
}

float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || qApp == nullptr)
		return 0;
	QString text = ToQString(string, length);
	if (_IsSystemFont())
		return (float)QFontMetricsF(ToQFont()).horizontalAdvance(text);
	return (float)_Metrics().horizontalAdvance(text);
}

void
BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	// Without an application there are no metrics, so the height is estimated: size 12 gives
	// ascent 10 (9.6 rounded up) and descent 3 (2.4 rounded up).
	if (qApp == nullptr) {
		height->ascent = std::ceil(fSize * 0.8f);
		height->descent = std::ceil(fSize * 0.2f);
		height->leading = 0;
		return;
	}
	// Holds a system font's metrics for this call; it has to outlive the reference taken from it
	// below.
	std::unique_ptr<QFontMetricsF> own;
	if (_IsSystemFont())
		own = std::make_unique<QFontMetricsF>(ToQFont());
	const QFontMetricsF& metrics = own != nullptr ? *own : _Metrics();
	height->ascent = (float)metrics.ascent();
	height->descent = (float)metrics.descent();
	height->leading = (float)std::max<qreal>(0, metrics.leading());
}

void
BFont::TruncateString(BString* string, uint32 mode, float width) const
{
	if (string == nullptr || qApp == nullptr)
		return;
	// Smart truncation is treated as middle, and an unknown mode shortens the end.
	Qt::TextElideMode elide = Qt::ElideRight;
	if (mode == B_TRUNCATE_BEGINNING)
		elide = Qt::ElideLeft;
	else if (mode == B_TRUNCATE_MIDDLE || mode == B_TRUNCATE_SMART)
		elide = Qt::ElideMiddle;
	QString text = QString::fromUtf8(string->String());
	QString shortened = QFontMetricsF(ToQFont()).elidedText(text, elide, width);
	string->SetTo(shortened.toUtf8().constData());
}

bool
BFont::operator==(const BFont& font) const
{
	// Sizes are compared unrounded: 12 and 12.2 differ, though ToQFont() makes both 12 pixels.
	return fFamily == font.fFamily && fSize == font.fSize && fFace == font.fFace;
}

QFont
BFont::ToQFont() const
{
	// Starting from the application's font means that an empty family keeps the application's.
	QFont font = qApp != nullptr ? QGuiApplication::font() : QFont();
	if (!fFamily.IsEmpty())
		font.setFamily(QString::fromUtf8(fFamily.String()));
	// Qt takes whole pixel sizes above zero: 12.5 becomes 13, and 0.3 becomes 1.
	font.setPixelSize(std::max(1, (int)std::lround(fSize)));
	font.setBold((fFace & B_BOLD_FACE) != 0);
	font.setItalic((fFace & B_ITALIC_FACE) != 0);
	font.setUnderline((fFace & B_UNDERSCORE_FACE) != 0);
	font.setStrikeOut((fFace & B_STRIKEOUT_FACE) != 0);
	return font;
}

BFont
BFont::FromQFont(const QFont& qfont)
{
	BFont font;
	font.fFamily = qfont.family().toUtf8().constData();
	int pixels = qfont.pixelSize();
	// A QFont sized in points reports -1 here, so the pixels come from the font Qt matched to it.
	if (pixels <= 0)
		pixels = QFontInfo(qfont).pixelSize();
	font.fSize = pixels > 0 ? (float)pixels : kDefaultSize;
	uint16 face = 0;
	if (qfont.bold())
		face |= B_BOLD_FACE;
	if (qfont.italic())
		face |= B_ITALIC_FACE;
	if (qfont.underline())
		face |= B_UNDERSCORE_FACE;
	if (qfont.strikeOut())
		face |= B_STRIKEOUT_FACE;
	font.SetFace(face);
	return font;
}

void
BFont::InitSystemFonts()
{
	if (qApp == nullptr)
		return;
	sPlainFont = FromQFont(QGuiApplication::font());
	sBoldFont = sPlainFont;
	// This replaces the face bits, so an italic application font still gives a bold font that is
	// not italic.
	sBoldFont.SetFace(B_BOLD_FACE);
	QFont fixed("Monospace");
	fixed.setStyleHint(QFont::Monospace);
	sFixedFont = FromQFont(fixed);
	sFixedFont.SetSize(sPlainFont.Size());
	// Set last, as from here on default-constructed fonts copy sPlainFont. Fonts made earlier keep
	// what they had.
	sSystemFontsReady = true;
}
