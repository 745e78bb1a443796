/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_ICON_SOURCE_H
#define USER_ICON_SOURCE_H

#include <SupportDefs.h>

class BBitmap;

// Where a user row finds the picture of its icon id: the users window, which loads each
// picture once for all its rows.
class UserIconSource {
public:
	virtual ~UserIconSource() = default;

	// The picture for an icon id, or null; it stays owned by the source.
	virtual BBitmap* IconForID(uint16 id) = 0;
};

#endif // USER_ICON_SOURCE_H
