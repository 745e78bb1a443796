/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The fields of the requests that manage a server's files: get info (206),
 * set info (207: a new name 211 and/or a comment 210), delete (204), new folder
 * (205), move (208: 212 the destination) and make alias (209). Each names the
 * item by 201 and the folder it lies in by 202 (a path of the server's own
 * names). Each fills the writer and returns false, with nothing added, when the
 * request would name nothing, or a folder whose path is too long for its field;
 * names in a path are cut between characters of the encoding.
 *
 * A folder path is left out for the root, except where one server answers
 * nothing without it: the alias's 202 and 212, and the move's 212, are sent as
 * an empty path (00 00) for the root.
 */
#ifndef FILE_COMMANDS_H
#define FILE_COMMANDS_H

#include <SupportDefs.h>


class FolderPath;
class TextEncoding;
class TransactionWriter;


class FileCommands {
public:
	FileCommands(TransactionWriter* writer, const TextEncoding& encoding);

	bool GetInfo(const FolderPath& folder, const char* name);
	// A null newName or comment leaves that field out; both null names nothing.
	bool SetInfo(const FolderPath& folder, const char* name, const char* newName,
		const char* comment);
	bool Delete(const FolderPath& folder, const char* name);
	bool NewFolder(const FolderPath& parent, const char* name);
	bool Move(const FolderPath& folder, const char* name, const FolderPath& destination);
	// The alias's own name (211), when given, is taken by one server and not the other.
	bool MakeAlias(const FolderPath& folder, const char* name, const FolderPath& destination,
		const char* aliasName = nullptr);

private:
	bool _Start(const FolderPath& folder, const char* name);
	void _AddName(uint16 field, const char* name);
	// The root as 00 00 instead of no field; false for a path too long.
	bool _AddFolderOrRoot(uint16 field, const FolderPath& folder);

	TransactionWriter* fWriter;
	const TextEncoding& fEncoding;
};


#endif	// FILE_COMMANDS_H
