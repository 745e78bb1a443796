/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _UTF8_H
#define _UTF8_H

#include <SupportDefs.h>

// The encodings convert_to_utf8() and convert_from_utf8() know, as the platform numbers them.
enum {
	B_ISO1_CONVERSION,
	B_ISO2_CONVERSION,
	B_ISO3_CONVERSION,
	B_ISO4_CONVERSION,
	B_ISO5_CONVERSION,
	B_ISO6_CONVERSION,
	B_ISO7_CONVERSION,
	B_ISO8_CONVERSION,
	B_ISO9_CONVERSION,
	B_ISO10_CONVERSION,
	B_MAC_ROMAN_CONVERSION,
	B_SJIS_CONVERSION,
	B_EUC_CONVERSION,
	B_JIS_CONVERSION,
	B_MS_WINDOWS_CONVERSION,
	B_UNICODE_CONVERSION,
	B_KOI8R_CONVERSION,
	B_MS_WINDOWS_1251_CONVERSION,
	B_MS_DOS_866_CONVERSION,
	B_MS_DOS_CONVERSION,
	B_EUC_KR_CONVERSION,
	B_ISO13_CONVERSION,
	B_ISO14_CONVERSION,
	B_ISO15_CONVERSION,
	B_BIG5_CONVERSION,
	B_GBK_CONVERSION,
	B_UTF16_CONVERSION,
	B_MS_WINDOWS_1250_CONVERSION
};

// The default substitute. Converting to UTF-8 it stands for U+FFFD, the replacement
// character; any other substitute is written as the byte it is.
#define B_SUBSTITUTE 0x1a

// Both convert as much of src as fits into dst. On entry *srcLen and *dstLen are the bytes
// there are and the room there is; on return, the bytes taken from src and written to dst.
// A character is never split: one that does not fit into dst, or that src ends in the middle
// of, is left in src for the next call. A byte or character that has no place in the other
// encoding becomes the substitute. *state carries an encoding's shift state from one call to
// the next (start with 0): JIS text goes on in the character set its last escape chose.
// B_ERROR for an encoding that is not known here, B_BAD_VALUE for missing arguments.
status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
	int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);
status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
	int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);

#endif // _UTF8_H
