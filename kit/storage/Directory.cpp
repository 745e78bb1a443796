/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Directory.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include <Path.h>

namespace {

// Keeps the absolute path of a folder with a status, and lists the folder, looks things up in it
// and creates things in it. The SetTo() overloads lead to the one that takes a path, and a failed
// status then stops listing, lookup and creation. Relative names become absolute in _Resolve(). A
// listing is read in one go into fEntries, and GetNextEntry() moves fNextEntry along it, so no
// directory stream stays open between calls.
bool
MatchesFlavor(const struct stat& info, int32 nodeFlags)
{
	if (S_ISREG(info.st_mode))
		return (nodeFlags & B_FILE_NODE) != 0;
	if (S_ISDIR(info.st_mode))
		return (nodeFlags & B_DIRECTORY_NODE) != 0;
	if (S_ISLNK(info.st_mode))
		return (nodeFlags & B_SYMLINK_NODE) != 0;
	// Devices, sockets and pipes have no flag here, so they match only when nodeFlags is exactly
	// B_ANY_NODE.
	return nodeFlags == B_ANY_NODE;
}

} // namespace

BDirectory::BDirectory()
	:
	fStatus(B_NO_INIT),
	fNextEntry(0),
	fEntriesRead(false)
{
}

BDirectory::BDirectory(const char* path)
	:
	BDirectory()
{
	SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
	:
	BDirectory()
{
	SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
	:
	BDirectory()
{
	SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
	:
	BDirectory()
{
	SetTo(dir, path);
}

status_t
BDirectory::SetTo(const char* path)
{
	// A failure further down leaves an empty path and no listing. The path passed in must not
	// point into this object's own fPath, which is cleared here.
	Unset();
	BPath normal(path);
	if (normal.InitCheck() != B_OK)
		return fStatus = normal.InitCheck();
	struct stat info;
	// stat() follows links, so a link to a folder is accepted and fPath keeps the link's own path.
	if (stat(normal.Path(), &info) != 0)
		return fStatus = status_for_errno(errno);
	if (!S_ISDIR(info.st_mode))
		return fStatus = B_NOT_A_DIRECTORY;
	// Opening the folder catches a missing read permission, which stat() does not report.
	DIR* dir = opendir(normal.Path());
	if (dir == nullptr)
		return fStatus = status_for_errno(errno);
	closedir(dir);
	fPath = normal.Path();
	return fStatus = B_OK;
}

status_t
BDirectory::SetTo(const entry_ref* ref)
{
	if (ref == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->path.c_str());
}

status_t
BDirectory::SetTo(const BEntry* entry)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(entry->_Path().c_str());
}

status_t
BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// _Resolve() returns a new string that lives through the call, so dir may be this same object.
	return SetTo(dir->_Resolve(path).c_str());
}

void
BDirectory::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
	fEntries.clear();
	fNextEntry = 0;
	fEntriesRead = false;
}

std::string
BDirectory::_Resolve(const char* path) const
{
	if (path == nullptr)
		return fPath;
	if (path[0] == '/')
		return path;
	// The root already ends in a slash: "etc" gives "/etc" there, and "/usr/etc" in "/usr".
	return fPath == "/" ? "/" + std::string(path) : fPath + "/" + path;
}

bool
BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	if (fStatus != B_OK || path == nullptr)
		return false;
	BPath normal(_Resolve(path).c_str());
	if (normal.InitCheck() != B_OK)
		return false;
	std::string full = normal.Path();
	// The closing slash keeps siblings out: "/srv/data" gives "/srv/data/", which "/srv/database"
	// does not start with. Entries at any depth count, the folder itself does not.
	std::string prefix = fPath == "/" ? "/" : fPath + "/";
	if (full.compare(0, prefix.size(), prefix) != 0 || full.size() == prefix.size())
		return false;
	struct stat info;
	// lstat() judges a link as a link, even when its target is gone.
	return lstat(full.c_str(), &info) == 0 && MatchesFlavor(info, nodeFlags);
}

bool
BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	return entry != nullptr && entry->InitCheck() == B_OK
		&& Contains(entry->_Path().c_str(), nodeFlags);
}

void
BDirectory::_ReadEntries()
{
	fEntries.clear();
	fNextEntry = 0;
	// Set before opendir(), so a folder that can't be opened counts as read and empty instead of
	// being tried again on each call.
	fEntriesRead = true;
	DIR* dir = opendir(fPath.c_str());
	if (dir == nullptr)
		return;
	while (struct dirent* entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
			continue;
		fEntries.push_back(entry->d_name);
	}
	closedir(dir);
}

status_t
BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (!fEntriesRead)
		_ReadEntries();
	if (fNextEntry >= fEntries.size())
		return B_ENTRY_NOT_FOUND;
	// The index moves on before SetTo() runs, so an entry that fails does not hold up the walk.
	return entry->SetTo(_Resolve(fEntries[fNextEntry++].c_str()).c_str(), traverse);
}

status_t
BDirectory::Rewind()
{
	if (fStatus != B_OK)
		return fStatus;
	// The next GetNextEntry() reads the folder again and so sees entries added or removed since.
	fEntriesRead = false;
	fNextEntry = 0;
	return B_OK;
}

int32
BDirectory::CountEntries() const
{
	if (fStatus != B_OK)
		return fStatus;
	// Counting on a second object leaves the position of a running walk alone.
	BDirectory copy(fPath.c_str());
	copy._ReadEntries();
	return (int32)copy.fEntries.size();
}

status_t
BDirectory::CreateDirectory(const char* path, BDirectory* directory)
{
	if (path == nullptr || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string full = _Resolve(path);
	if (mkdir(full.c_str(), 0755) != 0)
		return status_for_errno(errno);
	return directory != nullptr ? directory->SetTo(full.c_str()) : B_OK;
}

status_t
create_directory(const char* path, mode_t mode)
{
	BPath normal(path);
	if (normal.InitCheck() != B_OK)
		return normal.InitCheck();
	std::string full = normal.Path();
	size_t position = 0;
	while (position != std::string::npos) {
		// Each round takes one more component: "/a/b" gives "/a", then "/b" is added and the
		// search returns npos, which ends the loop after the full path.
		position = full.find('/', position + 1);
		std::string part = full.substr(0, position);
		struct stat info;
		if (stat(part.c_str(), &info) == 0) {
			if (!S_ISDIR(info.st_mode))
				return B_NOT_A_DIRECTORY;
			continue;
		}
		// Another process may create the folder between stat() and mkdir(), so EEXIST is no
		// failure.
		if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
			return status_for_errno(errno);
	}
	return B_OK;
}
