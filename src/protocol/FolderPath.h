/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FOLDER_PATH_H
#define FOLDER_PATH_H

#include <string>
#include <utility>
#include <vector>

#include <SupportDefs.h>

class BMessage;

// Where a folder lies on a server: the names of the folders from the root down, each as the
// server's own bytes. A name may hold any byte, "/" too, and stays one name: a path is never
// joined into one text and split again. The root has no names.
class FolderPath {
public:
	FolderPath() = default;
	explicit FolderPath(std::vector<std::string> names) : fNames(std::move(names)) {}

	bool IsRoot() const { return fNames.empty(); }
	int32 CountNames() const { return (int32)fNames.size(); }
	const std::string& NameAt(int32 index) const { return fNames[index]; }
	// The last name; "" for the root.
	std::string Leaf() const;
	FolderPath Child(const std::string& name) const;
	// The root's parent is the root.
	FolderPath Parent() const;
	// Whether other is this folder or lies somewhere below it.
	bool Contains(const FolderPath& other) const;

	// One B_RAW_TYPE entry of the field per name; the root adds nothing.
	void AddTo(BMessage* message, const char* field) const;
	// The path a message carries in the field; the root when it has none.
	static FolderPath From(const BMessage& message, const char* field);

	bool operator==(const FolderPath& other) const = default;

private:
	std::vector<std::string> fNames;
};

#endif // FOLDER_PATH_H
