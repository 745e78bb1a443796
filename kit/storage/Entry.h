/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _ENTRY_H
#define _ENTRY_H

#include <string>

#include <sys/stat.h>

#include <SupportDefs.h>

class BDirectory;
class BPath;

// Names a file system entry. Here it carries the entry's absolute path in place of the
// platform's device, directory and leaf triple.
struct entry_ref {
	entry_ref() = default;
	explicit entry_ref(const char* path) : path(path != nullptr ? path : "") {}

	bool operator==(const entry_ref& other) const { return path == other.path; }
	bool operator!=(const entry_ref& other) const { return path != other.path; }

	std::string path;
};

// A named place in the file system, which may or may not exist. It is valid when its parent
// folder exists. With traverse set, a symbolic link is replaced by what it points to.
class BEntry {
public:
	BEntry();
	BEntry(const char* path, bool traverse = false);
	BEntry(const entry_ref* ref, bool traverse = false);
	BEntry(const BDirectory* directory, const char* path, bool traverse = false);
	BEntry(const BEntry& other) = default;
	BEntry& operator=(const BEntry& other) = default;
	virtual ~BEntry() = default;

	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	status_t SetTo(const BDirectory* directory, const char* path, bool traverse = false);
	void Unset();
	status_t InitCheck() const { return fStatus; }

	bool Exists() const;
	bool IsFile() const;
	bool IsDirectory() const;
	bool IsSymLink() const;
	status_t GetPath(BPath* path) const;
	status_t GetRef(entry_ref* ref) const;
	status_t GetParent(BEntry* entry) const;
	status_t GetParent(BDirectory* directory) const;
	status_t GetName(char* buffer) const;
	// The entry's leaf name, or null when it is not initialized.
	const char* Name() const;
	status_t GetSize(off_t* size) const;
	// The entry's own status (a link's, not what it points to).
	status_t GetStat(struct stat* info) const;
	status_t Rename(const char* path, bool clobber = false);
	status_t Remove();

	bool operator==(const BEntry& other) const;
	bool operator!=(const BEntry& other) const { return !(*this == other); }

	// Kit only: the absolute path.
	const std::string& _Path() const { return fPath; }

private:
	std::string fPath;
	std::string fName;
	status_t fStatus;
};

#endif // _ENTRY_H
