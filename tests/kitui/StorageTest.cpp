/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Files, folders, entries and paths in a temporary folder.

#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

namespace {

class StorageTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/kitui-storageXXXXXX";
		ASSERT_NE(nullptr, mkdtemp(folder));
		fRoot = folder;
	}

	void TearDown() override { std::system(("rm -rf " + fRoot).c_str()); }

	std::string At(const char* leaf) const { return fRoot + "/" + leaf; }

	std::string Contents(const std::string& path)
	{
		BFile file(path.c_str(), B_READ_ONLY);
		off_t size = -1;
		if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK)
			return "<unreadable>";
		std::string text(size, '\0');
		return file.Read(text.data(), size) == size ? text : "<short>";
	}

	void Write(const std::string& path, const char* text, uint32 mode)
	{
		BFile file(path.c_str(), mode);
		ASSERT_EQ(B_OK, file.InitCheck());
		ASSERT_EQ((ssize_t)strlen(text), file.Write(text, strlen(text)));
	}

	std::string fRoot;
};

TEST_F(StorageTest, FileRoundTripWithOpenModes)
{
	std::string path = At("notes.txt");
	const uint32 create = B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE;
	Write(path, "hello world", create);
	EXPECT_EQ("hello world", Contents(path));

	Write(path, "bye", create);
	EXPECT_EQ("bye", Contents(path));

	Write(path, "!", B_WRITE_ONLY | B_OPEN_AT_END);
	EXPECT_EQ("bye!", Contents(path));

	BFile again(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	EXPECT_EQ(B_FILE_EXISTS, again.InitCheck());
	BFile missing(At("missing").c_str(), B_READ_ONLY);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, missing.InitCheck());
	EXPECT_LT(missing.Read(nullptr, 0), 0);
	BFile folder(fRoot.c_str(), B_READ_ONLY);
	EXPECT_EQ(B_IS_A_DIRECTORY, folder.InitCheck());
}

TEST_F(StorageTest, PositionedReadsWritesAndSize)
{
	BFile file(At("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	EXPECT_EQ(6, file.WriteAt(4, "abcdef", 6));
	off_t size = 0;
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(10, size);
	char buffer[4] = {};
	EXPECT_EQ(3, file.ReadAt(5, buffer, 3));
	EXPECT_STREQ("bcd", buffer);
	EXPECT_EQ(8, file.Seek(8, SEEK_SET));
	EXPECT_EQ(2, file.Read(buffer, 3));
	EXPECT_EQ(B_OK, file.SetSize(2));
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(2, size);
}

TEST_F(StorageTest, DirectoryListsItsEntriesOnceEachAndRewinds)
{
	ASSERT_EQ(B_OK, create_directory(At("assets/icons").c_str(), 0755));
	EXPECT_EQ(B_OK, create_directory(At("assets/icons").c_str(), 0755));
	for (const char* name : {"assets/128.png", "assets/3.png", "assets/readme"})
		Write(At(name), "x", B_WRITE_ONLY | B_CREATE_FILE);

	BDirectory assets(At("assets").c_str());
	ASSERT_EQ(B_OK, assets.InitCheck());
	EXPECT_EQ(4, assets.CountEntries());
	for (int round = 0; round < 2; round++) {
		std::multiset<std::string> names;
		BEntry entry;
		while (assets.GetNextEntry(&entry) == B_OK)
			names.insert(entry.Name());
		EXPECT_EQ((std::multiset<std::string>{"128.png", "3.png", "icons", "readme"}), names);
		EXPECT_EQ(B_OK, assets.Rewind());
	}

	EXPECT_TRUE(assets.Contains("3.png"));
	EXPECT_TRUE(assets.Contains("icons", B_DIRECTORY_NODE));
	EXPECT_FALSE(assets.Contains("icons", B_FILE_NODE));
	EXPECT_FALSE(assets.Contains("nothing"));
	EXPECT_FALSE(assets.Contains(fRoot.c_str()));

	BDirectory created;
	EXPECT_EQ(B_OK, assets.CreateDirectory("new", &created));
	EXPECT_EQ(B_OK, created.InitCheck());
	EXPECT_EQ(B_FILE_EXISTS, assets.CreateDirectory("new", nullptr));
	EXPECT_EQ(B_NOT_A_DIRECTORY, BDirectory(At("assets/readme").c_str()).InitCheck());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, BDirectory(At("none").c_str()).InitCheck());
}

TEST_F(StorageTest, EntryOfAFileAndOfAPlaceThatDoesNotExistYet)
{
	Write(At("file.bin"), "12345", B_WRITE_ONLY | B_CREATE_FILE);
	BEntry entry(At("file.bin").c_str());
	ASSERT_EQ(B_OK, entry.InitCheck());
	EXPECT_TRUE(entry.Exists());
	EXPECT_TRUE(entry.IsFile());
	EXPECT_FALSE(entry.IsDirectory());
	off_t size = 0;
	EXPECT_EQ(B_OK, entry.GetSize(&size));
	EXPECT_EQ(5, size);
	entry_ref ref;
	EXPECT_EQ(B_OK, entry.GetRef(&ref));
	EXPECT_EQ(At("file.bin"), ref.path);
	BEntry fromRef(&ref);
	EXPECT_EQ(entry, fromRef);

	BEntry parent;
	ASSERT_EQ(B_OK, entry.GetParent(&parent));
	BPath parentPath;
	ASSERT_EQ(B_OK, parent.GetPath(&parentPath));
	EXPECT_STREQ(fRoot.c_str(), parentPath.Path());
	EXPECT_TRUE(parent.IsDirectory());

	EXPECT_EQ(B_OK, entry.Remove());
	EXPECT_FALSE(entry.Exists());
	EXPECT_EQ(B_OK, entry.InitCheck());

	BEntry orphan(At("no/such/file").c_str());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, orphan.InitCheck());
	EXPECT_FALSE(orphan.Exists());
}

struct PathCase {
	const char* input;
	const char* leafArgument;
	const char* path;
	const char* leaf;
	const char* parent;
};

class PathTest : public ::testing::TestWithParam<PathCase> {
};

TEST_P(PathTest, NormalizesAndSplits)
{
	const PathCase& c = GetParam();
	BPath path(c.input, c.leafArgument);
	ASSERT_EQ(B_OK, path.InitCheck());
	EXPECT_STREQ(c.path, path.Path());
	EXPECT_STREQ(c.leaf, path.Leaf());
	BPath parent;
	if (c.parent == nullptr) {
		EXPECT_EQ(B_ENTRY_NOT_FOUND, path.GetParent(&parent));
		return;
	}
	ASSERT_EQ(B_OK, path.GetParent(&parent));
	EXPECT_STREQ(c.parent, parent.Path());
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest, ::testing::Values(
	PathCase{"/opt/quillfen/Quillfen", nullptr, "/opt/quillfen/Quillfen", "Quillfen",
		"/opt/quillfen"},
	PathCase{"/opt/quillfen/", "assets", "/opt/quillfen/assets", "assets", "/opt/quillfen"},
	PathCase{"/opt//a/./b/../c/", nullptr, "/opt/a/c", "c", "/opt/a"},
	PathCase{"/top", nullptr, "/top", "top", "/"},
	PathCase{"/", nullptr, "/", "", nullptr}));

TEST(PathAppendTest, AppendsRelativePartsOnly)
{
	BPath path("/opt/quillfen");
	EXPECT_EQ(B_OK, path.Append("Downloads"));
	EXPECT_STREQ("/opt/quillfen/Downloads", path.Path());
	EXPECT_EQ(B_BAD_VALUE, path.Append("/etc"));
	EXPECT_STREQ("/opt/quillfen/Downloads", path.Path());

	BPath unset;
	EXPECT_EQ(B_NO_INIT, unset.InitCheck());
	EXPECT_EQ(nullptr, unset.Path());
	EXPECT_EQ(B_BAD_VALUE, BPath("").InitCheck());
}

} // namespace
