/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * One entry of a news bundle's listing (a field 323): a bundle is u16 type 2,
 * u16 count of entries, u8 name length and the name; a category is u16 type 3,
 * u16 count of articles, a 16-byte GUID, u32 add and u32 delete serials, u8
 * name length and the name. Each length is checked against the field before
 * it is read; bytes the field holds past the name are skipped, as one server
 * sends four more after a bundle's name.
 */
#ifndef NEWS_LIST_ENTRY_H
#define NEWS_LIST_ENTRY_H

#include <cstddef>
#include <string>

#include <SupportDefs.h>

class NewsListEntry {
public:
	enum Kind {
		kBundle = 2,
		kCategory = 3
	};

	// False, and the entry left as it was, for a field too short for what
	// its lengths say or of another kind.
	bool Parse(const uint8* data, size_t length);

	Kind kind = kBundle;
	uint16 count = 0;
	// The server's bytes.
	std::string name;
};

#endif // NEWS_LIST_ENTRY_H
