/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Files, folders, entries and paths in a temporary folder.

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Path.h>
#include <PathFinder.h>

namespace {

// Runs the storage classes against the real file system and compares statuses, contents and
// normalized paths with fixed expectations. Tests on this fixture place their files with At()
// below the folder that SetUp() makes, write them with Write() and read them back with Contents(),
// so the helpers exercise BFile too. The tables for BPath and BPathFinder are plain strings run
// through parameterized suites and touch no files. UserFolderTest adds a redirected home folder,
// which it can set up only after the base SetUp() has filled fRoot.
class StorageTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp() replaces the six X in place, so this has to be a writable array and not a
		// pointer to the literal.
		char folder[] = "/tmp/kitui-storageXXXXXX";
		// A fatal failure here makes gtest skip the body of the test, which would otherwise work
		// on an empty fRoot.
		ASSERT_NE(nullptr, mkdtemp(folder));
		fRoot = folder;
	}

	void TearDown() override { std::system(("rm -rf " + fRoot).c_str()); }

	std::string At(const char* leaf) const { return fRoot + "/" + leaf; }

	// Reads the file in one call and reports trouble as a marker text instead of an assertion, so
	// the caller's EXPECT_EQ shows which step failed: "<unreadable>" for opening or sizing,
	// "<short>" when Read() gives another count than the size.
	std::string Contents(const std::string& path)
	{
		BFile file(path.c_str(), B_READ_ONLY);
		off_t size = -1;
		if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK)
			return "<unreadable>";
		std::string text(size, '\0');
		return file.Read(text.data(), size) == size ? text : "<short>";
	}

	// The caller's mode decides whether the text replaces, extends or creates the file. A failed
	// ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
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

	// The shorter text proves that the old contents are erased: if they were kept, "byelo world"
	// would be left.
	Write(path, "bye", create);
	EXPECT_EQ("bye", Contents(path));

	Write(path, "!", B_WRITE_ONLY | B_OPEN_AT_END);
	EXPECT_EQ("bye!", Contents(path));

	BFile again(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	EXPECT_EQ(B_FILE_EXISTS, again.InitCheck());
	BFile missing(At("missing").c_str(), B_READ_ONLY);
	EXPECT_EQ(B_ENTRY_NOT_FOUND, missing.InitCheck());
	// A file that failed to open must answer even a read of no bytes with an error, since 0 would
	// look like the end of a file.
	EXPECT_LT(missing.Read(nullptr, 0), 0);
	BFile folder(fRoot.c_str(), B_READ_ONLY);
	EXPECT_EQ(B_IS_A_DIRECTORY, folder.InitCheck());
}

TEST_F(StorageTest, PositionedReadsWritesAndSize)
{
	BFile file(At("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(B_OK, file.InitCheck());
	// Writing 6 bytes at offset 4 of an empty file leaves a gap before them and makes the size 4 +
	// 6 = 10.
	EXPECT_EQ(6, file.WriteAt(4, "abcdef", 6));
	off_t size = 0;
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(10, size);
	char buffer[4] = {};
	// With 'a' at offset 4, the bytes 5 to 7 are "bcd". The fourth byte of the buffer stays zero
	// and ends the string for the comparison below.
	EXPECT_EQ(3, file.ReadAt(5, buffer, 3));
	EXPECT_STREQ("bcd", buffer);
	EXPECT_EQ(8, file.Seek(8, SEEK_SET));
	// Only offsets 8 and 9 are left, so a request for 3 bytes gives 2 and is no error.
	EXPECT_EQ(2, file.Read(buffer, 3));
	EXPECT_EQ(B_OK, file.SetSize(2));
	ASSERT_EQ(B_OK, file.GetSize(&size));
	EXPECT_EQ(2, size);
}

TEST_F(StorageTest, DirectoryListsItsEntriesOnceEachAndRewinds)
{
	ASSERT_EQ(B_OK, create_directory(At("assets/icons").c_str(), 0755));
	// A folder that is already there counts as success here, unlike CreateDirectory() below, which
	// answers B_FILE_EXISTS. The first call also had to make the missing parent "assets".
	EXPECT_EQ(B_OK, create_directory(At("assets/icons").c_str(), 0755));
	for (const char* name : {"assets/128.png", "assets/3.png", "assets/readme"})
		Write(At(name), "x", B_WRITE_ONLY | B_CREATE_FILE);

	BDirectory assets(At("assets").c_str());
	ASSERT_EQ(B_OK, assets.InitCheck());
	EXPECT_EQ(4, assets.CountEntries());
	for (int round = 0; round < 2; round++) {
		// A multiset keeps duplicates, so an entry listed twice would fail the comparison, while
		// the order in which the file system lists them does not matter.
		std::multiset<std::string> names;
		BEntry entry;
		while (assets.GetNextEntry(&entry) == B_OK)
			names.insert(entry.Name());
		EXPECT_EQ((std::multiset<std::string>{"128.png", "3.png", "icons", "readme"}), names);
		// The listing has run to its end; without the rewind the second round would find no names.
		EXPECT_EQ(B_OK, assets.Rewind());
	}

	EXPECT_TRUE(assets.Contains("3.png"));
	EXPECT_TRUE(assets.Contains("icons", B_DIRECTORY_NODE));
	EXPECT_FALSE(assets.Contains("icons", B_FILE_NODE));
	EXPECT_FALSE(assets.Contains("nothing"));
	// The folder exists, but it is the parent of "assets" and not something inside it.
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
	// The entry still names a place in an existing folder, so it stays valid after its file is
	// gone. The orphan below differs in that its parent folder is missing too, and that already
	// fails InitCheck().
	EXPECT_EQ(B_OK, entry.InitCheck());

	BEntry orphan(At("no/such/file").c_str());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, orphan.InitCheck());
	EXPECT_FALSE(orphan.Exists());
}

// One input and its expected parts. A null leafArgument means that the input stands alone; a null
// parent means that GetParent() has to fail, as for the root.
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

// In the third case the doubled slash, the "." and the trailing slash drop out and ".." takes "b"
// with it, which leaves "/opt/a/c". The root is its own path with an empty leaf.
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
	// An absolute part is refused, and the refusal must leave the path as it was.
	EXPECT_EQ(B_BAD_VALUE, path.Append("/etc"));
	EXPECT_STREQ("/opt/quillfen/Downloads", path.Path());

	BPath unset;
	EXPECT_EQ(B_NO_INIT, unset.InitCheck());
	EXPECT_EQ(nullptr, unset.Path());
	// An empty string is a bad value, whereas a path that was never set reports B_NO_INIT.
	EXPECT_EQ(B_BAD_VALUE, BPath("").InitCheck());
}

// Where an installation's folders lie, for a program in a prefix's "bin" and for one
// anywhere else (a build folder), which has no installation.
struct FinderCase {
	const char* image;
	path_base_directory base;
	const char* subPath;
	status_t status;
	// Null where the status is an error, because the test returns before comparing it.
	const char* path;
};

class PathFinderTest : public ::testing::TestWithParam<FinderCase> {};

TEST_P(PathFinderTest, FindsTheInstallationsFolders)
{
	const FinderCase& c = GetParam();
	// The path starts out set, so the check for B_NO_INIT shows that a failed search clears it and
	// leaves no stale result.
	BPath path("/left/over");
	EXPECT_EQ(c.status, BPathFinder(c.image).FindPath(c.base, c.subPath, path));
	if (c.status != B_OK) {
		EXPECT_EQ(B_NO_INIT, path.InitCheck());
		return;
	}
	EXPECT_STREQ(c.path, path.Path());
}

// For "/usr/bin/quillfen" the folder "bin" makes "/usr" the prefix, and the data folder is "share"
// below it plus the sub path. A program in "src" or directly in the root has no prefix, yet its
// image path can still be found.
INSTANTIATE_TEST_SUITE_P(Layouts, PathFinderTest, ::testing::Values(
	FinderCase{"/usr/bin/quillfen", B_FIND_PATH_DATA_DIRECTORY, "quillfen", B_OK,
		"/usr/share/quillfen"},
	FinderCase{"/opt/q/bin/quillfen", B_FIND_PATH_INSTALLATION_LOCATION_DIRECTORY, nullptr,
		B_OK, "/opt/q"},
	FinderCase{"/opt/q/bin/quillfen", B_FIND_PATH_BIN_DIRECTORY, nullptr, B_OK, "/opt/q/bin"},
	FinderCase{"/opt/q/bin/quillfen", B_FIND_PATH_IMAGE_PATH, nullptr, B_OK,
		"/opt/q/bin/quillfen"},
	FinderCase{"/home/u/build/src/Quillfen", B_FIND_PATH_IMAGE_PATH, nullptr, B_OK,
		"/home/u/build/src/Quillfen"},
	FinderCase{"/home/u/build/src/Quillfen", B_FIND_PATH_DATA_DIRECTORY, "quillfen",
		B_ENTRY_NOT_FOUND, nullptr},
	FinderCase{"/quillfen", B_FIND_PATH_DATA_DIRECTORY, nullptr, B_ENTRY_NOT_FOUND, nullptr},
	FinderCase{"", B_FIND_PATH_IMAGE_PATH, nullptr, B_BAD_VALUE, nullptr}));

TEST_F(StorageTest, PathFinderFindsOnlyWhatExistsWhenAsked)
{
	create_directory(At("prefix/bin").c_str(), 0755);
	create_directory(At("prefix/share/quillfen").c_str(), 0755);
	// No program file is created: the finder works from the path's text, and only the folder it
	// looks for has to exist.
	BPathFinder finder(At("prefix/bin/quillfen").c_str());
	BPath path;
	ASSERT_EQ(B_OK, finder.FindPath(B_FIND_PATH_DATA_DIRECTORY, "quillfen",
		B_FIND_PATH_EXISTING_ONLY, path));
	EXPECT_EQ(At("prefix/share/quillfen"), path.Path());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, finder.FindPath(B_FIND_PATH_DATA_DIRECTORY, "other",
		B_FIND_PATH_EXISTING_ONLY, path));

	// The running program: a test binary in the build folder, with no installation.
	ASSERT_EQ(B_OK, BPathFinder().FindPath(B_FIND_PATH_IMAGE_PATH, path));
	EXPECT_TRUE(BEntry(path.Path()).Exists());
	// This is the name of the test executable, so renaming that build target means changing this
	// line.
	EXPECT_STREQ("kit_ui_tests", path.Leaf());
}

// The user's folders follow the desktop's settings in the home folder that $HOME names.
class UserFolderTest : public StorageTest {
protected:
	void SetUp() override
	{
		StorageTest::SetUp();
		for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
			const char* value = getenv(name);
			// An unset variable is stored as an empty value, which makes TearDown() call
			// unsetenv() for it.
			fSaved.emplace_back(name, value != nullptr ? value : "");
		}
		setenv("HOME", At("home").c_str(), 1);
		// HOME alone is not enough: a value from the real session would lead the lookup to
		// settings outside the temporary home.
		setenv("XDG_CONFIG_HOME", At("home/.config").c_str(), 1);
		create_directory(At("home/.config").c_str(), 0755);
	}

	void TearDown() override
	{
		for (const auto& [name, value] : fSaved) {
			if (value.empty())
				unsetenv(name.c_str());
			else
				setenv(name.c_str(), value.c_str(), 1);
		}
		StorageTest::TearDown();
	}

	std::vector<std::pair<std::string, std::string>> fSaved;
};

TEST_F(UserFolderTest, DownloadsFollowTheDesktopsSettingElseTheHomeFolder)
{
	BPath path;
	ASSERT_EQ(B_OK, find_directory(B_USER_DIRECTORY, &path));
	EXPECT_EQ(At("home"), path.Path());

	ASSERT_EQ(B_OK, find_directory(B_USER_DOWNLOADS_DIRECTORY, &path));
	EXPECT_EQ(At("home/Downloads"), path.Path());
	// Without the third argument the call only names the folder and does not create it.
	EXPECT_FALSE(BEntry(path.Path()).Exists());

	// The file holds $HOME literally, so the lookup has to expand it to the temporary home.
	Write(At("home/.config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n",
		B_WRITE_ONLY | B_CREATE_FILE);
	// Passing true asks for the folder to be created; nothing before this call made "Fetched".
	ASSERT_EQ(B_OK, find_directory(B_USER_DOWNLOADS_DIRECTORY, &path, true));
	EXPECT_EQ(At("home/Fetched"), path.Path());
	EXPECT_TRUE(BEntry(path.Path()).IsDirectory());

	EXPECT_EQ(B_BAD_VALUE, find_directory(B_USER_DIRECTORY, nullptr));
}

} // namespace
