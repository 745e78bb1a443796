/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTree.h"

#include <chrono>


// Folders are kept as a map from path to the entries directly inside, so a folder exists exactly
// when its path is a key. AddFolder and AddFile change the map under one mutex and then wake the
// threads blocked in WaitFile. The readers copy what they find into the caller's storage while
// they still hold that mutex, so no pointer into the map gets out. A file is matched by folder
// path plus exact name, and a slash in its name is not treated as a separator.
void
FileTree::AddFolder(const std::string& path)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		_AddFolderLocked(path);
	}
	fChanged.notify_all();
}


void
FileTree::AddFile(const std::string& folder, const std::string& name,
	const std::string& contents, const std::string& type, const std::string& creator)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		_AddFolderLocked(folder);
		std::vector<Entry>& entries = fFolders[folder];
		Entry file;
		file.name = name;
		file.type = type;
		file.creator = creator;
		file.contents = contents;
		bool replaced = false;
		for (Entry& entry : entries) {
			if (!entry.folder && entry.name == name) {
				entry = file;
				replaced = true;
			}
		}
		if (!replaced)
			entries.push_back(file);
	}
	fChanged.notify_all();
}


bool
FileTree::List(const std::string& folder, std::vector<Entry>* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fFolders.find(folder);
	if (found == fFolders.end())
		return false;
	*out = found->second;
	for (Entry& entry : *out) {
		if (!entry.folder)
			continue;
		// Children of the root have no leading slash: "docs" in "" is "docs", and in "a" it is
		// "a/docs", the form _AddFolderLocked uses for its keys.
		std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
		auto inside = fFolders.find(path);
		entry.count = inside != fFolders.end() ? static_cast<uint32_t>(inside->second.size()) : 0;
	}
	return true;
}


bool
FileTree::FindFile(const std::string& folder, const std::string& name, Entry* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	const Entry* entry = _FindLocked(folder, name);
	if (entry == nullptr)
		return false;
	*out = *entry;
	return true;
}


bool
FileTree::WaitFile(const std::string& folder, const std::string& name, int timeoutMs,
	std::string* contents)
{
	std::unique_lock<std::mutex> lock(fLock);
	const Entry* entry = nullptr;
	// The predicate runs with fLock held, and wait_for returns holding it again, so the pointer
	// stays valid for the copy below.
	if (!fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
			[&] { return (entry = _FindLocked(folder, name)) != nullptr; }))
		return false;
	*contents = entry->contents;
	return true;
}


std::string
FileTree::JoinPath(const std::vector<std::string>& names)
{
	std::string path;
	for (const std::string& name : names) {
		if (!path.empty())
			path += "/";
		path += name;
	}
	return path;
}


void
FileTree::_AddFolderLocked(const std::string& path)
{
	if (fFolders.count(path) != 0)
		return;
	size_t slash = path.rfind('/');
	std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	// The recursion ends at the root, which the map holds from the start; "a/b" first creates "a".
	_AddFolderLocked(parent);
	Entry folder;
	folder.name = name;
	folder.folder = true;
	folder.type = "fldr";
	fFolders[parent].push_back(folder);
	fFolders[path];
}


const FileTree::Entry*
FileTree::_FindLocked(const std::string& folder, const std::string& name) const
{
	auto found = fFolders.find(folder);
	if (found == fFolders.end())
		return nullptr;
	for (const Entry& entry : found->second) {
		if (!entry.folder && entry.name == name)
			return &entry;
	}
	return nullptr;
}
