/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "DownloadsFolder.h"

#include <unistd.h>

#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Path.h>

namespace {

const char* const kBesideFolderName = "Downloads";
const char* const kUserFolderName = "Quillfen";

}	// namespace


DownloadsFolder::DownloadsFolder(const char* buildFolder)
{
	if (buildFolder != nullptr && buildFolder[0] != '\0') {
		BPath beside(buildFolder, kBesideFolderName);
		// One level only; a folder that exists already is fine.
		BDirectory(buildFolder).CreateDirectory(kBesideFolderName, nullptr);
		if (beside.InitCheck() == B_OK && _IsWritableFolder(beside.Path())) {
			fPath = beside.Path();
			return;
		}
	}

	BPath user;
	if (find_directory(B_USER_DOWNLOADS_DIRECTORY, &user) == B_OK
		&& user.Append(kUserFolderName) == B_OK)
		fPath = user.Path();
}


status_t
DownloadsFolder::Prepare()
{
	if (fPath.IsEmpty())
		return B_ENTRY_NOT_FOUND;
	status_t status = create_directory(fPath.String(), 0755);
	if (status != B_OK)
		return status;
	return _IsWritableFolder(fPath.String()) ? B_OK : B_PERMISSION_DENIED;
}


bool
DownloadsFolder::_IsWritableFolder(const char* path)
{
	return BEntry(path).IsDirectory() && access(path, W_OK | X_OK) == 0;
}
