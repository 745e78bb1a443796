/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileInfo.h"

#include <cstring>

#include "HotlineDate.h"
#include "HotlineProtocol.h"


namespace {

// A name asked for by its folder alone comes with a 0 byte at its end.
BString
FieldText(const uint8* data, uint16 length)
{
	const char* text = reinterpret_cast<const char*>(data);
	// The field's bytes need no terminator, as strnlen() stops at length. A type code sent as
	// "fldr" and a 0 byte becomes plain "fldr", which IsFolder() can match.
	return BString(text, (int32)strnlen(text, length));
}


void
ReadField(FileInfo* info, uint16 type, const uint8* data, uint16 length)
{
	switch (type) {
		case kFieldFileName:
			info->name = FieldText(data, length);
			break;
		case kFieldFileTypeCode:
			info->typeCode = FieldText(data, length);
			break;
		case kFieldFileType:
			info->kind = FieldText(data, length);
			break;
		case kFieldFileCreator:
			info->creator = FieldText(data, length);
			break;
		case kFieldFileComment:
			info->comment = FieldText(data, length);
			break;
		case kFieldFileSize:
			// Any other length leaves hasSize false, which keeps an unreadable size apart from a
			// real size of 0.
			if (length == 4 || length == 2) {
				info->size = length == 4 ? HotlineRead32(data) : HotlineRead16(data);
				info->hasSize = true;
			}
			break;
		case kFieldFileCreated:
			info->hasCreated = HotlineDate::Decode(data, length, &info->created);
			break;
		case kFieldFileModified:
			info->hasModified = HotlineDate::Decode(data, length, &info->modified);
			break;
		default:
			break;
	}
}

} // namespace


FileInfo::FileInfo()
	:
	size(0),
	hasSize(false),
	created(0),
	hasCreated(false),
	modified(0),
	hasModified(false)
{
}


FileInfo
FileInfo::FromReply(const uint8* payload, size_t length)
{
	FileInfo info;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		ReadField(&info, type, data, len);
		return true;
	});
	return info;
}


bool
FileInfo::IsFolder() const
{
	// The type code decides when there is one: "TEXT" with the kind "Folder" is a file. The kind
	// counts only without a type code.
	return typeCode == "fldr" || (typeCode.IsEmpty() && (kind == "fldr" || kind == "Folder"));
}


bool
FileInfo::LooksMissing() const
{
	// An empty text file also has size 0, so a single readable date is enough to make the answer
	// count as real. hasSize is needed because size starts at 0 even when none was sent.
	return hasSize && size == 0 && !hasCreated && !hasModified
		&& (typeCode == "TEXT" || typeCode.IsEmpty());
}

