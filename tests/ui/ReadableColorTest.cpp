/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Text colours keep their hue and are moved just far enough to read on their background.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ReadableColor.h"

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// The hue angle in degrees, from 0 to 360.
float
Hue(rgb_color color)
{
	float r = color.red / 255.0f;
	float g = color.green / 255.0f;
	float b = color.blue / 255.0f;
	float high = std::max({r, g, b});
	float span = high - std::min({r, g, b});
	float hue = high == r ? std::fmod((g - b) / span, 6.0f) : high == g ? (b - r) / span + 2
		: (r - g) / span + 4;
	return std::fmod(hue * 60 + 360, 360.0f);
}

TEST(ReadableColorTest, ContrastRunsFromOneToTwentyOne)
{
	EXPECT_NEAR(21.0f, ReadableColor::Contrast(kBlack, kWhite), 0.01f);
	EXPECT_NEAR(21.0f, ReadableColor::Contrast(kWhite, kBlack), 0.01f);
	EXPECT_NEAR(1.0f, ReadableColor::Contrast(make_color(36, 36, 36), make_color(36, 36, 36)),
		0.001f);
	// The light folder window's sizes before: grey 168 on white.
	EXPECT_NEAR(2.38f, ReadableColor::Contrast(make_color(168, 168, 168), kWhite), 0.01f);
}

// The transcript's hues on a light and on a dark document background.
TEST(ReadableColorTest, HuesReadOnLightAndDarkBackgrounds)
{
	const rgb_color hues[] = {{100, 100, 100, 255}, {0, 128, 0, 255}, {0, 100, 0, 255},
		{200, 0, 0, 255}, {180, 0, 0, 255}, {128, 0, 128, 255}, {200, 100, 0, 255},
		{50, 100, 180, 255}};
	const rgb_color backgrounds[] = {kWhite, {0x1e, 0x1e, 0x1e, 255}, {0x24, 0x24, 0x24, 255},
		{0x15, 0x53, 0x9e, 255}};
	for (rgb_color background : backgrounds) {
		for (rgb_color hue : hues) {
			SCOPED_TRACE(testing::Message() << (int)hue.red << "," << (int)hue.green << ","
				<< (int)hue.blue << " on " << (int)background.red);
			rgb_color shown = ReadableColor::On(hue, background);
			EXPECT_GE(ReadableColor::Contrast(shown, background), ReadableColor::kMinContrast);
			if (ReadableColor::Contrast(hue, background) >= ReadableColor::kMinContrast) {
				EXPECT_EQ(hue, shown);
			} else if (hue.red != hue.green || hue.green != hue.blue) {
				EXPECT_NEAR(Hue(hue), Hue(shown), 3.0f);
			}
		}
	}
}

// No further than it takes: a colour a little less far from the hue would not read.
TEST(ReadableColorTest, MovesOnlyAsFarAsItTakes)
{
	const rgb_color dark = {0x1e, 0x1e, 0x1e, 255};
	rgb_color shown = ReadableColor::On(make_color(128, 0, 128), dark);
	EXPECT_LT(ReadableColor::Contrast(shown, dark), ReadableColor::kMinContrast + 0.5f);
	rgb_color orange = ReadableColor::On(make_color(200, 100, 0), kWhite);
	EXPECT_LT(ReadableColor::Contrast(orange, kWhite), ReadableColor::kMinContrast + 0.5f);
	EXPECT_LT(orange.red, 200);
}

TEST(ReadableColorTest, DimmedTextIsQuieterAndStillReads)
{
	const struct {
		rgb_color text;
		rgb_color background;
	} cases[] = {{kBlack, kWhite}, {make_color(246, 245, 244), make_color(30, 30, 30)}};
	for (const auto& c : cases) {
		rgb_color dimmed = ReadableColor::Dimmed(c.text, c.background);
		EXPECT_GE(ReadableColor::Contrast(dimmed, c.background), ReadableColor::kMinContrast);
		EXPECT_LT(ReadableColor::Contrast(dimmed, c.background),
			ReadableColor::Contrast(c.text, c.background));
	}
}

} // namespace
