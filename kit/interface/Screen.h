/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _SCREEN_H
#define _SCREEN_H

#include <Rect.h>

// The screen the windows open on: its frame is the part of it windows may use, without the
// desktop's panels.
class BScreen {
public:
	BScreen();

	bool IsValid() const;
	BRect Frame() const;
};

#endif // _SCREEN_H
