/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTree.h"

#include <chrono>
#include <ctime>


// Makes missing parents too. The path must be escaped as Child does it. The inner block releases
// the lock before the notice, so a woken WaitFile can take it at once.
void
FileTree::AddFolder(const std::string& path)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		_AddFolderLocked(path);
	}
	fChanged.notify_all();
}


// Makes missing folders, then overwrites a file of the same name in its place or appends a new
// one. An overwritten file keeps neither its comment nor its dates.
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
		file.created = file.modified = time(nullptr);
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


// For an unknown folder, out is left untouched; an empty folder gives true and an empty list.
bool
FileTree::List(const std::string& folder, std::vector<Entry>* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fFolders.find(folder);
	if (found == fFolders.end())
		return false;
	out->clear();
	for (const Entry& entry : found->second) {
		if (entry.listed)
			out->push_back(entry);
	}
	for (Entry& entry : *out) {
		if (!entry.folder)
			continue;
		// Counted from the subfolder's own list, so entries that are not listed are included.
		auto inside = fFolders.find(Child(folder, entry.name));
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
	// The wait gives up the lock while it sleeps but holds it again for each test and on return,
	// so entry is still valid when the contents are copied.
	if (!fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
			[&] { return (entry = _FindLocked(folder, name)) != nullptr; }))
		return false;
	*contents = entry->contents;
	return true;
}


bool
FileTree::Find(const std::string& folder, const std::string& name, Entry* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = const_cast<FileTree*>(this)->_EntryLocked(folder, name);
	if (entry == nullptr)
		return false;
	*out = *entry;
	if (entry->folder) {
		auto inside = fFolders.find(Child(folder, name));
		out->count = inside != fFolders.end() ? static_cast<uint32_t>(inside->second.size()) : 0;
	}
	return true;
}


// Unlisted entries are included. A folder a holding the file b gives "a/" with an empty value and
// "a/b" with the contents.
std::map<std::string, std::string>
FileTree::Snapshot() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::map<std::string, std::string> tree;
	for (const auto& [path, entries] : fFolders) {
		for (const Entry& entry : entries) {
			std::string child = Child(path, entry.name);
			if (entry.folder)
				tree[child + "/"] = "";
			else if (!entry.aliasOf.empty())
				tree[child] = "-> " + entry.aliasOf;
			else
				tree[child] = entry.contents;
		}
	}
	return tree;
}


FileTree::Result
FileTree::MakeFolder(const std::string& parent, const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (fFolders.count(parent) == 0)
		return kMissing;
	if (_EntryLocked(parent, name) != nullptr)
		return kExists;
	_AddFolderLocked(Child(parent, name));
	return _Changed(kDone);
}


FileTree::Result
FileTree::Remove(const std::string& folder, const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = _EntryLocked(folder, name);
	if (entry == nullptr)
		return kMissing;
	// Must come before the erase, which invalidates entry. The parent's list is not touched by it,
	// so entry stays valid until then.
	if (entry->folder)
		_RemoveFoldersLocked(Child(folder, name));
	std::vector<Entry>& entries = fFolders[folder];
	// The entry lies in this vector, so its distance from data() is its index.
	entries.erase(entries.begin() + (entry - entries.data()));
	return _Changed(kDone);
}


FileTree::Result
FileTree::Rename(const std::string& folder, const std::string& name, const std::string& newName)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = _EntryLocked(folder, name);
	if (entry == nullptr)
		return kMissing;
	// Tested before the new name is looked up, which would find the entry itself.
	if (newName == name)
		return kDone;
	if (newName.empty() || _EntryLocked(folder, newName) != nullptr)
		return kExists;
	entry->name = newName;
	entry->modified = time(nullptr);
	// The keys of the folder and its subfolders contain the old name; unless they change too, the
	// contents can no longer be found.
	if (entry->folder)
		_RekeyLocked(Child(folder, name), Child(folder, newName));
	return _Changed(kDone);
}


FileTree::Result
FileTree::SetComment(const std::string& folder, const std::string& name,
	const std::string& comment)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = _EntryLocked(folder, name);
	if (entry == nullptr)
		return kMissing;
	entry->comment = comment;
	return _Changed(kDone);
}


FileTree::Result
FileTree::Move(const std::string& folder, const std::string& name,
	const std::string& destination)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = _EntryLocked(folder, name);
	std::string path = Child(folder, name);
	// The added slash keeps a/bc from counting as inside a/b. A folder moved below itself would be
	// cut off from the root.
	bool intoItself = destination == path || destination.rfind(path + "/", 0) == 0;
	if (entry == nullptr || fFolders.count(destination) == 0 || (entry->folder && intoItself))
		return kMissing;
	if (destination == folder)
		return kDone;
	if (_EntryLocked(destination, name) != nullptr)
		return kExists;
	// Copied first, because the erase invalidates entry.
	Entry moved = *entry;
	std::vector<Entry>& entries = fFolders[folder];
	entries.erase(entries.begin() + (entry - entries.data()));
	fFolders[destination].push_back(moved);
	if (moved.folder)
		_RekeyLocked(path, Child(destination, name));
	return _Changed(kDone);
}


FileTree::Result
FileTree::MakeAlias(const std::string& folder, const std::string& name,
	const std::string& destination, const std::string& aliasName, bool listed)
{
	std::lock_guard<std::mutex> lock(fLock);
	Entry* entry = _EntryLocked(folder, name);
	if (entry == nullptr || fFolders.count(destination) == 0)
		return kMissing;
	if (_EntryLocked(destination, aliasName) != nullptr)
		return kExists;
	// Copies the entry as it is now, contents included. With folder cleared, even an alias of a
	// folder has no list of its own in fFolders.
	Entry alias = *entry;
	alias.name = aliasName;
	alias.folder = false;
	alias.aliasOf = "/" + Child(folder, name);
	alias.listed = listed;
	fFolders[destination].push_back(alias);
	return _Changed(kDone);
}


// Escaping keeps a slash in a name from acting as a separator: b/c in the folder a becomes a/b\/c.
// Leaf undoes it.
std::string
FileTree::Child(const std::string& folder, const std::string& name)
{
	std::string escaped;
	for (char c : name) {
		if (c == '/' || c == '\\')
			escaped += '\\';
		escaped += c;
	}
	return folder.empty() ? escaped : folder + "/" + escaped;
}


std::string
FileTree::JoinPath(const std::vector<std::string>& names)
{
	std::string path;
	for (const std::string& name : names)
		path = Child(path, name);
	return path;
}


// The "/" that ends the parent's part of the path, npos in a folder of the root.
size_t
FileTree::_LastSeparator(const std::string& path)
{
	size_t last = std::string::npos;
	// A backslash takes the next character with it: a/b\/c gives 1, not 4, so its parent is a and
	// its leaf b/c.
	for (size_t i = 0; i < path.size(); i++) {
		if (path[i] == '\\')
			i++;
		else if (path[i] == '/')
			last = i;
	}
	return last;
}


std::string
FileTree::Parent(const std::string& path)
{
	size_t slash = _LastSeparator(path);
	return slash == std::string::npos ? std::string() : path.substr(0, slash);
}


std::string
FileTree::Leaf(const std::string& path)
{
	size_t slash = _LastSeparator(path);
	std::string name;
	for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < path.size(); i++) {
		if (path[i] == '\\' && i + 1 < path.size())
			i++;
		name += path[i];
	}
	return name;
}


void
FileTree::_AddFolderLocked(const std::string& path)
{
	// Ends the recursion. The root is its own parent, so its empty key has to exist beforehand.
	if (fFolders.count(path) != 0)
		return;
	std::string parent = Parent(path);
	std::string name = Leaf(path);
	_AddFolderLocked(parent);
	Entry folder;
	folder.name = name;
	folder.folder = true;
	folder.type = "fldr";
	folder.created = folder.modified = time(nullptr);
	// A folder is held twice: as an entry in its parent's list and as a key with its own list. The
	// bare fFolders[path] creates that list, without which the folder would count as missing.
	fFolders[parent].push_back(folder);
	fFolders[path];
}


// The caller holds fLock; the pointer is good until the lock is released or the list changes.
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


FileTree::Entry*
FileTree::_EntryLocked(const std::string& folder, const std::string& name)
{
	auto found = fFolders.find(folder);
	if (found == fFolders.end())
		return nullptr;
	for (Entry& entry : found->second) {
		if (entry.name == name)
			return &entry;
	}
	return nullptr;
}


// From a to b, the key a/x becomes b/x while ab stays. New keys are gathered aside, so the loop
// walks over the old ones alone.
void
FileTree::_RekeyLocked(const std::string& from, const std::string& to)
{
	std::map<std::string, std::vector<Entry>> moved;
	for (auto it = fFolders.begin(); it != fFolders.end();) {
		const std::string& path = it->first;
		if (path == from || path.rfind(from + "/", 0) == 0) {
			moved[to + path.substr(from.size())] = std::move(it->second);
			it = fFolders.erase(it);
		} else
			++it;
	}
	for (auto& [path, entries] : moved)
		fFolders[path] = std::move(entries);
}


// Drops the lists of the folder and its subfolders; the folder's entry in its parent is left to
// the caller.
void
FileTree::_RemoveFoldersLocked(const std::string& path)
{
	for (auto it = fFolders.begin(); it != fFolders.end();) {
		if (it->first == path || it->first.rfind(path + "/", 0) == 0)
			it = fFolders.erase(it);
		else
			++it;
	}
}


// Called with the lock held, so a woken WaitFile goes on once the caller has returned.
FileTree::Result
FileTree::_Changed(Result result)
{
	fChanged.notify_all();
	return result;
}
