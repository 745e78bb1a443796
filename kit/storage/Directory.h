/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <string>
#include <vector>

#include <Entry.h>
#include <StorageDefs.h>


// A folder. GetNextEntry() walks its entries in the order the file system lists them,
// without "." and "..", until it returns B_ENTRY_NOT_FOUND; Rewind() starts over.
class BDirectory {
public:
	BDirectory();
	BDirectory(const char* path);
	BDirectory(const entry_ref* ref);
	BDirectory(const BEntry* entry);
	BDirectory(const BDirectory* dir, const char* path);
	virtual ~BDirectory() = default;

	status_t SetTo(const char* path);
	status_t SetTo(const entry_ref* ref);
	status_t SetTo(const BEntry* entry);
	status_t SetTo(const BDirectory* dir, const char* path);
	void Unset();
	status_t InitCheck() const { return fStatus; }

	bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
	bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;
	status_t GetNextEntry(BEntry* entry, bool traverse = false);
	status_t Rewind();
	int32 CountEntries() const;

	// Creates one folder (a path relative to this folder, or absolute); the parent must exist.
	status_t CreateDirectory(const char* path, BDirectory* directory);

	// Kit only: the folder's absolute path.
	const std::string& _Path() const { return fPath; }
	// Kit only: a path relative to this folder made absolute (absolute paths stay).
	std::string _Resolve(const char* path) const;

private:
	void _ReadEntries();

	std::string fPath;
	status_t fStatus;
	std::vector<std::string> fEntries;
	size_t fNextEntry;
	bool fEntriesRead;
};

// Creates the folder and any missing parents.
status_t create_directory(const char* path, mode_t mode);

#endif // _DIRECTORY_H
