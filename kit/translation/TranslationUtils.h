/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H

#include <SupportDefs.h>

class BBitmap;
class BPositionIO;
class BTranslatorRoster;

// Decodes pictures (PNG, GIF, JPEG, BMP, and whatever else Qt reads) into B_RGBA32 bitmaps.
// Each returns a new bitmap the caller owns, or null when the data is missing or cannot be
// decoded.
class BTranslationUtils {
public:
	// From the file at the path.
	static BBitmap* GetBitmap(const char* name, BTranslatorRoster* roster = nullptr);
	static BBitmap* GetBitmapFile(const char* name, BTranslatorRoster* roster = nullptr);
	// From the stream's current position to its end.
	static BBitmap* GetBitmap(BPositionIO* stream, BTranslatorRoster* roster = nullptr);

private:
	BTranslationUtils() = delete;
};

#endif // _TRANSLATION_UTILS_H
