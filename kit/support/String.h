/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _B_STRING_H
#define _B_STRING_H

#include <string>

#include <SupportDefs.h>

// A byte string; lengths and offsets are in bytes.
class BString {
public:
	BString();
	BString(const char* string);
	BString(const char* string, int32 maxLength);
	BString(const BString& other) = default;
	// Being noexcept lets a std::vector of strings move its elements when it grows instead of
	// copying them.
	BString(BString&& other) noexcept = default;
	~BString() = default;

	BString& operator=(const BString& other) = default;
	BString& operator=(BString&& other) noexcept = default;
	BString& operator=(const char* string);

	// The pointer belongs to this object and holds only until the string is next changed or
	// destroyed. It is never null, even for an empty string.
	const char* String() const { return fData.c_str(); }
	int32 Length() const { return (int32)fData.size(); }
	bool IsEmpty() const { return fData.empty(); }

	BString& SetTo(const char* string);
	BString& SetTo(const char* string, int32 maxLength);
	// The hidden this argument counts as the first, so the format is number 2 and its values start
	// at 3. The compiler checks them against each other.
	BString& SetToFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
	BString& Append(const char* string);
	BString& Append(const char* string, int32 length);
	BString& Prepend(const char* string);
	// The editing methods change this object and return it, so calls can be chained; arguments out
	// of range leave the text as it was.
	BString& Truncate(int32 newLength);
	BString& Remove(int32 from, int32 length);
	BString& ReplaceAll(const char* replaceThis, const char* withThis);
	BString& Trim();

	// The Find methods give a byte offset, or -1 when there is no match or the string sought is
	// null.
	int32 FindFirst(const char* string) const;
	int32 FindFirst(char c) const;
	int32 FindLast(const char* string) const;
	int32 FindLast(char c) const;

	BString& operator+=(const char* string) { return Append(string); }
	BString& operator+=(const BString& string);
	BString& operator+=(char c);
	BString& operator<<(const char* string) { return Append(string); }
	BString& operator<<(const BString& string) { return *this += string; }
	// A char is added as a character and the integer overloads add decimal digits: 'A' appends
	// "A", while an int32 of 65 appends "65".
	BString& operator<<(char c) { return *this += c; }
	BString& operator<<(int32 value);
	BString& operator<<(uint32 value);
	BString& operator<<(int64 value);

	// The index is not checked: it must lie between 0 and Length(), where Length() itself reads
	// the terminating NUL.
	char operator[](int32 index) const { return fData[index]; }
	bool operator==(const BString& other) const { return fData == other.fData; }
	bool operator==(const char* other) const;
	bool operator!=(const BString& other) const { return !(*this == other); }
	bool operator!=(const char* other) const { return !(*this == other); }
	// Orders by byte value, without locale or case folding, so "Z" comes before "a".
	bool operator<(const BString& other) const { return fData < other.fData; }

private:
	std::string fData;
};

#endif // _B_STRING_H
