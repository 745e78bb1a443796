/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_MANAGER_DISPLAY_H
#define WINDOW_MANAGER_DISPLAY_H

#include <string>
#include <vector>

#include <sys/types.h>

// An X server with a real window manager (openbox), for one test program and no one else:
// where windows are stacked and which one has the focus is the window manager's decision.
// Start() before the application is made: it sets DISPLAY, QT_QPA_PLATFORM and no
// D-Bus session. The destructor ends what it started.
class WindowManagerDisplay {
public:
	WindowManagerDisplay();
	~WindowManagerDisplay();

	WindowManagerDisplay(const WindowManagerDisplay&) = delete;
	WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

	// False, with the reason, when a part is missing or did not start.
	bool Start(std::string* reason);

	// The managed windows from the bottom of the stack to the top, as the window manager
	// publishes them; empty when it could not be read.
	static std::vector<unsigned long> Stacking();
	// The window the window manager gave the focus, or 0.
	static unsigned long ActiveWindow();

private:
	static std::string _RootProperty(const char* property);
	static std::vector<unsigned long> _RootWindows(const char* property);
	static void _End(pid_t* pid);

	pid_t fDisplayServer;
	pid_t fWindowManager;
};

#endif // WINDOW_MANAGER_DISPLAY_H
