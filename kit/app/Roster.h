/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _ROSTER_H
#define _ROSTER_H

#include <Entry.h>
#include <OS.h>

typedef int32 team_id;
typedef int32 port_id;

#define B_MIME_TYPE_LENGTH 256

// What is known of a running application; ref names its executable file.
struct app_info {
	app_info();

	thread_id thread;
	team_id team;
	port_id port;
	uint32 flags;
	entry_ref ref;
	char signature[B_MIME_TYPE_LENGTH];
};

#endif // _ROSTER_H
