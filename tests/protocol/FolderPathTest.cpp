/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Folder paths as lists of names: what lies inside what, and the trip through a message.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <Message.h>

#include "FolderPath.h"


namespace {

TEST(FolderPathTest, AFolderContainsItselfAndWhatIsBelowItByWholeNames)
{
	const struct {
		FolderPath outer;
		FolderPath inner;
		bool contains;
	} cases[] = {
		{FolderPath(), FolderPath({"a"}), true},
		{FolderPath({"a"}), FolderPath({"a"}), true},
		{FolderPath({"a"}), FolderPath({"a", "b"}), true},
		{FolderPath({"a"}), FolderPath({"ab"}), false},
		{FolderPath({"a/b"}), FolderPath({"a", "b"}), false},
		{FolderPath({"a", "b"}), FolderPath({"a/b"}), false},
		{FolderPath({"a", "b"}), FolderPath({"a"}), false},
	};
	for (size_t i = 0; i < std::size(cases); i++)
		EXPECT_EQ(cases[i].outer.Contains(cases[i].inner), cases[i].contains) << i;
	EXPECT_EQ(FolderPath({"a/b", "c"}).Parent(), FolderPath({"a/b"}));
	EXPECT_EQ(FolderPath().Parent(), FolderPath());
	EXPECT_EQ(FolderPath({"a/b"}).Leaf(), "a/b");
}


// Every byte of every name comes back, an empty name and a zero byte too; another field's
// path and the absent root stay apart.
TEST(FolderPathTest, AMessageCarriesThePathAsItWas)
{
	FolderPath path({"a/b", "", std::string("c\0d", 3), "\xFF"});
	BMessage message;
	path.AddTo(&message, "path");
	FolderPath({"x"}).AddTo(&message, "destination");
	EXPECT_EQ(FolderPath::From(message, "path"), path);
	EXPECT_EQ(FolderPath::From(message, "destination"), FolderPath({"x"}));
	EXPECT_EQ(FolderPath::From(message, "other"), FolderPath());
	EXPECT_EQ(FolderPath::From(message, "path").NameAt(2).size(), 3u);
}

} // namespace
