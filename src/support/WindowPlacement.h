/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_PLACEMENT_H
#define WINDOW_PLACEMENT_H

#include <Rect.h>

class BWindow;

// Where the windows the main window shows go on the screen: none of them lies under the main
// window, borders included, and each new window of a kind is offset from the last one, so that
// it never opens exactly on top of it.
class WindowPlacement {
public:
	WindowPlacement(BRect first);

	// The frame for the next window of this kind.
	BRect Next();

	// The frame moved down, if need be, so that a window opened with it lies below the main
	// window; its title bar is taken to be as high as the main window's.
	static BRect Below(BRect frame, const BWindow* main);
	// Moves the window down, if need be, so that it lies below the main window.
	static void MoveBelow(BWindow* window, const BWindow* main);
	// The frame moved to free space of the screen where there is some: beside or below the
	// windows already open (minimized ones too, as they come back where they were), the
	// first place from the top left that holds it whole, borders and title bar included,
	// over none of them. Where there is none, the frame as it is.
	static BRect InFreeSpace(BRect frame, const BWindow* main);

private:
	BRect fFirst;
	int32 fStep;
};

#endif // WINDOW_PLACEMENT_H
