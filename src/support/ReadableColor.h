/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef READABLE_COLOR_H
#define READABLE_COLOR_H

#include <GraphicsDefs.h>

// Text colours a reader can make out on the background they are drawn on, whatever the
// desktop's palette: at least kMinContrast as the WCAG measure counts it.
class ReadableColor {
public:
	static const float kMinContrast;

	// From 1 (the same) to 21 (black on white); the alpha channel is not looked at.
	static float Contrast(rgb_color a, rgb_color b);

	// The hue itself where it reads; otherwise the same hue, darker on a light background or
	// lighter on a dark one, by just as much as it takes.
	static rgb_color On(rgb_color hue, rgb_color background);

	// A quieter colour for secondary text: the text colour part way into the background,
	// still readable.
	static rgb_color Dimmed(rgb_color text, rgb_color background);

private:
	static float _Luminance(rgb_color color);
	static rgb_color _Mix(rgb_color from, rgb_color to, float amount);
};

#endif // READABLE_COLOR_H
