/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _RECT_H
#define _RECT_H

#include <algorithm>
#include <cmath>

#include <Point.h>
#include <Size.h>

// A rectangle with inclusive edges: BRect(0, 0, 9, 9) covers 10 x 10 pixels and its Width()
// is 9 (right - left).
class BRect {
public:
	// Right and bottom lie one before left and top, so a default rectangle is invalid and covers
	// no pixel. BRect(0, 0, 0, 0), in contrast, is valid and covers one.
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}
	constexpr BRect(BPoint leftTop, BSize size)
		: left(leftTop.x), top(leftTop.y), right(leftTop.x + size.width),
		bottom(leftTop.y + size.height) {}

	void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Rounds up: edges 0 and 9.2 give 10. Like Width(), this is the distance between the edges,
	// one less than the pixels covered when they are whole numbers.
	int32 IntegerWidth() const { return (int32)std::ceil(right - left); }
	int32 IntegerHeight() const { return (int32)std::ceil(bottom - top); }
	BSize Size() const { return BSize(Width(), Height()); }
	bool IsValid() const { return left <= right && top <= bottom; }

	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	BPoint LeftBottom() const { return BPoint(left, bottom); }


	bool Contains(BPoint point) const
	{
		return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
	}
	bool Contains(BRect rect) const
	{
		return rect.left >= left && rect.right <= right && rect.top >= top
			&& rect.bottom <= bottom;
	}
	// Edges are inclusive, so sharing one is enough: spans 0 to 9 and 9 to 18 meet in column 9,
	// while 0 to 9 and 10 to 19 only lie side by side. An invalid rectangle intersects nothing.
	bool Intersects(BRect rect) const
	{
		return IsValid() && rect.IsValid() && rect.left <= right && rect.right >= left
			&& rect.top <= bottom && rect.bottom >= top;
	}

	// Moves all four edges, which keeps the size, and returns this rectangle so that calls can be
	// chained.
	BRect& OffsetBy(float dx, float dy)
	{
		left += dx; top += dy; right += dx; bottom += dy;
		return *this;
	}
	BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
	BRect OffsetByCopy(float dx, float dy) const
	{
		BRect copy = *this;
		return copy.OffsetBy(dx, dy);
	}

	// Intersection and union.
	BRect operator&(BRect other) const
	{
		// Rectangles that don't meet give an invalid result: spans 0 to 9 and 20 to 29 yield left
		// 20 and right 9. Check IsValid() before using it.
		return BRect(std::max(left, other.left), std::max(top, other.top),
			std::min(right, other.right), std::min(bottom, other.bottom));
	}
	BRect operator|(BRect other) const
	{
		// The outermost edges win, so a gap between the two is covered as well: 0 to 9 and 20 to
		// 29 yield 0 to 29.
		return BRect(std::min(left, other.left), std::min(top, other.top),
			std::max(right, other.right), std::max(bottom, other.bottom));
	}
	bool operator==(BRect other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	bool operator!=(BRect other) const { return !(*this == other); }

	float left;
	float top;
	float right;
	float bottom;
};

inline void
BPoint::ConstrainTo(BRect rect)
{
	// std::clamp() needs its lower bound to be no greater than the upper one. For an invalid
	// rectangle the inner max() raises the upper bound to left, so x becomes left: with left 0 and
	// right -1, any x ends at 0.
	x = std::clamp(x, rect.left, std::max(rect.left, rect.right));
	y = std::clamp(y, rect.top, std::max(rect.top, rect.bottom));
}

#endif // _RECT_H
