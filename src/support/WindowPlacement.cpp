/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <vector>

#include <Application.h>
#include <Screen.h>
#include <Window.h>

namespace {

// Between the main window's lower border and the top of a window below it.
const float kSpacing = 8;
// Each new window of a kind is this much further right and down than the last; after
// kSteps windows the next one starts again at the first place.
const float kStepOffset = 24;
const int32 kSteps = 8;

} // namespace


WindowPlacement::WindowPlacement(BRect first)
	:
	fFirst(first),
	fStep(0)
{
}


BRect
WindowPlacement::Next()
{
	BRect frame = fFirst.OffsetByCopy(fStep * kStepOffset, fStep * kStepOffset);
	fStep = (fStep + 1) % kSteps;
	return frame;
}


BRect
WindowPlacement::Below(BRect frame, const BWindow* main)
{
	BRect decorated = main->DecoratorFrame();
	float titleHeight = main->Frame().top - decorated.top;
	float top = decorated.bottom + kSpacing + titleHeight;
	if (frame.top < top && frame.left <= decorated.right && frame.right >= decorated.left)
		frame.OffsetBy(0, top - frame.top);
	return frame;
}


void
WindowPlacement::MoveBelow(BWindow* window, const BWindow* main)
{
	BRect mainFrame = main->DecoratorFrame();
	BRect decorated = window->DecoratorFrame();
	if (!decorated.Intersects(mainFrame))
		return;
	window->MoveBy(0, mainFrame.bottom + kSpacing - decorated.top);
}


BRect
WindowPlacement::InFreeSpace(BRect frame, const BWindow* main)
{
	BRect screen = BScreen().Frame();
	float titleHeight = main->Frame().top - main->DecoratorFrame().top;
	float border = main->Frame().left - main->DecoratorFrame().left;
	std::vector<BRect> taken;
	std::vector<BPoint> corners = {BPoint(screen.left + kSpacing, screen.top + kSpacing)};
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (window->IsHidden())
			continue;
		BRect decorated = window->DecoratorFrame();
		taken.push_back(decorated);
		corners.push_back(BPoint(decorated.right + kSpacing, decorated.top));
		corners.push_back(BPoint(decorated.left, decorated.bottom + kSpacing));
	}
	std::sort(corners.begin(), corners.end(), [](BPoint a, BPoint b) {
		return a.y < b.y || (a.y == b.y && a.x < b.x);
	});
	float width = frame.Width() + 2 * border;
	float height = frame.Height() + titleHeight + border;
	for (BPoint corner : corners) {
		BRect outer(corner.x, corner.y, corner.x + width, corner.y + height);
		if (!screen.Contains(outer))
			continue;
		bool free = std::none_of(taken.begin(), taken.end(),
			[&](BRect other) { return other.Intersects(outer); });
		if (free) {
			return BRect(outer.left + border, outer.top + titleHeight, outer.right - border,
				outer.bottom - border);
		}
	}
	return frame;
}
