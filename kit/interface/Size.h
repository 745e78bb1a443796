/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _SIZE_H
#define _SIZE_H

#include <cmath>

#include <SupportDefs.h>

constexpr float B_SIZE_UNSET = -2;
constexpr float B_SIZE_UNLIMITED = 1024 * 1024 * 1024;

// A width and a height, as the layout uses them. Unlike the platform, where a size of 0 is
// one pixel (like a rectangle's width), a BSize here counts pixels: BSize(0, 0) takes no room,
// BSize(468, 60) is a 468 x 60 pixel area. B_SIZE_UNSET and B_SIZE_UNLIMITED keep their
// meaning.
class BSize {
public:
	constexpr BSize() : width(B_SIZE_UNSET), height(B_SIZE_UNSET) {}
	constexpr BSize(float width, float height) : width(width), height(height) {}

	float Width() const { return width; }
	float Height() const { return height; }
	void Set(float newWidth, float newHeight) { width = newWidth; height = newHeight; }
	void SetWidth(float newWidth) { width = newWidth; }
	void SetHeight(float newHeight) { height = newHeight; }
	int32 IntegerWidth() const { return (int32)std::lround(width); }
	int32 IntegerHeight() const { return (int32)std::lround(height); }
	bool IsWidthSet() const { return width != B_SIZE_UNSET; }
	bool IsHeightSet() const { return height != B_SIZE_UNSET; }

	bool operator==(const BSize& other) const
	{
		return width == other.width && height == other.height;
	}
	bool operator!=(const BSize& other) const { return !(*this == other); }

	float width;
	float height;
};

#endif // _SIZE_H
