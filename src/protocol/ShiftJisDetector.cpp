/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ShiftJisDetector.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

namespace {

// ICU counts common characters only past ten two-byte ones.
const size_t kSampleBytes = 256;
// What ICU gives a text that may be Shift JIS but has nothing typical of it.
const int32 kUnsure = 10;
// A longer text is judged by its start.
const size_t kMaxText = 64 * 1024;

// CJK punctuation, hiragana, katakana, ideographs and full-width punctuation and digits:
// two bytes each in Shift JIS. Full-width letters are left out, as Mac Roman's accented
// capitals before a letter read as them.
bool
IsWideJapanese(UChar c)
{
	return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)
		|| (c >= 0xFF01 && c <= 0xFF20);
}

// One byte each, from 0xA1 to 0xDF, where Mac Roman has its symbols and capitals: only a
// run of them says Japanese.
bool
IsHalfWidthKatakana(UChar c)
{
	return c >= 0xFF61 && c <= 0xFF9F;
}

bool
IsLatinLetter(UChar c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct DetectorCloser {
	void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

struct ConverterCloser {
	void operator()(UConverter* converter) const { ucnv_close(converter); }
};

} // namespace


bool
ShiftJisDetector::IsShiftJis(const uint8* bytes, size_t length)
{
	if (length == 0)
		return false;
	length = std::min(length, kMaxText);
	int32 confidence = _Confidence(bytes, length);
	if (confidence > kUnsure)
		return true;
	return confidence == kUnsure && _ReadsAsJapanese(bytes, length);
}


// ICU's confidence that the bytes are Shift JIS, 0 when they cannot be.
int32
ShiftJisDetector::_Confidence(const uint8* bytes, size_t length)
{
	std::string sample;
	while (sample.size() < kSampleBytes) {
		sample.append(reinterpret_cast<const char*>(bytes), length);
		sample.push_back(' ');
	}
	UErrorCode error = U_ZERO_ERROR;
	std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&error));
	ucsdet_setText(detector.get(), sample.data(), (int32_t)sample.size(), &error);
	int32_t count = 0;
	const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &error);
	if (U_FAILURE(error))
		return 0;
	for (int32_t i = 0; i < count; i++) {
		const char* name = ucsdet_getName(matches[i], &error);
		if (U_SUCCESS(error) && strcmp(name, "Shift_JIS") == 0)
			return ucsdet_getConfidence(matches[i], &error);
	}
	return 0;
}


bool
ShiftJisDetector::_ReadsAsJapanese(const uint8* bytes, size_t length)
{
	UErrorCode error = U_ZERO_ERROR;
	std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open("Shift_JIS", &error));
	if (U_FAILURE(error))
		return false;
	ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
		&error);
	std::vector<UChar> text(length + 1);
	int32_t count = ucnv_toUChars(converter.get(), text.data(), (int32_t)text.size(),
		reinterpret_cast<const char*>(bytes), (int32_t)length, &error);
	if (U_FAILURE(error))
		return false;
	bool japanese = false;
	for (int32_t i = 0; i < count; i++) {
		if (text[i] < 0x80)
			continue;
		bool halfWidth = IsHalfWidthKatakana(text[i]);
		if (!halfWidth && !IsWideJapanese(text[i]))
			return false;
		bool touchesLatin = (i > 0 && IsLatinLetter(text[i - 1]))
			|| (i + 1 < count && IsLatinLetter(text[i + 1]));
		if (touchesLatin)
			return false;
		japanese = japanese || !halfWidth
			|| (i + 1 < count && IsHalfWidthKatakana(text[i + 1]));
	}
	return japanese;
}
