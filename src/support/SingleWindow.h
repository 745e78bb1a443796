/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef SINGLE_WINDOW_H
#define SINGLE_WINDOW_H

#include <Messenger.h>

class BWindow;

// A kind of window of which one is open at a time: asking for it again brings the open one
// to the front.
class SingleWindow {
public:
	SingleWindow();

	// True when the window is open; it has been brought to the front.
	bool Activate();
	// Shows the new window, the one of its kind from now on.
	void Show(BWindow* window);
	// The window, already shown, is the one from now on.
	void Set(BWindow* window);

private:
	BMessenger fMessenger;
	// Used only while the messenger finds the window, which proves it still there.
	BWindow* fWindow;
};

#endif // SINGLE_WINDOW_H
