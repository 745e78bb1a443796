/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileCommands.h"

#include <algorithm>
#include <cstring>

#include "FolderPath.h"
#include "HotlineProtocol.h"
#include "TransactionWriter.h"


namespace {

// A name travels with a 16-bit length.
const size_t kMaxNameLength = 65535;

bool
IsEmpty(const char* text)
{
	return text == nullptr || text[0] == '\0';
}

} // namespace


FileCommands::FileCommands(TransactionWriter* writer, const TextEncoding& encoding)
	:
	fWriter(writer),
	fEncoding(encoding)
{
}


bool
FileCommands::GetInfo(const FolderPath& folder, const char* name)
{
	return _Start(folder, name);
}


bool
FileCommands::SetInfo(const FolderPath& folder, const char* name, const char* newName,
	const char* comment)
{
	// Tested before _Start(), which already writes fields. An empty comment still goes out, as a
	// field of length 0, whereas an empty newName counts as none.
	if ((IsEmpty(newName) && comment == nullptr) || !_Start(folder, name))
		return false;
	if (!IsEmpty(newName))
		_AddName(kFieldFileNewName, newName);
	if (comment != nullptr)
		_AddName(kFieldFileComment, comment);
	return true;
}


bool
FileCommands::Delete(const FolderPath& folder, const char* name)
{
	return _Start(folder, name);
}


bool
FileCommands::NewFolder(const FolderPath& parent, const char* name)
{
	return _Start(parent, name);
}


bool
FileCommands::Move(const FolderPath& folder, const char* name, const FolderPath& destination)
{
	// The two folders differ at the root: _Start() leaves the source's field out, while the
	// destination is always given one.
	return _Start(folder, name) && _AddFolderOrRoot(kFieldFileNewPath, destination);
}


bool
FileCommands::MakeAlias(const FolderPath& folder, const char* name,
	const FolderPath& destination, const char* aliasName)
{
	// _Start() is not used here because it would drop the folder's field for the root, which this
	// request has to carry.
	if (IsEmpty(name))
		return false;
	_AddName(kFieldFileName, name);
	if (!_AddFolderOrRoot(kFieldFilePath, folder)
		|| !_AddFolderOrRoot(kFieldFileNewPath, destination)) {
		return false;
	}
	if (!IsEmpty(aliasName))
		_AddName(kFieldFileNewName, aliasName);
	return true;
}


bool
FileCommands::_Start(const FolderPath& folder, const char* name)
{
	if (IsEmpty(name))
		return false;
	_AddName(kFieldFileName, name);
	// Only a path that is too long fails; kPathRoot, where no field was written, is a success
	// here.
	return fWriter->AddFolderPath(folder, fEncoding) != TransactionWriter::kPathTooLong;
}


void
FileCommands::_AddName(uint16 field, const char* name)
{
	// The cap comes before the cast: without it a name of 65536 bytes would wrap to length 0.
	// Longer names are cut to their first 65535 bytes.
	fWriter->AddParam(field, name, (uint16)std::min(strlen(name), kMaxNameLength));
}


bool
FileCommands::_AddFolderOrRoot(uint16 field, const FolderPath& folder)
{
	TransactionWriter::PathAdded added = fWriter->AddFolderPath(folder, fEncoding, field);
	// kPathRoot tells that no field was added, so the 16-bit zero stands in for it and the field
	// appears once.
	if (added == TransactionWriter::kPathRoot)
		fWriter->AddInt16(field, 0);
	return added != TransactionWriter::kPathTooLong;
}
