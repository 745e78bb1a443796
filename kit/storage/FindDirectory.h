/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <SupportDefs.h>

class BPath;

// The folders of the user and the desktop, by their role.
enum directory_which {
	B_USER_DIRECTORY = 3000,
	// The desktop's downloads folder (its "DOWNLOAD" user folder setting, else "Downloads"
	// in the home folder). The platform has no constant for it; this one stands in.
	B_USER_DOWNLOADS_DIRECTORY = 3900
};

// The folders of an installation, relative to where a program or file of it lies.
enum path_base_directory {
	B_FIND_PATH_INSTALLATION_LOCATION_DIRECTORY = 0,
	B_FIND_PATH_BIN_DIRECTORY = 3,
	B_FIND_PATH_DATA_DIRECTORY = 6,
	B_FIND_PATH_IMAGE_PATH = 1000
};

enum {
	// The path must name something that exists, else B_ENTRY_NOT_FOUND.
	B_FIND_PATH_EXISTING_ONLY = 0x0004
};

// With createIt set, the folder and its missing parents are made.
status_t find_directory(directory_which which, BPath* path, bool createIt = false);

#endif // _FIND_DIRECTORY_H
