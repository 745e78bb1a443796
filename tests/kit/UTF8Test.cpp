/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <string>

#include <UTF8.h>

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";


struct Result {
	status_t status;
	int32 taken;
	std::string written;
};


Result
ToUtf8(uint32 encoding, const std::string& source, int32 room = 256, int32* state = nullptr,
	char substitute = B_SUBSTITUTE)
{
	std::string buffer(room, '\0');
	int32 sourceLength = (int32)source.size();
	int32 written = room;
	int32 ownState = 0;
	status_t status = convert_to_utf8(encoding, source.data(), &sourceLength, buffer.data(),
		&written, state != nullptr ? state : &ownState, substitute);
	return {status, sourceLength, buffer.substr(0, status == B_OK ? written : 0)};
}


Result
FromUtf8(uint32 encoding, const std::string& source, int32 room = 256,
	char substitute = B_SUBSTITUTE)
{
	std::string buffer(room, '\0');
	int32 sourceLength = (int32)source.size();
	int32 written = room;
	int32 state = 0;
	status_t status = convert_from_utf8(encoding, source.data(), &sourceLength, buffer.data(),
		&written, &state, substitute);
	return {status, sourceLength, buffer.substr(0, status == B_OK ? written : 0)};
}

}	// namespace


TEST(UTF8Test, EncodingsRoundTrip)
{
	struct Case {
		uint32 encoding;
		std::string native;
		std::string utf8;
	} cases[] = {
		{B_MAC_ROMAN_CONVERSION, "caf\x8E", "caf\xC3\xA9"},
		{B_MAC_ROMAN_CONVERSION, "\xAA\xA5\xC9\xD2\xD3\xDB",
			"\xE2\x84\xA2\xE2\x80\xA2\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x9D\xE2\x82\xAC"},
		{B_SJIS_CONVERSION, "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
		{B_SJIS_CONVERSION, "a\\b~\xB1", "a\\b~\xEF\xBD\xB1"},
		{B_ISO1_CONVERSION, "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
		{B_MS_WINDOWS_CONVERSION, "\x80", "\xE2\x82\xAC"},
		{B_JIS_CONVERSION, "\x1B$BF|K\\\x1B(B", "\xE6\x97\xA5\xE6\x9C\xAC"},
		{B_UNICODE_CONVERSION, std::string("\x00" "A\x00\xE9", 4), "A\xC3\xA9"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.utf8);
		Result decoded = ToUtf8(c.encoding, c.native);
		EXPECT_EQ(decoded.status, B_OK);
		EXPECT_EQ(decoded.taken, (int32)c.native.size());
		EXPECT_EQ(decoded.written, c.utf8);
		Result encoded = FromUtf8(c.encoding, c.utf8);
		EXPECT_EQ(encoded.status, B_OK);
		EXPECT_EQ(encoded.taken, (int32)c.utf8.size());
		EXPECT_EQ(encoded.written, c.native);
	}
}


TEST(UTF8Test, BytesWithoutACharacterBecomeTheSubstitute)
{
	// Shift JIS: a lead byte before a byte that cannot follow it, bytes no character starts
	// with. Every byte after them is still read.
	EXPECT_EQ(ToUtf8(B_SJIS_CONVERSION, "a\x81 b").written, "a" + kReplacement + " b");
	EXPECT_EQ(ToUtf8(B_SJIS_CONVERSION, "\xFD\xA0\x93\xFA").written,
		kReplacement + kReplacement + "\xE6\x97\xA5");
	EXPECT_EQ(ToUtf8(B_SJIS_CONVERSION, "x\xFDy", 256, nullptr, '?').written, "x?y");

	// Towards an encoding: characters it has no place for, and broken UTF-8.
	Result roman = FromUtf8(B_MAC_ROMAN_CONVERSION, "\xE6\x97\xA5 caf\xC3\xA9", 256, '?');
	EXPECT_EQ(roman.written, "? caf\x8E");
	EXPECT_EQ(roman.taken, 9);
	EXPECT_EQ(FromUtf8(B_ISO1_CONVERSION, "a\xC3(b\xFF").written, "a\x1A(b\x1A");
}


TEST(UTF8Test, ACharacterIsNeverSplit)
{
	// Room for one and a half characters: the whole first one is written, the second stays.
	Result decoded = ToUtf8(B_SJIS_CONVERSION, "\x93\xFA\x96\x7B", 5);
	EXPECT_EQ(decoded.taken, 2);
	EXPECT_EQ(decoded.written, "\xE6\x97\xA5");
	Result encoded = FromUtf8(B_SJIS_CONVERSION, "\xE6\x97\xA5\xE6\x9C\xAC", 3);
	EXPECT_EQ(encoded.taken, 3);
	EXPECT_EQ(encoded.written, "\x93\xFA");
	Result roman = FromUtf8(B_MAC_ROMAN_CONVERSION, "ab\xC3\xA9", 2);
	EXPECT_EQ(roman.taken, 2);
	EXPECT_EQ(roman.written, "ab");

	// No room for the replacement character: the bad byte waits too.
	Result bad = ToUtf8(B_SJIS_CONVERSION, "a\xFD", 3);
	EXPECT_EQ(bad.taken, 1);
	EXPECT_EQ(bad.written, "a");

	// JIS output keeps room to return to ASCII, so every piece ends in its initial state.
	Result jis = FromUtf8(B_JIS_CONVERSION, "\xE6\x97\xA5\xE6\x9C\xAC", 9);
	EXPECT_EQ(jis.taken, 3);
	EXPECT_EQ(jis.written, "\x1B$BF|\x1B(B");
}


TEST(UTF8Test, StateCarriesOverBetweenCalls)
{
	// A text cut inside a character: the cut character is left for the next call.
	Result first = ToUtf8(B_SJIS_CONVERSION, "\x93\xFA\x96");
	EXPECT_EQ(first.taken, 2);
	EXPECT_EQ(first.written, "\xE6\x97\xA5");
	EXPECT_EQ(ToUtf8(B_SJIS_CONVERSION, "\x96\x7B").written, "\xE6\x9C\xAC");
	Result cutUtf8 = FromUtf8(B_MAC_ROMAN_CONVERSION, "e\xC3");
	EXPECT_EQ(cutUtf8.taken, 1);
	EXPECT_EQ(cutUtf8.written, "e");

	// JIS: the second piece has no escape of its own and goes on in the first one's kanji.
	int32 state = 0;
	Result kanji = ToUtf8(B_JIS_CONVERSION, "\x1B$BF|", 256, &state);
	EXPECT_EQ(kanji.written, "\xE6\x97\xA5");
	EXPECT_NE(state, 0);
	EXPECT_EQ(ToUtf8(B_JIS_CONVERSION, "K\\", 256, &state).written, "\xE6\x9C\xAC");
	EXPECT_EQ(ToUtf8(B_JIS_CONVERSION, "\x1B(BK\\", 256, &state).written, "K\\");
	EXPECT_EQ(state, 0);
	EXPECT_EQ(ToUtf8(B_JIS_CONVERSION, "K\\", 256, &state).written, "K\\");
}


TEST(UTF8Test, UnknownEncodingsAndMissingArgumentsAreRefused)
{
	EXPECT_EQ(ToUtf8(B_MS_WINDOWS_1250_CONVERSION + 1, "a").status, B_ERROR);
	EXPECT_EQ(FromUtf8(1000, "a").status, B_ERROR);

	char buffer[4];
	int32 sourceLength = 1;
	int32 room = sizeof(buffer);
	int32 state = 0;
	EXPECT_EQ(convert_to_utf8(B_ISO1_CONVERSION, nullptr, &sourceLength, buffer, &room,
		&state), B_BAD_VALUE);
	EXPECT_EQ(convert_from_utf8(B_ISO1_CONVERSION, "a", nullptr, buffer, &room, &state),
		B_BAD_VALUE);
	sourceLength = -1;
	EXPECT_EQ(convert_to_utf8(B_ISO1_CONVERSION, "a", &sourceLength, buffer, &room, &state),
		B_BAD_VALUE);
}
