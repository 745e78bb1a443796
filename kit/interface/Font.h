/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _FONT_H
#define _FONT_H

#include <memory>

#include <String.h>
#include <SupportDefs.h>

class QFont;
class QFontMetricsF;

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040
};

// Which attributes SetFont() takes over.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
	B_FONT_ALL = 0x000001FF
};

enum {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3
};

struct font_height {
	float ascent;
	float descent;
	float leading;
};

// A font: family, face and size. The size is in pixels, as on the platform, where a 12 point
// font is 12 pixels high on the screen.
class BFont {
public:
	BFont();
	BFont(const BFont& font);
	BFont(const BFont* font);
	~BFont();
	BFont& operator=(const BFont& font);

	void SetFamilyAndFace(const char* family, uint16 face);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	void SetSize(float size);
	float Size() const { return fSize; }
	void SetFace(uint16 face);
	uint16 Face() const { return fFace; }

	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetHeight(font_height* height) const;
	// Shortens the string to fit into width, putting an ellipsis where text was left out.
	void TruncateString(BString* string, uint32 mode, float width) const;

	bool operator==(const BFont& font) const;
	bool operator!=(const BFont& font) const { return !(*this == font); }

	// Kit only: the Qt font this font stands for, and the reverse.
	QFont ToQFont() const;
	static BFont FromQFont(const QFont& font);
	// Kit only: sets the system fonts from the application's Qt font.
	static void InitSystemFonts();

private:
	// The metrics to measure with: this font's own, kept while it does not change.
	const QFontMetricsF& _Metrics() const;
	bool _IsSystemFont() const;

	BString fFamily;
	float fSize;
	uint16 fFace;
	// Rows of a list are measured with one font object thousands of times. Never copied;
	// the system fonts keep none, as they outlive the application.
	mutable std::unique_ptr<QFontMetricsF> fMetrics;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif // _FONT_H
