/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowPlacement.h"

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
