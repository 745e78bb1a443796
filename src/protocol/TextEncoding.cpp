/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextEncoding.h"

#include <algorithm>
#include <cstring>

#include <UTF8.h>

#include "ShiftJisDetector.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";
const char kUnknownCharacter = '?';
const size_t kChunk = 4096;
// The most UTF-8 bytes one character of these encodings turns into.
const size_t kMaxCharacterBytes = 4;

const char* const kLabels[] = {"Automatic", "UTF-8", "Mac Roman", "Shift JIS", "Latin-1"};


uint32
Conversion(TextEncoding::Choice choice)
{
	switch (choice) {
		case TextEncoding::kShiftJis:
			return B_SJIS_CONVERSION;
		case TextEncoding::kLatin1:
			return B_ISO1_CONVERSION;
		default:
			return B_MAC_ROMAN_CONVERSION;
	}
}


// The length of the UTF-8 sequence starting here, or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t
SequenceLength(const uint8* bytes, size_t length)
{
	uint8 lead = bytes[0];
	if (lead < 0x80)
		return 1;
	size_t count;
	uint32 minimum;
	uint32 codePoint;
	if ((lead & 0xE0) == 0xC0) {
		count = 2;
		minimum = 0x80;
		codePoint = lead & 0x1F;
	} else if ((lead & 0xF0) == 0xE0) {
		count = 3;
		minimum = 0x800;
		codePoint = lead & 0x0F;
	} else if ((lead & 0xF8) == 0xF0) {
		count = 4;
		minimum = 0x10000;
		codePoint = lead & 0x07;
	} else
		return 0;
	if (count > length)
		return 0;
	for (size_t i = 1; i < count; i++) {
		if ((bytes[i] & 0xC0) != 0x80)
			return 0;
		codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
	}
	if (codePoint < minimum || codePoint > 0x10FFFF
		|| (codePoint >= 0xD800 && codePoint <= 0xDFFF))
		return 0;
	return count;
}


// How far from the start the bytes are ASCII, give or take a few: eight at a time, as most
// texts are.
size_t
AsciiPrefix(const uint8* bytes, size_t length)
{
	const uint64 kHighBits = 0x8080808080808080ull;
	size_t i = 0;
	for (; i + sizeof(uint64) <= length; i += sizeof(uint64)) {
		uint64 word;
		memcpy(&word, bytes + i, sizeof(word));
		if ((word & kHighBits) != 0)
			break;
	}
	return i;
}


// How far from the start the bytes are UTF-8; whether that part has a character past ASCII.
size_t
Utf8Prefix(const uint8* bytes, size_t length, bool* nonAscii)
{
	*nonAscii = false;
	size_t i = AsciiPrefix(bytes, length);
	while (i < length) {
		if (bytes[i] < 0x80) {
			i++;
			continue;
		}
		size_t sequence = SequenceLength(bytes + i, length - i);
		if (sequence == 0)
			return i;
		*nonAscii = true;
		i += sequence;
	}
	return i;
}


// UTF-8 cut to the limit, the character the cut would split left out.
BString
CutUtf8(const uint8* bytes, size_t length, size_t limit)
{
	if (length > limit) {
		length = limit;
		while (length > 0 && (bytes[length] & 0xC0) == 0x80)
			length--;
	}
	return BString(reinterpret_cast<const char*>(bytes), (int32)length);
}


// A lead byte of Shift JIS takes the byte after it into its character.
bool
IsShiftJisLead(uint8 byte)
{
	return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}


size_t
CutShiftJis(const uint8* bytes, size_t limit)
{
	size_t i = 0;
	while (i < limit) {
		size_t character = IsShiftJisLead(bytes[i]) ? 2 : 1;
		if (i + character > limit)
			break;
		i += character;
	}
	return i;
}


// Valid sequences are kept, every other byte becomes U+FFFD; a sequence that the limit cuts
// is left out.
BString
DecodeUtf8(const uint8* bytes, size_t length, size_t limit)
{
	BString text;
	size_t start = 0;
	size_t i = 0;
	while (i < limit) {
		size_t sequence = SequenceLength(bytes + i, length - i);
		if (sequence != 0 && i + sequence > limit)
			break;
		if (sequence != 0) {
			i += sequence;
			continue;
		}
		text.Append(reinterpret_cast<const char*>(bytes + start), (int32)(i - start));
		text.Append(kReplacement);
		i++;
		start = i;
	}
	text.Append(reinterpret_cast<const char*>(bytes + start), (int32)(i - start));
	return text;
}


// Without a converter for the encoding: each byte is the Latin-1 character of its value, so
// that nothing is lost and ASCII reads as it is.
BString
DecodeLatin1(const uint8* bytes, size_t length)
{
	BString text;
	for (size_t i = 0; i < length; i++) {
		if (bytes[i] < 0x80) {
			text.Append(reinterpret_cast<const char*>(bytes + i), 1);
			continue;
		}
		char pair[2] = {(char)(0xC0 | (bytes[i] >> 6)), (char)(0x80 | (bytes[i] & 0x3F))};
		text.Append(pair, 2);
	}
	return text;
}


// Without a converter for the encoding: ASCII goes as it is, every other character as '?'.
BString
EncodeAscii(const char* text, size_t length, size_t maxLength)
{
	const uint8* bytes = reinterpret_cast<const uint8*>(text);
	BString encoded;
	size_t i = 0;
	while (i < length && (size_t)encoded.Length() < maxLength) {
		size_t sequence = SequenceLength(bytes + i, length - i);
		if (sequence == 1)
			encoded.Append(text + i, 1);
		else
			encoded.Append(&kUnknownCharacter, 1);
		i += std::max<size_t>(sequence, 1);
	}
	return encoded;
}


// What the converter did not write is never taken: without one, the rest is read byte by byte.
BString
DecodeWith(uint32 conversion, const uint8* bytes, size_t length, size_t limit)
{
	BString text;
	const char* source = reinterpret_cast<const char*>(bytes);
	size_t position = 0;
	char buffer[kChunk * kMaxCharacterBytes];
	while (position < limit) {
		int32 sourceLength = (int32)std::min(limit - position, kChunk);
		int32 written = sizeof(buffer);
		int32 state = 0;
		if (convert_to_utf8(conversion, source + position, &sourceLength, buffer, &written,
				&state) != B_OK) {
			return text << DecodeLatin1(bytes + position, limit - position);
		}
		text.Append(buffer, written);
		position += sourceLength;
		if (sourceLength > 0)
			continue;
		// Nothing taken: a character that the end of the text cuts. One the limit cuts is
		// left out; at the end of the server's bytes it is a broken one.
		if (limit < length)
			break;
		text.Append(kReplacement);
		position++;
	}
	return text;
}


// What the converter did not write is never taken: without one, the rest goes as ASCII.
BString
EncodeWith(uint32 conversion, const char* text, size_t maxLength)
{
	BString encoded;
	size_t length = strlen(text);
	size_t position = 0;
	char buffer[kChunk];
	while (position < length && (size_t)encoded.Length() < maxLength) {
		int32 sourceLength = (int32)std::min(length - position, kChunk);
		int32 written = (int32)std::min(sizeof(buffer), maxLength - encoded.Length());
		int32 state = 0;
		if (convert_from_utf8(conversion, text + position, &sourceLength, buffer, &written,
				&state, kUnknownCharacter) != B_OK) {
			return encoded << EncodeAscii(text + position, length - position,
				maxLength - encoded.Length());
		}
		encoded.Append(buffer, written);
		position += sourceLength;
		if (sourceLength == 0)
			break;
	}
	return encoded;
}

}	// namespace


TextEncoding::TextEncoding(Choice choice)
	:
	fChoice(kAutomatic),
	fServerWrites(kUtf8)
{
	SetChoice(choice);
}


void
TextEncoding::SetChoice(Choice choice)
{
	if (choice < kAutomatic || choice >= kChoiceCount)
		choice = kAutomatic;
	fChoice = choice;
}


BString
TextEncoding::Decode(const void* data, size_t length, size_t maxLength)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	if (bytes == nullptr)
		return BString();
	const uint8* nul = static_cast<const uint8*>(memchr(bytes, '\0', length));
	if (nul != nullptr)
		length = nul - bytes;

	Choice encoding = GetChoice();
	size_t limit = std::min(length, maxLength);
	if (encoding == kAutomatic || encoding == kUtf8) {
		bool nonAscii;
		if (Utf8Prefix(bytes, length, &nonAscii) == length) {
			if (encoding == kAutomatic && nonAscii)
				_SawServerWrite(kUtf8);
			return CutUtf8(bytes, length, limit);
		}
		if (encoding == kUtf8)
			return DecodeUtf8(bytes, length, limit);
		encoding = ShiftJisDetector::IsShiftJis(bytes, length) ? kShiftJis : kMacRoman;
		_SawServerWrite(encoding);
	}
	return DecodeWith(Conversion(encoding), bytes, length, limit);
}


BString
TextEncoding::Encode(const char* text, size_t maxLength) const
{
	if (text == nullptr)
		return BString();
	Choice encoding = _Writing();
	if (encoding == kUtf8)
		return CutUtf8(reinterpret_cast<const uint8*>(text), strlen(text), maxLength);
	return EncodeWith(Conversion(encoding), text, maxLength);
}


size_t
TextEncoding::CutLength(const void* data, size_t length, size_t maxLength) const
{
	const uint8* bytes = static_cast<const uint8*>(data);
	if (length <= maxLength)
		return length;
	Choice encoding = GetChoice();
	bool nonAscii;
	if (encoding == kUtf8
		|| (encoding == kAutomatic && Utf8Prefix(bytes, length, &nonAscii) == length)) {
		size_t cut = maxLength;
		while (cut > 0 && maxLength - cut < kMaxCharacterBytes - 1
			&& (bytes[cut] & 0xC0) == 0x80)
			cut--;
		return cut;
	}
	if (encoding == kAutomatic)
		encoding = ShiftJisDetector::IsShiftJis(bytes, length) ? kShiftJis : kMacRoman;
	return encoding == kShiftJis ? CutShiftJis(bytes, maxLength) : maxLength;
}


BString
TextEncoding::DecodeAutomatic(const void* data, size_t length)
{
	TextEncoding encoding;
	return encoding.Decode(data, length);
}


const char*
TextEncoding::Label(Choice choice)
{
	if (choice < kAutomatic || choice >= kChoiceCount)
		return nullptr;
	return kLabels[choice];
}


// Most texts say what the last one said: the flag is only written when that changes.
void
TextEncoding::_SawServerWrite(Choice encoding)
{
	if (fServerWrites.load(std::memory_order_relaxed) != encoding)
		fServerWrites = encoding;
}


TextEncoding::Choice
TextEncoding::_Writing() const
{
	Choice choice = GetChoice();
	if (choice != kAutomatic)
		return choice;
	return (Choice)fServerWrites.load();
}

