/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures contrast from luminance and shifts colours until they reach kMinContrast. On() tries
// mixes from _Mix() against Contrast(), and Dimmed() fades the text first, then lets On() win back
// what was lost.
const int32 kSteps = 64;
const float kDimming = 0.4f;
const rgb_color kBlackColor = {0, 0, 0, 255};
const rgb_color kWhiteColor = {255, 255, 255, 255};

float
Linear(uint8 channel)
{
	float value = channel / 255.0f;
	return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

} // namespace

const float ReadableColor::kMinContrast = 4.5f;


float
ReadableColor::Contrast(rgb_color a, rgb_color b)
{
	float first = _Luminance(a);
	float second = _Luminance(b);
	return (std::max(first, second) + 0.05f) / (std::min(first, second) + 0.05f);
}


rgb_color
ReadableColor::On(rgb_color hue, rgb_color background)
{
	if (Contrast(hue, background) >= kMinContrast)
		return hue;
	// Black and white are equally far from a background of this luminance.
	const float kMiddle = std::sqrt(1.05f * 0.05f) - 0.05f;
	// kMiddle is about 0.179, where black and white both reach a contrast of about 4.58. The
	// better one is therefore never below 4.5, so returning the plain target after the loop still
	// keeps the minimum.
	rgb_color target = _Luminance(background) > kMiddle ? kBlackColor : kWhiteColor;
	// Starts nearest the hue, so the first mix that passes is the smallest change, to within 1/64.
	for (int32 step = 1; step < kSteps; step++) {
		rgb_color color = _Mix(hue, target, (float)step / kSteps);
		if (Contrast(color, background) >= kMinContrast)
			return color;
	}
	return target;
}


rgb_color
ReadableColor::Dimmed(rgb_color text, rgb_color background)
{
	return On(_Mix(text, background, kDimming), background);
}


float
ReadableColor::_Luminance(rgb_color color)
{
	return 0.2126f * Linear(color.red) + 0.7152f * Linear(color.green)
		+ 0.0722f * Linear(color.blue);
}


rgb_color
ReadableColor::_Mix(rgb_color from, rgb_color to, float amount)
{
	auto channel = [amount](uint8 a, uint8 b) {
		// The difference is an int and may be negative: 200 towards 0 by 0.25 gives 150.
		return (uint8)std::lround(a + (b - a) * amount);
	};
	return make_color(channel(from.red, to.red), channel(from.green, to.green),
		channel(from.blue, to.blue), from.alpha);
}
