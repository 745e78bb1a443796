/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <String.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Gives the number of bytes to copy: up to the first NUL, but never more than maxLength. "abcdef"
// with 3 gives 3, "ab" with 5 gives 2. Null, or a limit of zero or less, gives 0, and callers rely
// on that when they swap a null pointer for "".
size_t
bounded_length(const char* string, int32 maxLength)
{
	if (string == nullptr || maxLength <= 0)
		return 0;
	// The search stops at maxLength, so the source needs no terminator when it holds at least that
	// many bytes.
	const void* end = memchr(string, '\0', (size_t)maxLength);
	return end != nullptr ? (size_t)((const char*)end - string) : (size_t)maxLength;
}

// Turns a std::string position into the int32 offset of the Find methods, where -1 means not
// found.
int32
found(size_t position)
{
	return position == std::string::npos ? -1 : (int32)position;
}

} // namespace

BString::BString()
{
}

BString::BString(const char* string)
	:
	fData(string != nullptr ? string : "")
{
}

BString::BString(const char* string, int32 maxLength)
	:
	fData(string != nullptr ? string : "", bounded_length(string, maxLength))
{
}

BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}

BString&
BString::SetTo(const char* string)
{
	fData.assign(string != nullptr ? string : "");
	return *this;
}

BString&
BString::SetTo(const char* string, int32 maxLength)
{
	fData.assign(string != nullptr ? string : "", bounded_length(string, maxLength));
	return *this;
}

BString&
BString::SetToFormat(const char* format, ...)
{
	va_list args;
	// Two passes: the first only measures, the second writes. A va_list is used up by the call
	// that reads it, so the measuring pass gets a copy.
	va_start(args, format);
	va_list copy;
	va_copy(copy, args);
	int length = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	// A formatting error leaves the string empty rather than holding its former text.
	if (length < 0) {
		fData.clear();
	} else {
		// vsnprintf also writes a terminating NUL, so the buffer gets one byte more for the call
		// and loses it again afterwards. "%d" with 42 measures 2, grows to 3 and ends at 2.
		fData.resize((size_t)length + 1);
		vsnprintf(fData.data(), fData.size(), format, args);
		fData.resize((size_t)length);
	}
	va_end(args);
	return *this;
}

BString&
BString::Append(const char* string)
{
	if (string != nullptr)
		fData.append(string);
	return *this;
}

BString&
BString::Append(const char* string, int32 length)
{
	fData.append(string != nullptr ? string : "", bounded_length(string, length));
	return *this;
}

BString&
BString::Prepend(const char* string)
{
	if (string != nullptr)
		fData.insert(0, string);
	return *this;
}

BString&
BString::Truncate(int32 newLength)
{
	// Only ever shortens. A negative or larger length changes nothing, where a bare resize would
	// pad the string with NULs.
	if (newLength >= 0 && (size_t)newLength < fData.size())
		fData.resize((size_t)newLength);
	return *this;
}

BString&
BString::Remove(int32 from, int32 length)
{
	// A start outside the string is ignored, while erase() itself cuts a length that runs past the
	// end: Remove(4, 10) on "abcdef" leaves "abcd".
	if (from >= 0 && length > 0 && (size_t)from < fData.size())
		fData.erase((size_t)from, (size_t)length);
	return *this;
}

BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis)
{
	// An empty pattern matches at every position, so the loop below would not end.
	if (replaceThis == nullptr || *replaceThis == '\0')
		return *this;
	std::string with = withThis != nullptr ? withThis : "";
	size_t length = strlen(replaceThis);
	// The search goes on behind the inserted text, so a replacement that contains the pattern is
	// not replaced again: "a" to "aa" turns "aba" into "aabaa".
	for (size_t at = fData.find(replaceThis); at != std::string::npos;
			at = fData.find(replaceThis, at + with.size()))
		fData.replace(at, length, with);
	return *this;
}

BString&
BString::Trim()
{
	const char* blanks = " \t\r\n";
	size_t first = fData.find_first_not_of(blanks);
	// With nothing but blanks there is no first character, and substr() would throw for npos.
	if (first == std::string::npos) {
		fData.clear();
		return *this;
	}
	fData = fData.substr(first, fData.find_last_not_of(blanks) - first + 1);
	return *this;
}

int32
BString::FindFirst(const char* string) const
{
	return string != nullptr ? found(fData.find(string)) : -1;
}

int32
BString::FindFirst(char c) const
{
	return found(fData.find(c));
}

int32
BString::FindLast(const char* string) const
{
	return string != nullptr ? found(fData.rfind(string)) : -1;
}

int32
BString::FindLast(char c) const
{
	return found(fData.rfind(c));
}

BString&
BString::operator+=(const BString& string)
{
	// Appends by stored size, so NUL bytes inside the other string are kept; Append() stops at the
	// first one.
	fData += string.fData;
	return *this;
}

BString&
BString::operator+=(char c)
{
	fData += c;
	return *this;
}

BString&
BString::operator<<(int32 value)
{
	fData += std::to_string(value);
	return *this;
}

BString&
BString::operator<<(uint32 value)
{
	fData += std::to_string(value);
	return *this;
}

BString&
BString::operator<<(int64 value)
{
	fData += std::to_string(value);
	return *this;
}

// Null compares equal to an empty string, matching what the constructor and SetTo() make of null.
bool
BString::operator==(const char* other) const
{
	return fData == (other != nullptr ? other : "");
}
