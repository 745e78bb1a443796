/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsListEntry.h"

#include "HotlineProtocol.h"


namespace {

const size_t kBundleNameAt = 4;
// Type, count, GUID and the two serials.
const size_t kCategoryNameAt = 4 + 16 + 4 + 4;

}	// namespace


bool
NewsListEntry::Parse(const uint8* data, size_t length)
{
	if (length < 4)
		return false;
	uint16 type = HotlineRead16(data);
	size_t nameAt;
	if (type == kBundle)
		nameAt = kBundleNameAt;
	else if (type == kCategory)
		nameAt = kCategoryNameAt;
	else
		return false;
	if (length <= nameAt)
		return false;
	size_t nameLength = data[nameAt];
	if (length - nameAt - 1 < nameLength)
		return false;
	kind = (Kind)type;
	count = HotlineRead16(data + 2);
	name.assign((const char*)data + nameAt + 1, nameLength);
	return true;
}
