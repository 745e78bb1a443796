/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ACCESSIBILITY_BUS_H
#define ACCESSIBILITY_BUS_H

#include <string>

#include <sys/types.h>

// What a screen reader needs, for one test program and no one else: an X server (Qt speaks
// AT-SPI only on X) and a D-Bus session of its own, on which at-spi2-core starts the
// accessibility bus and its registry when they are first asked for. Start() before the
// application is made: it sets the environment Qt reads (DISPLAY, the session's address,
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON). The destructor ends what it started.
class AccessibilityBus {
public:
	AccessibilityBus();
	~AccessibilityBus();

	AccessibilityBus(const AccessibilityBus&) = delete;
	AccessibilityBus& operator=(const AccessibilityBus&) = delete;

	// False, with the reason, when a part is missing or did not start.
	bool Start(std::string* reason);
	const std::string& SessionAddress() const { return fSessionAddress; }

private:
	// Runs the program with a pipe as its descriptor 3 and returns the first line it writes
	// there, or "" when none came.
	static std::string _SpawnAndRead(const char* const argv[], pid_t* pid);
	static void _End(pid_t* pid);

	std::string fRuntimeDir;
	std::string fSessionAddress;
	pid_t fDisplayServer;
	pid_t fSessionBus;
};

#endif // ACCESSIBILITY_BUS_H
