/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes as the parameters of a news bundle's listing: entries of any length whose
// kinds and name lengths may lie, among parameters of other kinds. Each field 323 is read as
// one entry, as the client reads a listing reply.

#include <cstddef>
#include <cstdint>

#include "HotlineProtocol.h"
#include "NewsListEntry.h"
#include "NewsRequest.h"


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	size_t names = 0;
	HotlineIterateParams(data, size, [&](uint16 type, const uint8* field, uint16 length) {
		NewsListEntry entry;
		if (type == kFieldNewsListEntry && entry.Parse(field, length))
			names += entry.name.size();
		return true;
	});
	return names > size ? 1 : 0;
}
