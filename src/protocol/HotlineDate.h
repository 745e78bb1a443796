/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The protocol's 8-byte dates: u16 year, u16 milliseconds, u32 seconds since
 * 1 January 00:00 of that year. Some servers always send the year 1904 and
 * seconds since then, others the current year and the seconds into it; one
 * reading serves both. The date is the server's local time, read as ours.
 */
#ifndef HOTLINE_DATE_H
#define HOTLINE_DATE_H

#include <cstddef>
#include <ctime>

#include <SupportDefs.h>

const uint32 kHotlineDateSize = 8;

class HotlineDate {
public:
	// False for a field of another size, a year of 0 and a year that makes
	// no sense either way round (a year written little-endian is taken
	// byte-swapped: 1904 then reads 0x7007).
	static bool Decode(const uint8* bytes, size_t length, time_t* when);

private:
	static bool _Plausible(uint16 year);
};

#endif // HOTLINE_DATE_H
