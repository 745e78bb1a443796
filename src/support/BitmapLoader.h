/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef BITMAP_LOADER_H
#define BITMAP_LOADER_H

#include <SupportDefs.h>

class BBitmap;

// Every picture the program shows comes through here: the files of the assets folder, the
// logo beside the program, and the banner a server sends. Each returns a new bitmap that the
// caller owns, or null when there is no folder, no file or nothing that decodes.
class BitmapLoader {
public:
	// A file of the assets folder by its name, e.g. a toolbar or file-row picture.
	static BBitmap* Asset(const char* assetsPath, const char* file);
	// The user icon with this id ("137.png").
	static BBitmap* UserIcon(const char* assetsPath, uint16 id);
	static BBitmap* Logo(const char* appRootPath);
	// A file offered as a user icon, read only when it starts as a small PNG picture, so that
	// a crowded or hostile folder cannot stall the window that lists it.
	static BBitmap* IconFile(const char* path);
	// The banner's bytes; a picture far beyond a banner's size is refused like one that does
	// not decode, since it would push the rest of the window off the screen.
	static BBitmap* Banner(const void* data, size_t length);
};

#endif // BITMAP_LOADER_H
