/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_INFO_TEXT_H
#define USER_INFO_TEXT_H

#include <cstddef>

#include <String.h>
#include <SupportDefs.h>

#include "TextEncoding.h"

// The text of a user info reply (303) as the window shows it. Servers end its lines with CR;
// each CR, LF or CR LF becomes one line break. One server's address part can be garbage bytes:
// read in automatic mode the text is taken as UTF-8 whatever it holds, so that such bytes, and
// control characters, show as U+FFFD instead of turning the whole text into Mac Roman.
class UserInfoText {
public:
	static BString Decode(const void* data, size_t length, TextEncoding::Choice choice);
};

#endif // USER_INFO_TEXT_H
