/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef APP_FOLDERS_H
#define APP_FOLDERS_H

#include <String.h>

// Where the program's own files are. A program run from its build folder has the folder
// "assets" and logo.png beside its executable; an installed one has them in the
// installation's data folder "quillfen". Either is found through the platform's path finder.
class AppFolders {
public:
	// The folders of the running program.
	AppFolders();
	// The folders of the program whose executable is at this path.
	explicit AppFolders(const char* executable);

	// The folder with "assets" and logo.png, or "" when neither place has them.
	const char* DataFolder() const { return fDataFolder.String(); }
	// The folder with the pictures, or "" when there is none.
	const char* AssetsFolder() const { return fAssetsFolder.String(); }
	// The executable's folder when the program runs from its build folder, else "".
	const char* BuildFolder() const { return fBuildFolder.String(); }

private:
	void _Init(const char* executable);

	BString fDataFolder;
	BString fAssetsFolder;
	BString fBuildFolder;
};

#endif // APP_FOLDERS_H
