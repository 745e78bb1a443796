/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AppFolders.h"

#include <Entry.h>
#include <Path.h>
#include <PathFinder.h>

namespace {

// Resolves the folder paths once, at construction: both constructors lead to _Init(), and a path
// that is not found stays empty, as the getters then return it.
const char* const kAssetsFolderName = "assets";
const char* const kDataFolderName = "quillfen";

}	// namespace


AppFolders::AppFolders()
{
	BPath executable;
	if (BPathFinder().FindPath(B_FIND_PATH_IMAGE_PATH, executable) == B_OK)
		_Init(executable.Path());
}


AppFolders::AppFolders(const char* executable)
{
	_Init(executable);
}


void
AppFolders::_Init(const char* executable)
{
	BPath beside;
	if (executable == nullptr || BPath(executable).GetParent(&beside) != B_OK)
		return;

	BPath data;
	// The executable's own folder is tried first, so "assets" beside it wins even when an
	// installed data folder exists too.
	if (BEntry(BPath(beside.Path(), kAssetsFolderName).Path()).IsDirectory()) {
		data = beside;
		fBuildFolder = beside.Path();
	} else if (BPathFinder(executable).FindPath(B_FIND_PATH_DATA_DIRECTORY, kDataFolderName,
			B_FIND_PATH_EXISTING_ONLY, data) != B_OK) {
		return;
	}
	fDataFolder = data.Path();
	BPath assets(data.Path(), kAssetsFolderName);
	fAssetsFolder = assets.Path();
}
