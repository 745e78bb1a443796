/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UserInfoText.h"

#include <string>


namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

}	// namespace


BString
UserInfoText::Decode(const void* data, size_t length, TextEncoding::Choice choice)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	// NUL ends a decoded text: it is a control character like the others here.
	std::string lines;
	lines.reserve(length);
	for (size_t i = 0; i < length; i++) {
		if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n')
			continue;
		lines.push_back(bytes[i] == '\r' ? '\n' : bytes[i] == 0 ? 0x7f : (char)bytes[i]);
	}
	TextEncoding encoding(choice == TextEncoding::kAutomatic ? TextEncoding::kUtf8 : choice);
	BString decoded = encoding.Decode(lines.data(), lines.size());

	std::string shown;
	shown.reserve(decoded.Length());
	for (int32 i = 0; i < decoded.Length(); i++) {
		uint8 byte = (uint8)decoded[i];
		if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7f)
			shown += kReplacement;
		else
			shown.push_back((char)byte);
	}
	return BString(shown.c_str());
}
