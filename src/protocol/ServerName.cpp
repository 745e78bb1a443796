/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ServerName.h"

namespace {

// Turns a name into code points, sorts each by range tables and tests, and builds a new UTF-8
// string from what is kept or replaced. Both public forms loop over _Next() until the NUL and
// write through _Append(). Saved() tests for blankness after filtering, Shown() before it. No
// state is kept between calls.
const int32 kReplacement = 0xFFFD;
const int32 kFirstStrongIsolate = 0x2068;
const int32 kPopDirectionalIsolate = 0x2069;
const int32 kZeroWidthNonJoiner = 0x200C;
const int32 kZeroWidthJoiner = 0x200D;

struct Range {
	int32 first;
	int32 last;
};

// Both ends of a range are included, and the array's size is deduced from the table. The -1 of a
// malformed byte falls in no range, so callers test for it separately.
template<size_t N>
bool
InRanges(int32 code, const Range (&ranges)[N])
{
	for (const Range& range : ranges) {
		if (code >= range.first && code <= range.last)
			return true;
	}
	return false;
}

// Format characters (general category Cf) besides the bidirectional controls.
const Range kFormat[] = {
	{0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x06DD, 0x06DD}, {0x070F, 0x070F},
	{0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E}, {0x200B, 0x200D},
	{0x2060, 0x2064}, {0x206A, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
	{0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
	{0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// Spaces, fillers and the marks of the combining blocks: nothing to see on their own.
const Range kShowNothing[] = {
	{0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x0300, 0x036F}, {0x0483, 0x0489},
	{0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
	{0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
	{0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},
	{0x115F, 0x1160}, {0x1680, 0x1680}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
	{0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x20D0, 0x20FF},
	{0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xFE00, 0xFE0F},
	{0xFE20, 0xFE2F}, {0xFFA0, 0xFFA0}, {0xE0100, 0xE01EF},
};

// Letters written right to left: Hebrew, Arabic, Syriac, Thaana, N'Ko and the others of
// their blocks, their presentation forms, and the right-to-left blocks of the upper planes.
const Range kRightToLeft[] = {
	{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF},
	{0x1E800, 0x1EFFF},
};

} // namespace


BString
ServerName::Saved(const char* name)
{
	BString saved;
	const char* cursor = name != nullptr ? name : "";
	while (*cursor != '\0') {
		int32 code = _Next(&cursor);
		if (_IsBidiControl(code) || _IsFormat(code))
			continue;
		// C0 controls and U+007F fail the 0x80 test and are copied unchanged. A malformed byte
		// leaves a mark: "a", 0xFF, "b" becomes "a_b".
		if (code < 0 || (code >= 0x80 && _IsControl(code)))
			saved << '_';
		else
			_Append(&saved, code);
	}
	// Tested on the result, where "_" counts as visible: a lone malformed byte gives "_", while a
	// name of spaces gives "".
	return IsBlank(saved.String()) ? BString() : saved;
}


BString
ServerName::Shown(const char* name)
{
	// This also catches null, so the loop below can read name directly.
	if (IsBlank(name))
		return BString(kBlankSubstitute);
	BString shown;
	bool isolate = false;
	const char* cursor = name;
	while (*cursor != '\0') {
		int32 code = _Next(&cursor);
		// Must look at the code before it is replaced below, or a bidirectional control would no
		// longer call for the isolate.
		isolate = isolate || _IsBidiControl(code) || _IsRightToLeft(code);
		// The two joiners are in kFormat but stay, since some scripts and emoji sequences need
		// them to be drawn properly.
		bool joiner = code == kZeroWidthJoiner || code == kZeroWidthNonJoiner;
		if (code < 0 || _IsControl(code) || _IsBidiControl(code) || (_IsFormat(code) && !joiner))
			code = kReplacement;
		_Append(&shown, code);
	}
	if (!isolate)
		return shown;
	// Any U+2069 in the name itself has become U+FFFD by now, so it cannot close this isolate
	// early.
	BString isolated;
	_Append(&isolated, kFirstStrongIsolate);
	isolated << shown;
	_Append(&isolated, kPopDirectionalIsolate);
	return isolated;
}


bool
ServerName::IsBlank(const char* name)
{
	const char* cursor = name != nullptr ? name : "";
	while (*cursor != '\0') {
		int32 code = _Next(&cursor);
		// A malformed byte counts as visible, because both forms put a visible mark in its place.
		if (code < 0 || !(_ShowsNothing(code) || _IsFormat(code) || _IsBidiControl(code)
				|| _IsControl(code)))
			return false;
	}
	return true;
}


int32
ServerName::_Next(const char** cursor)
{
	const uint8* bytes = (const uint8*)*cursor;
	uint8 lead = bytes[0];
	// Continuation bytes, 0xC0, 0xC1 and anything from 0xF5 up cannot start a character and get
	// length 0.
	int32 length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
		: lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
	if (length == 0) {
		(*cursor)++;
		return -1;
	}
	// Keeps the payload bits of the lead byte. For 0xC3 0xA9 the mask is 0x1F, leaving 3, and the
	// loop makes (3 << 6) | 0x29 = 0xE9.
	int32 code = length == 1 ? lead : lead & (0xFF >> (length + 1));
	for (int32 i = 1; i < length; i++) {
		// The terminating NUL fails this test too, so a sequence cut by the end of the name is
		// never read past it. Only the lead is skipped: 0xE2 followed by "A" gives -1, then "A".
		if ((bytes[i] & 0xC0) != 0x80) {
			(*cursor)++;
			return -1;
		}
		code = (code << 6) | (bytes[i] & 0x3F);
	}
	// Indexed by length, this refuses overlong forms: 0xE0 0x80 0x80 decodes to 0, below 0x800.
	static const int32 kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
	if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
		(*cursor)++;
		return -1;
	}
	*cursor += length;
	return code;
}


bool
ServerName::_IsBidiControl(int32 code)
{
	return code == 0x061C || code == 0x200E || code == 0x200F
		|| (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}


bool
ServerName::_IsFormat(int32 code)
{
	return InRanges(code, kFormat);
}


bool
ServerName::_IsControl(int32 code)
{
	return (code >= 0 && code < 0x20) || (code >= 0x7F && code <= 0x9F) || code == 0x2028
		|| code == 0x2029;
}


bool
ServerName::_ShowsNothing(int32 code)
{
	return InRanges(code, kShowNothing);
}


bool
ServerName::_IsRightToLeft(int32 code)
{
	return InRanges(code, kRightToLeft);
}


// Expects a code point from 0 to 0x10FFFF, so callers replace or drop -1 first. U+FFFD takes the
// three-byte branch and becomes 0xEF 0xBF 0xBD.
void
ServerName::_Append(BString* text, int32 code)
{
	char bytes[4];
	int32 length;
	if (code < 0x80) {
		bytes[0] = (char)code;
		length = 1;
	} else if (code < 0x800) {
		bytes[0] = (char)(0xC0 | (code >> 6));
		bytes[1] = (char)(0x80 | (code & 0x3F));
		length = 2;
	} else if (code < 0x10000) {
		bytes[0] = (char)(0xE0 | (code >> 12));
		bytes[1] = (char)(0x80 | ((code >> 6) & 0x3F));
		bytes[2] = (char)(0x80 | (code & 0x3F));
		length = 3;
	} else {
		bytes[0] = (char)(0xF0 | (code >> 18));
		bytes[1] = (char)(0x80 | ((code >> 12) & 0x3F));
		bytes[2] = (char)(0x80 | ((code >> 6) & 0x3F));
		bytes[3] = (char)(0x80 | (code & 0x3F));
		length = 4;
	}
	// The buffer has no terminator, so the length must be passed.
	text->Append(bytes, length);
}
