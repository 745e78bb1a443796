/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineDate.h"

#include "HotlineProtocol.h"


namespace {

const uint16 kFirstYear = 1904;
const uint16 kLastYear = 2200;
const uint32 kSecondsPerDay = 86400;

}	// namespace


bool
HotlineDate::Decode(const uint8* bytes, size_t length, time_t* when)
{
	if (length != kHotlineDateSize)
		return false;
	uint16 year = HotlineRead16(bytes);
	if (!_Plausible(year)) {
		year = (uint16)((year >> 8) | (year << 8));
		if (!_Plausible(year))
			return false;
	}
	uint32 seconds = HotlineRead32(bytes + 4);
	// mktime() carries the days over into months and years; a day count
	// stays far inside an int, the seconds of 120 years would not.
	struct tm local = {};
	local.tm_year = year - 1900;
	local.tm_mday = 1 + (int)(seconds / kSecondsPerDay);
	uint32 rest = seconds % kSecondsPerDay;
	local.tm_hour = (int)(rest / 3600);
	local.tm_min = (int)(rest % 3600 / 60);
	local.tm_sec = (int)(rest % 60);
	local.tm_isdst = -1;
	time_t result = mktime(&local);
	if (result == (time_t)-1)
		return false;
	*when = result;
	return true;
}


bool
HotlineDate::_Plausible(uint16 year)
{
	return year >= kFirstYear && year <= kLastYear;
}
