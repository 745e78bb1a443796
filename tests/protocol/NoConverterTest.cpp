/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Texts when no character converter can be opened (this program's iconv_open() opens none):
// read byte by byte as Latin-1, written with '?' for every character past ASCII, and never a
// byte of a buffer that no converter filled.

#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "TextEncoding.h"


extern "C" iconv_t
iconv_open(const char*, const char*)
{
	return (iconv_t)-1;
}


namespace {

struct NoConverterCase {
	const char* name;
	TextEncoding::Choice choice;
	std::string server;
	std::string shown;
};


TEST(NoConverterTest, TextsAreReadAsLatin1)
{
	const NoConverterCase cases[] = {
		{"Mac Roman", TextEncoding::kMacRoman, "caf\x8E!", "caf\xC2\x8E!"},
		{"Shift JIS", TextEncoding::kShiftJis, "\x82\xA0 a", "\xC2\x82\xC2\xA0 a"},
		{"Automatic, not UTF-8", TextEncoding::kAutomatic, "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
		{"long", TextEncoding::kMacRoman, std::string(10000, '\xA5'),
			[] { std::string s; for (int i = 0; i < 10000; i++) s += "\xC2\xA5"; return s; }()},
	};
	for (const NoConverterCase& test : cases) {
		TextEncoding encoding(test.choice);
		BString shown = encoding.Decode(test.server.data(), test.server.size());
		EXPECT_EQ(std::string(shown.String(), shown.Length()), test.shown) << test.name;
	}
}


TEST(NoConverterTest, TextsAreWrittenWithAQuestionMarkForEachCharacterPastAscii)
{
	const NoConverterCase cases[] = {
		{"Mac Roman", TextEncoding::kMacRoman, "caf?, na?ve", "café, naïve"},
		{"Shift JIS", TextEncoding::kShiftJis, "?? ok", "日本 ok"},
		{"long", TextEncoding::kLatin1, std::string(10000, 'x') + "?",
			std::string(10000, 'x') + "€"},
	};
	for (const NoConverterCase& test : cases) {
		TextEncoding encoding(test.choice);
		BString sent = encoding.Encode(test.shown.c_str());
		EXPECT_EQ(std::string(sent.String(), sent.Length()), test.server) << test.name;
	}
	TextEncoding encoding(TextEncoding::kMacRoman);
	EXPECT_STREQ(encoding.Encode("café", 3).String(), "caf");
}

}	// namespace
