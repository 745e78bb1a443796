/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextEncoding.h"

namespace {

// Checks text conversion in both directions between UTF-8 and the bytes a server uses. Tables of
// cases go through two small helpers that turn the encoder's results into std::string, so that
// they compare by content. Decoding can change the encoder: under Automatic it notes which
// encoding the bytes were in, and a later encode writes in that one, so the order of calls on one
// object matters. The table tests build a fresh encoder for each case, while the test of that
// memory keeps a single one throughout.
const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kCafeUtf8 = "caf\xC3\xA9";
const std::string kCafeMacRoman = "caf\x8E";
const std::string kNihonUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC";
const std::string kNihonShiftJis = "\x93\xFA\x96\x7B";


// The encoder is not const because decoding under Automatic updates what it remembers; some tests
// call this for that effect and drop the result. The limit counts bytes of the input, not of the
// UTF-8 result: with a limit of 4, the four bytes of kCafeMacRoman come back as five.
std::string
Decode(TextEncoding& encoding, const std::string& bytes, size_t maxLength = SIZE_MAX)
{
	return encoding.Decode(bytes.data(), bytes.size(), maxLength).String();
}


// Taking the encoder as const lets a caller pass a temporary. The text goes in as a C string, so
// it ends at its first null byte.
std::string
Encode(const TextEncoding& encoding, const std::string& text, size_t maxLength = SIZE_MAX)
{
	return encoding.Encode(text.c_str(), maxLength).String();
}

}	// namespace


TEST(TextEncodingTest, DecodesInTheChosenEncoding)
{
	// Unreadable bytes become replacement characters: the surrogate ED A0 80 gives three, one per
	// byte, and a Shift JIS lead byte with nothing after it gives one. The samples with a null
	// byte need their explicit length of 4, or the std::string itself would already end at "ab".
	struct Case {
		TextEncoding::Choice choice;
		std::string bytes;
		std::string text;
	} cases[] = {
		{TextEncoding::kAutomatic, kCafeUtf8, kCafeUtf8},
		{TextEncoding::kAutomatic, kCafeMacRoman, kCafeUtf8},
		{TextEncoding::kAutomatic, "\xC3(", "\xE2\x88\x9A("},
		{TextEncoding::kUtf8, kCafeUtf8, kCafeUtf8},
		{TextEncoding::kUtf8, kCafeMacRoman, "caf" + kReplacement},
		{TextEncoding::kUtf8, "\xED\xA0\x80!", kReplacement + kReplacement + kReplacement + "!"},
		{TextEncoding::kMacRoman, kCafeUtf8, "caf\xE2\x88\x9A\xC2\xA9"},
		{TextEncoding::kShiftJis, kNihonShiftJis, kNihonUtf8},
		{TextEncoding::kShiftJis, kNihonShiftJis + "\x93", kNihonUtf8 + kReplacement},
		{TextEncoding::kShiftJis, "\xFDok", kReplacement + "ok"},
		{TextEncoding::kLatin1, "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
		{TextEncoding::kMacRoman, std::string("ab\0\x8E", 4), "ab"},
		{TextEncoding::kAutomatic, std::string("ab\0\x8E", 4), "ab"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(TextEncoding::Label(c.choice)) + ": " + c.bytes);
		TextEncoding encoding(c.choice);
		EXPECT_EQ(Decode(encoding, c.bytes), c.text);
	}
}


TEST(TextEncodingTest, ACutNeverSplitsACharacter)
{
	// In the first case each character takes two bytes, so a limit of 3 falls inside the second
	// one, which is dropped whole instead of becoming a replacement character.
	struct Case {
		TextEncoding::Choice choice;
		std::string bytes;
		size_t maxLength;
		std::string text;
	} cases[] = {
		{TextEncoding::kShiftJis, kNihonShiftJis, 3, "\xE6\x97\xA5"},
		{TextEncoding::kUtf8, "\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9"},
		{TextEncoding::kMacRoman, kCafeMacRoman, 2, "ca"},
		// Automatic judges the whole text: cutting a UTF-8 text does not make it Mac Roman.
		{TextEncoding::kAutomatic, "a\xC3\xA9", 2, "a"},
		{TextEncoding::kAutomatic, kCafeMacRoman, 4, kCafeUtf8},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.bytes);
		TextEncoding encoding(c.choice);
		EXPECT_EQ(Decode(encoding, c.bytes, c.maxLength), c.text);
	}

	// Long texts go through in pieces; a character across a piece's end stays whole.
	TextEncoding japanese(TextEncoding::kShiftJis);
	// The single leading byte puts every two-byte Shift JIS character at an odd offset, so a piece
	// of any even size ends in the middle of one.
	std::string bytes = "a";
	std::string text = "a";
	for (int i = 0; i < 5000; i++) {
		bytes += kNihonShiftJis;
		text += kNihonUtf8;
	}
	EXPECT_EQ(Decode(japanese, bytes), text);
	EXPECT_EQ(Encode(japanese, text), bytes);
}


TEST(TextEncodingTest, EncodesInTheChosenEncoding)
{
	struct Case {
		TextEncoding::Choice choice;
		std::string text;
		size_t maxLength;
		std::string bytes;
	} cases[] = {
		{TextEncoding::kAutomatic, kCafeUtf8, SIZE_MAX, kCafeUtf8},
		{TextEncoding::kUtf8, kCafeUtf8 + kNihonUtf8, SIZE_MAX, kCafeUtf8 + kNihonUtf8},
		{TextEncoding::kMacRoman, kCafeUtf8, SIZE_MAX, kCafeMacRoman},
		{TextEncoding::kMacRoman, kNihonUtf8 + "!", SIZE_MAX, "?" "?!"},
		{TextEncoding::kShiftJis, kNihonUtf8, SIZE_MAX, kNihonShiftJis},
		{TextEncoding::kLatin1, kCafeUtf8, SIZE_MAX, "caf\xE9"},
		{TextEncoding::kShiftJis, kNihonUtf8, 3, "\x93\xFA"},
		{TextEncoding::kUtf8, "\xC3\xA9\xC3\xA9", 3, "\xC3\xA9"},
		{TextEncoding::kMacRoman, kCafeUtf8, 3, "caf"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(TextEncoding::Label(c.choice)) + ": " + c.text);
		TextEncoding encoding(c.choice);
		EXPECT_EQ(Encode(encoding, c.text, c.maxLength), c.bytes);
	}
}


TEST(TextEncodingTest, AutomaticWritesWhatTheServerWasLastSeenToUse)
{
	TextEncoding encoding;
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeUtf8);
	Decode(encoding, kCafeMacRoman);
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeMacRoman);
	// Plain ASCII says nothing about the server's encoding.
	Decode(encoding, "hello");
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeMacRoman);
	Decode(encoding, kNihonUtf8);
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeUtf8);

	// A pinned choice writes its own encoding whatever arrives, and reads what follows in it.
	Decode(encoding, kCafeMacRoman);
	encoding.SetChoice(TextEncoding::kUtf8);
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeUtf8);
	EXPECT_EQ(Decode(encoding, kCafeMacRoman), "caf" + kReplacement);
	encoding.SetChoice(TextEncoding::kAutomatic);
	// The earlier Mac Roman text still counts after the pinned spell, so switching the choice back
	// does not reset Automatic to UTF-8.
	EXPECT_EQ(Encode(encoding, kCafeUtf8), kCafeMacRoman);
}


// Texts that are not UTF-8: Automatic tells Japanese users' Shift JIS from French users'
// Mac Roman, nicknames and short lines included.
TEST(TextEncodingTest, AutomaticTellsShiftJisFromMacRoman)
{
	const struct {
		TextEncoding::Choice sent;
		const char* text;
	} cases[] = {
		{TextEncoding::kShiftJis, "たろう"},
		{TextEncoding::kShiftJis, "山田太郎"},
		{TextEncoding::kShiftJis, "田中"},
		{TextEncoding::kShiftJis, "サクラ"},
		{TextEncoding::kShiftJis, "ゆき"},
		{TextEncoding::kShiftJis, "ｶﾀｶﾅ"},
		{TextEncoding::kShiftJis, "今晩は！"},
		{TextEncoding::kShiftJis, "こんにちは、みなさん"},
		{TextEncoding::kShiftJis, "東京の桜はきれいです。"},
		{TextEncoding::kShiftJis, "すみません、10分遅れます"},
		{TextEncoding::kShiftJis, "「ファイル」を見てください"},
		{TextEncoding::kMacRoman, "Hélène"},
		{TextEncoding::kMacRoman, "Zoé"},
		{TextEncoding::kMacRoman, "Noël"},
		{TextEncoding::kMacRoman, "Élodie"},
		{TextEncoding::kMacRoman, "Ève"},
		{TextEncoding::kMacRoman, "François"},
		{TextEncoding::kMacRoman, "Benoît"},
		{TextEncoding::kMacRoman, "Jérôme"},
		{TextEncoding::kMacRoman, "Anaïs"},
		{TextEncoding::kMacRoman, "Ça va?"},
		{TextEncoding::kMacRoman, "Où?"},
		{TextEncoding::kMacRoman, "Déjà vu"},
		{TextEncoding::kMacRoman, "À bientôt"},
		{TextEncoding::kMacRoman, "crème brûlée"},
		{TextEncoding::kMacRoman, "« Bonjour »"},
		{TextEncoding::kMacRoman, "l’été – enfin"},
		{TextEncoding::kMacRoman, "Fermeture à minuit – bonne nuit"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		std::string bytes = Encode(TextEncoding(c.sent), c.text);
		// A sample of plain ASCII would have the same bytes in both encodings and prove nothing
		// about the detection.
		ASSERT_NE(bytes, c.text) << "the sample is not UTF-8 on the wire";
		TextEncoding automatic;
		EXPECT_EQ(Decode(automatic, bytes), c.text);
		// The answer goes back in the encoding the server was seen to use.
		EXPECT_EQ(Encode(automatic, c.text), bytes);
	}
}
