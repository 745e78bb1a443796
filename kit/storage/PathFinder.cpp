/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <PathFinder.h>

#include <filesystem>
#include <string.h>
#include <system_error>

#include <Entry.h>

namespace {

// Derives installation folders from the path of one program file. SetTo() stores that file as
// fImage, taking the running executable when it is given a code pointer. FindPath() asks _Base()
// for the wanted folder, appends the sub path and, on request, checks that the result exists. The
// shorter FindPath() forms pass no flags and so skip that check.
std::string
RunningExecutable()
{
	std::error_code error;
	std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::string() : path.string();
}

} // namespace

BPathFinder::BPathFinder(const void* codePointer)
{
	SetTo(codePointer);
}

BPathFinder::BPathFinder(const char* path)
{
	SetTo(path);
}

BPathFinder::BPathFinder(const entry_ref& ref)
{
	SetTo(ref);
}

status_t
BPathFinder::SetTo(const void*)
{
	// If the link can't be read the string is empty, which the string form turns into B_BAD_VALUE.
	return SetTo(RunningExecutable().c_str());
}

status_t
BPathFinder::SetTo(const char* path)
{
	if (path == nullptr || path[0] == '\0')
		fImage.Unset();
	else
		fImage.SetTo(path);
	// Tests the argument again because Unset() leaves B_NO_INIT, while an empty path is to report
	// B_BAD_VALUE.
	fStatus = path == nullptr || path[0] == '\0' ? B_BAD_VALUE : fImage.InitCheck();
	return fStatus;
}

status_t
BPathFinder::SetTo(const entry_ref& ref)
{
	return SetTo(ref.path.c_str());
}

status_t
BPathFinder::FindPath(path_base_directory baseDirectory, const char* subPath, uint32 flags,
	BPath& path)
{
	// The result is built in found and copied only at the end, so path stays uninitialized after a
	// failure.
	path.Unset();
	BPath found;
	status_t status = _Base(baseDirectory, &found);
	if (status == B_OK && subPath != nullptr && subPath[0] != '\0')
		status = found.Append(subPath);
	if (status != B_OK)
		return status;
	if ((flags & B_FIND_PATH_EXISTING_ONLY) != 0 && !BEntry(found.Path()).Exists())
		return B_ENTRY_NOT_FOUND;
	path = found;
	return B_OK;
}

status_t
BPathFinder::FindPath(path_base_directory baseDirectory, const char* subPath, BPath& path)
{
	return FindPath(baseDirectory, subPath, 0, path);
}

status_t
BPathFinder::FindPath(path_base_directory baseDirectory, BPath& path)
{
	return FindPath(baseDirectory, nullptr, 0, path);
}

// The prefix is the parent of the folder "bin" that holds the image.
status_t
BPathFinder::_Base(path_base_directory baseDirectory, BPath* base) const
{
	if (fStatus != B_OK)
		return fStatus;
	// The image path is answered before the "bin" test, so it also works for a program outside an
	// installation.
	if (baseDirectory == B_FIND_PATH_IMAGE_PATH) {
		*base = fImage;
		return B_OK;
	}

	BPath bin;
	BPath prefix;
	// "/usr/bin/app" gives bin "/usr/bin" and prefix "/usr", hence "/usr/share" for data. Leaf()
	// is reached only after GetParent() succeeded, so strcmp() gets no null.
	if (fImage.GetParent(&bin) != B_OK || strcmp(bin.Leaf(), "bin") != 0
		|| bin.GetParent(&prefix) != B_OK)
		return B_ENTRY_NOT_FOUND;
	switch (baseDirectory) {
		case B_FIND_PATH_INSTALLATION_LOCATION_DIRECTORY:
			*base = prefix;
			return B_OK;
		case B_FIND_PATH_BIN_DIRECTORY:
			*base = bin;
			return B_OK;
		case B_FIND_PATH_DATA_DIRECTORY:
			return base->SetTo(prefix.Path(), "share");
		default:
			return B_BAD_VALUE;
	}
}
