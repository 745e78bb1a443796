/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Path.h>

#include <filesystem>

#include <Directory.h>
#include <Entry.h>

// Keeps a path as one absolute, lexically normalized string with a status beside it. The
// constructors with arguments begin uninitialized and leave the work to SetTo(). The forms for
// directories, refs and entries check their argument and pass its path string to the string form,
// which builds fPath. Path() and Leaf() give null unless the status is B_OK, so a failure shows
// there as well as in InitCheck().
BPath::BPath()
	:
	fStatus(B_NO_INIT)
{
}

BPath::BPath(const char* dir, const char* leaf, bool normalize)
	:
	BPath()
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
	:
	BPath()
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const entry_ref* ref)
	:
	BPath()
{
	SetTo(ref);
}

BPath::BPath(const BEntry* entry)
	:
	BPath()
{
	SetTo(entry);
}

status_t
BPath::SetTo(const char* path, const char* leaf, bool)
{
	Unset();
	// An absolute leaf is refused because /= would drop the base and keep only the leaf.
	if (path == nullptr || path[0] == '\0' || (leaf != nullptr && leaf[0] == '/'))
		return fStatus = B_BAD_VALUE;
	std::filesystem::path full(path);
	if (full.is_relative()) {
		std::error_code error;
		std::filesystem::path current = std::filesystem::current_path(error);
		if (error)
			return fStatus = B_ENTRY_NOT_FOUND;
		full = current / full;
	}
	if (leaf != nullptr && leaf[0] != '\0')
		full /= leaf;
	// Works on the text alone and resolves no links: "/a/b/../c/" becomes "/a/c/", then the loop
	// drops the last slash. The size test keeps the root as "/".
	std::string normal = full.lexically_normal().string();
	while (normal.size() > 1 && normal.back() == '/')
		normal.pop_back();
	fPath = normal;
	return fStatus = B_OK;
}

status_t
BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	if (dir == nullptr || dir->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(dir->_Path().c_str(), leaf, normalize);
}

status_t
BPath::SetTo(const entry_ref* ref)
{
	if (ref == nullptr || ref->path.empty()) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->path.c_str());
}

status_t
BPath::SetTo(const BEntry* entry)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(entry->_Path().c_str());
}

void
BPath::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

// A null or absolute argument leaves the path and its status as they were.
status_t
BPath::Append(const char* path, bool normalize)
{
	if (fStatus != B_OK)
		return fStatus;
	if (path == nullptr || path[0] == '/')
		return B_BAD_VALUE;
	// SetTo() clears fPath before it reads its argument, so it needs a copy.
	std::string base = fPath;
	return SetTo(base.c_str(), path, normalize);
}

const char*
BPath::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char*
BPath::Leaf() const
{
	if (fStatus != B_OK)
		return nullptr;
	size_t slash = fPath.rfind('/');
	return fPath.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

status_t
BPath::GetParent(BPath* path) const
{
	if (path == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (fPath == "/")
		return B_ENTRY_NOT_FOUND;
	// "/a/b" gives "/a"; "/a" has its slash at 0 and gives "/". The result is a separate string,
	// so path may be this object.
	size_t slash = fPath.rfind('/');
	std::string parent = slash == 0 ? "/" : fPath.substr(0, slash);
	return path->SetTo(parent.c_str());
}

bool
BPath::operator==(const BPath& other) const
{
	return fStatus == other.fStatus && fPath == other.fPath;
}

// An uninitialized path equals null. The argument is not normalized, so "/a/" does not match "/a".
bool
BPath::operator==(const char* path) const
{
	if (fStatus != B_OK || path == nullptr)
		return fStatus != B_OK && path == nullptr;
	return fPath == path;
}
