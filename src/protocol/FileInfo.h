/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * What a server says of one file or folder in its answer to a get-info request
 * (206): the name (201), the type code (213), the kind (205: a type code or a
 * friendly word such as "Text File"), the creator (206), the size (207), the
 * dates (208, 209) and the comment (210). Texts are kept as the server's bytes;
 * whoever shows them decodes them. Every field may be missing or odd; what
 * cannot be read is left empty.
 *
 * One server answers a request for a missing file as a success, with size 0,
 * no dates and a text file's codes; LooksMissing() tells such an answer.
 */
#ifndef FILE_INFO_H
#define FILE_INFO_H

#include <cstddef>
#include <ctime>

#include <String.h>
#include <SupportDefs.h>


struct FileInfo {
	FileInfo();

	// Reads the fields of a reply's payload.
	static FileInfo FromReply(const uint8* payload, size_t length);

	bool IsFolder() const;
	bool LooksMissing() const;

	BString name;
	BString typeCode;
	BString kind;
	BString creator;
	BString comment;
	uint32 size;
	bool hasSize;
	time_t created;
	bool hasCreated;
	time_t modified;
	bool hasModified;
};


#endif	// FILE_INFO_H
