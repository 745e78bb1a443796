/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef SHIFT_JIS_DETECTOR_H
#define SHIFT_JIS_DETECTOR_H

#include <cstddef>

#include <SupportDefs.h>

// Tells a text in Shift JIS from one in Mac Roman, for the texts that are not UTF-8. ICU's
// charset detector judges the bytes; as it needs more than a nickname to count its common
// characters, the text is shown to it several times over. A text it is not sure of is
// Shift JIS only when it reads as Japanese: kana and kanji, none of them run together with
// Latin letters, as the Mac Roman bytes of an accented word would read.
class ShiftJisDetector {
public:
	static bool IsShiftJis(const uint8* bytes, size_t length);

private:
	static int32 _Confidence(const uint8* bytes, size_t length);
	static bool _ReadsAsJapanese(const uint8* bytes, size_t length);
};

#endif // SHIFT_JIS_DETECTOR_H
