/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <FindDirectory.h>

#include <QDir>
#include <QStandardPaths>

#include <Directory.h>
#include <Path.h>

status_t
find_directory(directory_which which, BPath* path, bool createIt)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	QString folder;
	switch (which) {
		case B_USER_DIRECTORY:
			folder = QDir::homePath();
			break;
		case B_USER_DOWNLOADS_DIRECTORY:
			// The desktop's user-dirs setting, with "Downloads" in the home folder when
			// there is none.
			folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
			break;
		default:
			return B_BAD_VALUE;
	}
	if (folder.isEmpty())
		return B_ENTRY_NOT_FOUND;
	status_t status = path->SetTo(folder.toUtf8().constData());
	if (status != B_OK || !createIt)
		return status;
	return create_directory(path->Path(), 0755);
}
