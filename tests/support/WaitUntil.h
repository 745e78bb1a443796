/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WAIT_UNTIL_H
#define WAIT_UNTIL_H

#include <functional>

#include <OS.h>

// Polls in short pauses until the condition holds or the time is up; true when it held. For
// tests without an event loop to run (those with one use RunUntil()). As with RunUntil(), the
// limit is for a loaded machine.
inline bool
WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
	bigtime_t deadline = system_time() + (bigtime_t)timeoutMs * 1000;
	while (!condition()) {
		if (system_time() > deadline)
			return false;
		snooze(2000);
	}
	return true;
}

#endif // WAIT_UNTIL_H
