/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <Directory.h>
#include <Path.h>
#include <StorageDefs.h>

namespace {

// Keeps an absolute path and its leaf name, and queries, renames or removes what lies there. The
// SetTo() overloads lead to the one that takes a path, which sets the status the other calls test.
// Type, size and existence are not stored but read from disk on each call. Those reads go through
// lstat(), so a symbolic link is seen as itself and not as its target.
bool
LinkStat(const std::string& path, struct stat* info)
{
	return lstat(path.c_str(), info) == 0;
}

std::string
ParentOf(const std::string& path)
{
	size_t slash = path.rfind('/');
	// "/usr/lib" gives "/usr", while "/usr" has its only slash at 0 and gives "/". The root is
	// thus its own parent.
	if (slash == std::string::npos || slash == 0)
		return "/";
	return path.substr(0, slash);
}

} // namespace

BEntry::BEntry()
	:
	fStatus(B_NO_INIT)
{
}

BEntry::BEntry(const char* path, bool traverse)
	:
	BEntry()
{
	SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
	:
	BEntry()
{
	SetTo(ref, traverse);
}

BEntry::BEntry(const BDirectory* directory, const char* path, bool traverse)
	:
	BEntry()
{
	SetTo(directory, path, traverse);
}

status_t
BEntry::SetTo(const char* path, bool traverse)
{
	Unset();
	BPath normal(path);
	if (normal.InitCheck() != B_OK)
		return fStatus = normal.InitCheck();
	std::string resolved = normal.Path();
	if (traverse) {
		std::error_code error;
		// canonical() needs the whole path to exist. When it fails, the path stays as it was, so a
		// missing name or a dangling link can still make a valid entry.
		std::filesystem::path target = std::filesystem::canonical(resolved, error);
		if (!error)
			resolved = target.string();
	}
	struct stat info;
	std::string parent = ParentOf(resolved);
	// Only the parent is checked, since the leaf may be missing. stat() lets the parent be a link
	// to a folder.
	if (stat(parent.c_str(), &info) != 0)
		return fStatus = status_for_errno(errno);
	if (!S_ISDIR(info.st_mode))
		return fStatus = B_NOT_A_DIRECTORY;
	fPath = resolved;
	fName = BPath(resolved.c_str()).Leaf();
	return fStatus = B_OK;
}

status_t
BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->path.c_str(), traverse);
}

status_t
BEntry::SetTo(const BDirectory* directory, const char* path, bool traverse)
{
	if (directory == nullptr || directory->InitCheck() != B_OK || path == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(directory->_Resolve(path).c_str(), traverse);
}

void
BEntry::Unset()
{
	fPath.clear();
	fName.clear();
	fStatus = B_NO_INIT;
}

bool
BEntry::Exists() const
{
	struct stat info;
	return fStatus == B_OK && LinkStat(fPath, &info);
}

bool
BEntry::IsFile() const
{
	struct stat info;
	return fStatus == B_OK && LinkStat(fPath, &info) && S_ISREG(info.st_mode);
}

bool
BEntry::IsDirectory() const
{
	struct stat info;
	return fStatus == B_OK && LinkStat(fPath, &info) && S_ISDIR(info.st_mode);
}

bool
BEntry::IsSymLink() const
{
	struct stat info;
	return fStatus == B_OK && LinkStat(fPath, &info) && S_ISLNK(info.st_mode);
}

status_t
BEntry::GetPath(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return path->SetTo(fPath.c_str());
}

status_t
BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	ref->path = fPath;
	return B_OK;
}

status_t
BEntry::GetParent(BEntry* entry) const
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// ParentOf() would return "/" again, and a caller climbing the tree would never reach an end.
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return entry->SetTo(ParentOf(fPath).c_str());
}

status_t
BEntry::GetParent(BDirectory* directory) const
{
	if (directory == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	return directory->SetTo(ParentOf(fPath).c_str());
}

status_t
BEntry::GetName(char* buffer) const
{
	if (buffer == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// The buffer must hold B_FILE_NAME_LENGTH bytes. A longer name is cut, and the result is
	// always terminated.
	snprintf(buffer, B_FILE_NAME_LENGTH, "%s", fName.c_str());
	return B_OK;
}

const char*
BEntry::Name() const
{
	// The pointer goes into fName, so it holds only until the entry is changed or destroyed.
	return fStatus == B_OK ? fName.c_str() : nullptr;
}

status_t
BEntry::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	struct stat info;
	// For a symbolic link this is the size of the link itself, not of its target.
	if (!LinkStat(fPath, &info))
		return status_for_errno(errno);
	*size = info.st_size;
	return B_OK;
}

status_t
BEntry::GetStat(struct stat* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (!LinkStat(fPath, info))
		return status_for_errno(errno);
	return B_OK;
}

status_t
BEntry::Rename(const char* path, bool clobber)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// A relative name starts from the entry's own folder, not the working directory: "/a/b"
	// renamed to "c" becomes "/a/c".
	std::string target = path[0] == '/' ? std::string(path) : ParentOf(fPath) + "/" + path;
	BPath normal(target.c_str());
	if (normal.InitCheck() != B_OK)
		return normal.InitCheck();
	struct stat info;
	// rename() would replace an existing file without asking, so this test has to come first. A
	// dangling link at the target counts as existing too.
	if (!clobber && LinkStat(normal.Path(), &info))
		return B_FILE_EXISTS;
	if (rename(fPath.c_str(), normal.Path()) != 0)
		return status_for_errno(errno);
	// The entry follows the file to its new path. Without traverse, a renamed link stays a link.
	return SetTo(normal.Path());
}

status_t
BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	// A link to a folder is not a directory here and goes to unlink(), which leaves the target
	// alone. rmdir() takes only an empty folder. The entry keeps its path and status afterwards.
	int result = IsDirectory() ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
	return result == 0 ? B_OK : status_for_errno(errno);
}

bool
BEntry::operator==(const BEntry& other) const
{
	// Only paths are compared, so two hard links to one file differ, and two entries that were
	// never set are equal.
	return fStatus == other.fStatus && fPath == other.fPath;
}
