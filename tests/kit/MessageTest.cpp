/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <Entry.h>
#include <Message.h>

// Checks that a message's named fields hold several typed values, that a failed lookup leaves the
// caller's variable alone, and that copies act as separate messages. Each test builds its own
// messages and shares none with the others. Strings and raw data are read through pointers the
// message hands out, so each is compared before that message changes or goes.
TEST(MessageTest, SeveralValuesUnderOneNameReadBackByIndex)
{
	BMessage message('HLfl');
	const char* names[] = {"Uploads", "readme.txt", "\xC3\xA9t\xC3\xA9.jpg"};
	for (int32 i = 0; i < 3; i++) {
		ASSERT_EQ(message.AddString("name", names[i]), B_OK);
		ASSERT_EQ(message.AddInt32("size", i * 100), B_OK);
	}

	type_code type;
	int32 count;
	ASSERT_EQ(message.GetInfo("name", &type, &count), B_OK);
	EXPECT_EQ(type, (type_code)B_STRING_TYPE);
	EXPECT_EQ(count, 3);
	for (int32 i = 0; i < 3; i++) {
		const char* name = nullptr;
		int32 size = -1;
		ASSERT_EQ(message.FindString("name", i, &name), B_OK);
		EXPECT_STREQ(name, names[i]);
		ASSERT_EQ(message.FindInt32("size", i, &size), B_OK);
		EXPECT_EQ(size, i * 100);
	}
	// Index 3 is one past the last of the three values: the lookup must fail without writing to
	// the pointer.
	const char* beyond = "kept";
	EXPECT_NE(message.FindString("name", 3, &beyond), B_OK);
	EXPECT_STREQ(beyond, "kept");
}

TEST(MessageTest, MissingOrMistypedFieldLeavesTheCallersDefault)
{
	BMessage message;
	message.AddInt16("port", 5500);

	// The field was added as an int16, and a lookup does not widen it: 5500 would fit an int32,
	// yet 77 stays.
	int32 wide = 77;
	EXPECT_EQ(message.FindInt32("port", &wide), B_BAD_TYPE);
	EXPECT_EQ(wide, 77);
	uint16 absent = 9;
	EXPECT_EQ(message.FindUInt16("socket", &absent), B_NAME_NOT_FOUND);
	EXPECT_EQ(absent, 9);
	EXPECT_STREQ(message.GetString("nick", "???"), "???");
	EXPECT_EQ(message.GetInt16("port", 0), 5500);
	EXPECT_FALSE(message.HasInt32("port"));
	EXPECT_TRUE(message.HasInt16("port"));
	// The first value added fixes the type of a name, so an int32 cannot join the int16 already
	// there.
	EXPECT_EQ(message.AddInt32("port", 1), B_BAD_TYPE);
}

TEST(MessageTest, CopiesAreIndependentAndReplaceKeepsPosition)
{
	BMessage original('snch');
	original.AddString("text", "first");
	original.AddString("text", "second");
	original.AddPointer("window", &original);
	entry_ref ref("/tmp/upload.bin");
	original.AddRef("refs", &ref);

	BMessage copy(original);
	ASSERT_EQ(copy.ReplaceString("text", 1, "changed"), B_OK);
	EXPECT_STREQ(original.GetString("text"), "first");
	const char* second;
	ASSERT_EQ(original.FindString("text", 1, &second), B_OK);
	EXPECT_STREQ(second, "second");
	ASSERT_EQ(copy.FindString("text", 1, &second), B_OK);
	EXPECT_STREQ(second, "changed");

	entry_ref found;
	ASSERT_EQ(copy.FindRef("refs", &found), B_OK);
	EXPECT_EQ(found.path, "/tmp/upload.bin");
	// The copy holds the same address as the original, not one adjusted to point at the copy.
	EXPECT_EQ(copy.GetPointer("window"), &original);
	EXPECT_EQ(copy.what, (uint32)'snch');
	// Names are counted, not values: text, window and refs make 3, though text holds two strings.
	EXPECT_EQ(copy.CountNames(B_ANY_TYPE), 3);
	EXPECT_EQ(copy.CountNames(B_STRING_TYPE), 1);

	copy.MakeEmpty();
	EXPECT_TRUE(copy.IsEmpty());
	EXPECT_EQ(original.CountNames(B_ANY_TYPE), 3);
}

// Copies share their fields until one changes: every kind of change, made to the original or
// to a copy, leaves the others as they were.
TEST(MessageTest, ChangingOneOfSharedCopiesLeavesTheOthersAsTheyWere)
{
	struct Case {
		const char* change;
		std::function<void(BMessage&)> apply;
	};
	const std::vector<Case> cases = {
		{"add a value", [](BMessage& m) { m.AddString("text", "third"); }},
		{"add a field", [](BMessage& m) { m.AddInt32("new", 7); }},
		{"replace", [](BMessage& m) { m.ReplaceString("text", 0, "other"); }},
		{"remove a field", [](BMessage& m) { m.RemoveName("count"); }},
		{"make empty", [](BMessage& m) { m.MakeEmpty(); }},
		{"assign", [](BMessage& m) { m = BMessage('none'); }}};
	// The defaults differ from the expected values, so a missing field reads as a change; the null
	// check keeps strcmp from a string that was not found.
	auto unchanged = [](const BMessage& m) {
		int32 texts = 0;
		m.GetInfo("text", nullptr, &texts);
		const char* second = nullptr;
		m.FindString("text", 1, &second);
		return m.what == 'orig' && texts == 2 && strcmp(m.GetString("text", ""), "first") == 0
			&& second != nullptr && strcmp(second, "second") == 0
			&& m.GetInt32("count", 0) == 2 && m.CountNames(B_ANY_TYPE) == 2;
	};
	for (const Case& c : cases) {
		// Round 0 changes the original, 1 the constructed copy and 2 the assigned one; fresh
		// messages each round keep changes from adding up.
		for (int changed = 0; changed < 3; changed++) {
			SCOPED_TRACE(std::string(c.change) + " on message " + std::to_string(changed));
			BMessage original('orig');
			original.AddString("text", "first");
			original.AddString("text", "second");
			original.AddInt32("count", 2);
			BMessage copy(original);
			BMessage assigned;
			assigned = copy;
			BMessage* messages[] = {&original, &copy, &assigned};
			c.apply(*messages[changed]);
			// Without this, a change that did nothing would let the checks on the other two pass
			// for no reason.
			EXPECT_FALSE(unchanged(*messages[changed]));
			for (int other = 0; other < 3; other++) {
				if (other == changed)
					continue;
				EXPECT_TRUE(unchanged(*messages[other])) << "message " << other;
			}
		}
	}
}

TEST(MessageTest, RawDataKeepsEmbeddedZeroBytes)
{
	// The first byte is zero, so anything treating the data as a C string would see length 0
	// instead of 4.
	const uint8 bytes[] = {0x00, 0x01, 0x00, 0xFF};
	BMessage message;
	ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, bytes, sizeof(bytes)), B_OK);
	const void* data;
	ssize_t size;
	ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
	ASSERT_EQ(size, (ssize_t)sizeof(bytes));
	EXPECT_EQ(memcmp(data, bytes, sizeof(bytes)), 0);
}
