/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef UTF8_CHECK_H
#define UTF8_CHECK_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The code points of well-formed UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF);
// false for anything else.
inline bool
DecodeUtf8(const char* text, size_t length, std::vector<uint32_t>* codes)
{
	const uint8_t* bytes = (const uint8_t*)text;
	for (size_t i = 0; i < length;) {
		uint8_t lead = bytes[i];
		size_t count = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
			: (lead & 0xF8) == 0xF0 ? 4 : 0;
		if (count == 0 || i + count > length)
			return false;
		uint32_t code = count == 1 ? lead : lead & (0x7F >> count);
		for (size_t k = 1; k < count; k++) {
			if ((bytes[i + k] & 0xC0) != 0x80)
				return false;
			code = (code << 6) | (bytes[i + k] & 0x3F);
		}
		static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
		if (code < kSmallest[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
			return false;
		codes->push_back(code);
		i += count;
	}
	return true;
}

#endif // UTF8_CHECK_H
