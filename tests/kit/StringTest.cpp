/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <String.h>

// Checks how BString builds, edits, formats and streams text, by comparing the resulting bytes or
// length.
TEST(StringTest, BoundedConstructionStopsAtLengthOrTerminator)
{
	const char bytes[] = {'a', 'b', 'c', '\0', 'd'};
	EXPECT_STREQ(BString(bytes, 2).String(), "ab");
	// The limit of 5 reaches past the 'd', but the zero at index 3 ends the text first.
	EXPECT_STREQ(BString(bytes, 5).String(), "abc");
	EXPECT_STREQ(BString(nullptr).String(), "");
	// Length counts bytes: one for the n and two for the accented letter.
	EXPECT_EQ(BString("n\xC3\xA9").Length(), 3);
}

TEST(StringTest, EditingOperations)
{
	BString text("a\rb\rc");
	text.ReplaceAll("\r", "\n");
	EXPECT_STREQ(text.String(), "a\nb\nc");

	BString formatted;
	formatted.SetToFormat("Connected to %s:%u", "localhost", 5500u);
	EXPECT_STREQ(formatted.String(), "Connected to localhost:5500");

	BString built;
	built << "port " << (int32)-1 << ' ' << (uint32)5501;
	EXPECT_STREQ(built.String(), "port -1 5501");
	EXPECT_STREQ(BString("  x y \n").Trim().String(), "x y");
	EXPECT_STREQ(BString("abc").Truncate(1).String(), "a");
}
