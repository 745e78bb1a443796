/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef DOWNLOADS_FOLDER_H
#define DOWNLOADS_FOLDER_H

#include <String.h>

// Where downloads go. A program run from its build folder keeps them in "Downloads" beside
// its executable, made at start. When there is no such folder (an installed program), or it
// cannot be made or written, they go into "Quillfen" inside the user's downloads folder,
// which is made only when the first download needs it.
class DownloadsFolder {
public:
	// buildFolder: the executable's folder when running from a build, else "" or null.
	explicit DownloadsFolder(const char* buildFolder);

	// The folder downloads go into, or "" when none can be named.
	const char* Path() const { return fPath.String(); }
	// Makes the folder if it is missing: B_OK when downloads can be written into Path().
	status_t Prepare();

private:
	static bool _IsWritableFolder(const char* path);

	BString fPath;
};

#endif // DOWNLOADS_FOLDER_H
