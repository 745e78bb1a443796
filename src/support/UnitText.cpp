/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UnitText.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>


// Turns byte counts and seconds into short text, choosing the unit by magnitude.
BString
UnitText::Size(uint64 bytes)
{
	BString text;
	if (bytes < 1024) {
		text.SetToFormat("%" PRIu64 " B", bytes);
		return text;
	}
	const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
	double value = bytes / 1024.0;
	int unit = 0;
	// Stops at the last unit, so 3,072 TiB stays "3072.0 TiB"; 1,536 bytes give "1.5 KiB".
	while (value >= 1024 && unit < 3) {
		value /= 1024;
		unit++;
	}
	text.SetToFormat("%.1f %s", value, units[unit]);
	return text;
}


BString
UnitText::Duration(double seconds)
{
	// Negative input counts as 0, and fractions round up: 59.2 becomes 60 and reads "1 min 0 s".
	uint64 whole = (uint64)std::ceil(std::max(seconds, 0.0));
	BString text;
	if (whole < 60)
		text.SetToFormat("%" PRIu64 " s", whole);
	else if (whole < 3600)
		text.SetToFormat("%" PRIu64 " min %" PRIu64 " s", whole / 60, whole % 60);
	else
		text.SetToFormat("%" PRIu64 " h %" PRIu64 " min", whole / 3600, whole / 60 % 60);
	return text;
}
