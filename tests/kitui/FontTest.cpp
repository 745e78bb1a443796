/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A font keeps the metrics it measured with while it does not change: every change, and an
// assignment, measures anew; a copy measures as its original did.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Font.h>

namespace {

const char* kText = "Measured words";

struct Measure {
	float width;
	float height;

	bool operator==(const Measure& other) const
	{
		return width == other.width && height == other.height;
	}
};

Measure
MeasureOf(const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	return Measure{font.StringWidth(kText), height.ascent + height.descent};
}

Measure
Fresh(const std::function<void(BFont&)>& change)
{
	BFont font(be_plain_font);
	change(font);
	return MeasureOf(font);
}

} // namespace

TEST(FontTest, AFontMeasuresAnewAfterEveryChange)
{
	BFont bigger(be_plain_font);
	bigger.SetSize(be_plain_font->Size() * 2);
	struct Case {
		const char* change;
		std::function<void(BFont&)> apply;
	};
	const std::vector<Case> cases = {
		{"size", [](BFont& f) { f.SetSize(f.Size() * 2); }},
		{"face", [](BFont& f) { f.SetFace(B_BOLD_FACE); }},
		{"family and face", [](BFont& f) { f.SetFamilyAndFace(nullptr, B_BOLD_FACE); }},
		{"assignment", [&bigger](BFont& f) { f = bigger; }}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.change);
		BFont font(be_plain_font);
		Measure before = MeasureOf(font);
		c.apply(font);
		// The same font measured after the change, against one made that way to begin with.
		EXPECT_EQ(MeasureOf(font), Fresh(c.apply));
		EXPECT_FALSE(MeasureOf(font) == before);
	}

	BFont original(be_plain_font);
	original.SetSize(be_plain_font->Size() * 2);
	MeasureOf(original);
	BFont copy(original);
	EXPECT_EQ(MeasureOf(copy), MeasureOf(original));
	EXPECT_EQ(MeasureOf(*be_plain_font), Fresh([](BFont&) {}));
}
