/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's files: an in-memory tree of folders and files with
 * their contents. Folders are named by paths, their names joined by "/" with
 * a "/" or "\" inside a name escaped by "\" ("" is the root; JoinPath() and
 * Child() make them); a name may hold any bytes, "/" and ".." included, so
 * that tests can offer the names hostile servers offer. Folders and files can be renamed,
 * commented, moved, deleted (a folder with all it holds) and given aliases;
 * Snapshot() tells the whole tree for a test to compare. Thread-safe.
 */
#ifndef FILE_TREE_H
#define FILE_TREE_H

#include <condition_variable>
#include <cstddef>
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
		std::string			comment;
		// Seconds since 1970, set when the entry was made.
		int64_t				created = 0;
		int64_t				modified = 0;
		// Of an alias: the absolute path of what it stands for.
		std::string			aliasOf;
		// An alias one server makes but leaves out of its listings.
		bool				listed = true;
		// Of a folder: the number of entries in it.
		uint32_t			count = 0;
	};

	enum Result {
		kDone,
		kMissing,		// the entry, or a folder it names, is not there
		kExists			// the new name is taken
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
	// A file or a folder of that folder.
	bool				Find(const std::string& folder, const std::string& name,
							Entry* out) const;
	// Every folder and file, by path: a folder ends in "/" and maps to "",
	// a file maps to its contents, an alias to "-> " and what it stands for.
	std::map<std::string, std::string> Snapshot() const;

	Result				MakeFolder(const std::string& parent, const std::string& name);
	Result				Remove(const std::string& folder, const std::string& name);
	Result				Rename(const std::string& folder, const std::string& name,
							const std::string& newName);
	Result				SetComment(const std::string& folder, const std::string& name,
							const std::string& comment);
	Result				Move(const std::string& folder, const std::string& name,
							const std::string& destination);
	Result				MakeAlias(const std::string& folder, const std::string& name,
							const std::string& destination, const std::string& aliasName,
							bool listed);

	// Waits until the file exists, then reads it.
	bool				WaitFile(const std::string& folder, const std::string& name,
							int timeoutMs, std::string* contents);

	// The folder path for the names a request carried.
	static std::string	JoinPath(const std::vector<std::string>& names);
	// A folder's path inside its parent.
	static std::string	Child(const std::string& folder, const std::string& name);
	// The path of the folder a path's last folder is in, and that folder's own name.
	static std::string	Parent(const std::string& path);
	static std::string	Leaf(const std::string& path);

private:
	static size_t		_LastSeparator(const std::string& path);

	// With fLock held.
	void				_AddFolderLocked(const std::string& path);
	const Entry*		_FindLocked(const std::string& folder, const std::string& name) const;
	// A file or a folder; null when missing.
	Entry*				_EntryLocked(const std::string& folder, const std::string& name);
	// Every folder at or below the path moves to the new one.
	void				_RekeyLocked(const std::string& from, const std::string& to);
	void				_RemoveFoldersLocked(const std::string& path);
	Result				_Changed(Result result);

	mutable std::mutex	fLock;
	std::condition_variable fChanged;
	// Every folder, root included, by its path.
	std::map<std::string, std::vector<Entry>> fFolders {{"", {}}};
};


#endif	// FILE_TREE_H
