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

class BMessage;

// Launches what the desktop opens for an entry: a folder opens in the desktop's file
// manager (through QDesktopServices), a file in the application the desktop gives its type.
class BRoster {
public:
	BRoster();

	// B_ENTRY_NOT_FOUND for an entry that does not exist, B_LAUNCH_FAILED when the desktop
	// could not open it. The initial message and team are not used.
	status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
		team_id* appTeam = nullptr) const;
};

extern const BRoster* be_roster;

#endif // _ROSTER_H
