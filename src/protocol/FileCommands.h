/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The fields of the requests that manage a server's files: get info (206),
 * set info (207: a new name 211 and/or a comment 210), delete (204), new folder
 * (205), move (208: 212 the destination) and make alias (209). Each names the
 * item by 201 and the folder it lies in by 202 ("/"-separated, the server's own
 * bytes; "" is the root). Each fills a writer and returns false, with nothing
 * added, when the request would name nothing.
 *
 * A folder path is left out for the root, except where one server answers
 * nothing without it: the alias's 202 and 212, and the move's 212, are sent as
 * an empty path (00 00) for the root.
 */
#ifndef FILE_COMMANDS_H
#define FILE_COMMANDS_H

#include <SupportDefs.h>


class TransactionWriter;


class FileCommands {
public:
	static bool GetInfo(TransactionWriter* writer, const char* folder, const char* name);
	// A null newName or comment leaves that field out; both null names nothing.
	static bool SetInfo(TransactionWriter* writer, const char* folder, const char* name,
		const char* newName, const char* comment);
	static bool Delete(TransactionWriter* writer, const char* folder, const char* name);
	static bool NewFolder(TransactionWriter* writer, const char* parent, const char* name);
	static bool Move(TransactionWriter* writer, const char* folder, const char* name,
		const char* destination);
	// The alias's own name (211), when given, is taken by one server and not the other.
	static bool MakeAlias(TransactionWriter* writer, const char* folder, const char* name,
		const char* destination, const char* aliasName = nullptr);

private:
	static bool _Start(TransactionWriter* writer, const char* folder, const char* name);
	static void _AddName(TransactionWriter* writer, uint16 field, const char* name);
	// An empty path as 00 00 instead of no field.
	static void _AddFolderOrRoot(TransactionWriter* writer, uint16 field, const char* folder);
};


#endif	// FILE_COMMANDS_H
