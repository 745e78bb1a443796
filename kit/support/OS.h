/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 thread_id;
typedef status_t (*thread_func)(void* data);

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT ((bigtime_t)9223372036854775807LL)

enum {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20
};

// A new thread waits until resume_thread() (or wait_for_thread()) starts it.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Starts the thread if it is still waiting, then waits for it to end.
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// The calling thread's id for a null name; otherwise the id of a live thread of that name.
thread_id find_thread(const char* name);
status_t snooze(bigtime_t microseconds);
bigtime_t system_time();

#endif // _OS_H
