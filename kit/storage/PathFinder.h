/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _PATH_FINDER_H
#define _PATH_FINDER_H

#include <string>

#include <FindDirectory.h>
#include <Path.h>

struct entry_ref;

// Finds the folders of the installation that a program belongs to. Here an installation is
// the prefix above the program's "bin" folder: data lies in its "share" folder, as a
// desktop installs it. A program elsewhere (a build folder) has no installation location.
class BPathFinder {
public:
	// The installation of the image that holds codePointer. The kit is linked into the
	// executable, so that is always the running program.
	BPathFinder(const void* codePointer = nullptr);
	// The installation that the file at path belongs to.
	BPathFinder(const char* path);
	BPathFinder(const entry_ref& ref);

	status_t SetTo(const void* codePointer = nullptr);
	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref& ref);

	status_t FindPath(path_base_directory baseDirectory, const char* subPath, uint32 flags,
		BPath& path);
	status_t FindPath(path_base_directory baseDirectory, const char* subPath, BPath& path);
	status_t FindPath(path_base_directory baseDirectory, BPath& path);

private:
	status_t _Base(path_base_directory baseDirectory, BPath* base) const;

	BPath fImage;
	status_t fStatus;
};

#endif // _PATH_FINDER_H
