/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FolderPath.h"

#include <algorithm>

#include <Message.h>
#include <TypeConstants.h>


// Derives new paths from a path and carries paths through a BMessage. Child and Parent work on a
// copy, so the path they are called on never changes, and AddTo and From keep the names in order,
// root first.
std::string
FolderPath::Leaf() const
{
	return fNames.empty() ? std::string() : fNames.back();
}


FolderPath
FolderPath::Child(const std::string& name) const
{
	FolderPath child(*this);
	child.fNames.push_back(name);
	return child;
}


FolderPath
FolderPath::Parent() const
{
	FolderPath parent(*this);
	if (!parent.fNames.empty())
		parent.fNames.pop_back();
	return parent;
}


bool
FolderPath::Contains(const FolderPath& other) const
{
	// The size test must come first: std::equal reads as many names from other as this path has.
	return other.fNames.size() >= fNames.size()
		&& std::equal(fNames.begin(), fNames.end(), other.fNames.begin());
}


void
FolderPath::AddTo(BMessage* message, const char* field) const
{
	// The entries are not of fixed size, since names differ in length.
	for (const std::string& name : fNames)
		message->AddData(field, B_RAW_TYPE, name.data(), (ssize_t)name.size(), false);
}


FolderPath
FolderPath::From(const BMessage& message, const char* field)
{
	FolderPath path;
	const void* data;
	ssize_t size;
	for (int32 i = 0; message.FindData(field, B_RAW_TYPE, i, &data, &size) == B_OK; i++)
		path.fNames.emplace_back(static_cast<const char*>(data), (size_t)size);
	return path;
}
