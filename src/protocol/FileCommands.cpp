/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileCommands.h"

#include <algorithm>
#include <cstring>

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


bool
FileCommands::GetInfo(TransactionWriter* writer, const char* folder, const char* name)
{
	return _Start(writer, folder, name);
}


bool
FileCommands::SetInfo(TransactionWriter* writer, const char* folder, const char* name,
	const char* newName, const char* comment)
{
	if ((IsEmpty(newName) && comment == nullptr) || !_Start(writer, folder, name))
		return false;
	if (!IsEmpty(newName))
		_AddName(writer, kFieldFileNewName, newName);
	if (comment != nullptr)
		_AddName(writer, kFieldFileComment, comment);
	return true;
}


bool
FileCommands::Delete(TransactionWriter* writer, const char* folder, const char* name)
{
	return _Start(writer, folder, name);
}


bool
FileCommands::NewFolder(TransactionWriter* writer, const char* parent, const char* name)
{
	return _Start(writer, parent, name);
}


bool
FileCommands::Move(TransactionWriter* writer, const char* folder, const char* name,
	const char* destination)
{
	if (!_Start(writer, folder, name))
		return false;
	_AddFolderOrRoot(writer, kFieldFileNewPath, destination);
	return true;
}


bool
FileCommands::MakeAlias(TransactionWriter* writer, const char* folder, const char* name,
	const char* destination, const char* aliasName)
{
	if (IsEmpty(name))
		return false;
	_AddName(writer, kFieldFileName, name);
	_AddFolderOrRoot(writer, kFieldFilePath, folder);
	_AddFolderOrRoot(writer, kFieldFileNewPath, destination);
	if (!IsEmpty(aliasName))
		_AddName(writer, kFieldFileNewName, aliasName);
	return true;
}


bool
FileCommands::_Start(TransactionWriter* writer, const char* folder, const char* name)
{
	if (IsEmpty(name))
		return false;
	_AddName(writer, kFieldFileName, name);
	writer->AddFolderPath(folder);
	return true;
}


void
FileCommands::_AddName(TransactionWriter* writer, uint16 field, const char* name)
{
	writer->AddParam(field, name, (uint16)std::min(strlen(name), kMaxNameLength));
}


void
FileCommands::_AddFolderOrRoot(TransactionWriter* writer, uint16 field, const char* folder)
{
	if (!writer->AddFolderPath(folder, field))
		writer->AddInt16(field, 0);
}
