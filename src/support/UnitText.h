/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef UNIT_TEXT_H
#define UNIT_TEXT_H

#include <String.h>
#include <SupportDefs.h>

// Sizes and durations as every window and the transcript write them: one unit system, of
// 1,024 bytes a kibibyte.
class UnitText {
public:
	// "512 B", "1.5 KiB", "3.2 MiB", "1.0 GiB".
	static BString Size(uint64 bytes);
	// "45 s", "3 min 20 s", "2 h 5 min".
	static BString Duration(double seconds);
};

#endif // UNIT_TEXT_H
