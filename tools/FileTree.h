/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's files: an in-memory tree of folders and files with
 * their contents. Folders are named by "/"-separated paths ("" is the root);
 * a file's own name may hold any bytes, "/" and ".." included, so that tests
 * can offer the names hostile servers offer. Thread-safe.
 */
#ifndef FILE_TREE_H
#define FILE_TREE_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>


class FileTree {
public:
	struct Entry {
		std::string			name;
		bool				folder = false;
		std::string			type;
		std::string			creator;
		std::string			contents;
		// Of a folder: the number of entries in it.
		uint32_t			count = 0;
	};

	// Creates the folder, and the folders above it that are missing.
	void				AddFolder(const std::string& path);
	// Adds or replaces a file in the folder, which is created if missing.
	void				AddFile(const std::string& folder, const std::string& name,
							const std::string& contents, const std::string& type = "TEXT",
							const std::string& creator = "ttxt");

	// False when the folder does not exist.
	bool				List(const std::string& folder, std::vector<Entry>* out) const;
	// A file (not a folder) of that folder.
	bool				FindFile(const std::string& folder, const std::string& name,
							Entry* out) const;
	// Waits until the file exists, then reads it.
	bool				WaitFile(const std::string& folder, const std::string& name,
							int timeoutMs, std::string* contents);

	// The folder path for the names a request carried.
	static std::string	JoinPath(const std::vector<std::string>& names);

private:
	// With fLock held.
	void				_AddFolderLocked(const std::string& path);
	const Entry*		_FindLocked(const std::string& folder, const std::string& name) const;

	mutable std::mutex	fLock;
	std::condition_variable fChanged;
	// Every folder, root included, by its path.
	std::map<std::string, std::vector<Entry>> fFolders {{"", {}}};
};


#endif	// FILE_TREE_H
