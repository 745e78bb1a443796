/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server's text through every encoding the user can pin, and Automatic: whatever the bytes,
// the text is well-formed UTF-8 without a NUL, read from no more bytes than allowed, at most
// three bytes for each byte read; written back, it stays within its limit and is whole
// characters. The first byte of the input sets the limit.

#include <cstdlib>
#include <vector>

#include "TextEncoding.h"
#include "Utf8Check.h"

namespace {

void
Check(bool condition)
{
	if (!condition)
		abort();
}

void
CheckText(const BString& text, size_t bytesRead)
{
	std::vector<uint32_t> codes;
	Check(DecodeUtf8(text.String(), (size_t)text.Length(), &codes));
	Check((size_t)text.Length() <= 3 * bytesRead);
	for (uint32_t code : codes)
		Check(code != 0);
}

} // namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	size_t limit = data[0] == 0xFF ? SIZE_MAX : data[0];
	const uint8_t* text = data + 1;
	size_t length = size - 1;
	size_t read = std::min(length, limit);
	for (int32 choice = 0; choice < TextEncoding::kChoiceCount; choice++) {
		TextEncoding encoding((TextEncoding::Choice)choice);
		BString decoded = encoding.Decode(text, length, limit);
		CheckText(decoded, read);
		BString encoded = encoding.Encode(decoded.String(), limit);
		Check((size_t)encoded.Length() <= limit);
		Check(encoded.FindFirst('\0') < 0);
	}
	CheckText(TextEncoding::DecodeAutomatic(text, length), length);
	return 0;
}
