/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Where the program finds its pictures and where downloads go, in a build folder and once
// installed, in a temporary tree with a home folder of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <Directory.h>
#include <Entry.h>

#include "AppFolders.h"
#include "DownloadsFolder.h"

namespace {

class FoldersTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/quillfen-foldersXXXXXX";
		ASSERT_NE(nullptr, mkdtemp(folder));
		fRoot = folder;
		for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
			const char* value = getenv(name);
			fSaved.emplace_back(name, value != nullptr ? value : "");
		}
		setenv("HOME", At("home").c_str(), 1);
		setenv("XDG_CONFIG_HOME", At("home/.config").c_str(), 1);
		MakeFolder("home/.config");
	}

	void TearDown() override
	{
		for (const auto& [name, value] : fSaved) {
			if (value.empty())
				unsetenv(name.c_str());
			else
				setenv(name.c_str(), value.c_str(), 1);
		}
		std::system(("rm -rf " + fRoot).c_str());
	}

	std::string At(const std::string& leaf) const { return fRoot + "/" + leaf; }
	void MakeFolder(const std::string& leaf) { create_directory(At(leaf).c_str(), 0755); }
	void MakeFile(const std::string& leaf) { std::ofstream(At(leaf)) << "x"; }
	bool IsFolder(const std::string& leaf) const { return BEntry(At(leaf).c_str()).IsDirectory(); }

	std::string fRoot;
	std::vector<std::pair<std::string, std::string>> fSaved;
};

// The pictures beside the executable win over an installation's; "" when neither has them.
struct LayoutCase {
	const char* name;
	std::vector<const char*> folders;
	const char* executable;
	const char* data;
	const char* build;
};

class AppFoldersTest : public FoldersTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AppFoldersTest, FindsTheDataFolderOfEachLayout)
{
	const LayoutCase& c = GetParam();
	for (const char* folder : c.folders)
		MakeFolder(folder);
	AppFolders folders(At(c.executable).c_str());
	auto expected = [this](const char* leaf) { return leaf[0] == '\0' ? "" : At(leaf); };
	EXPECT_EQ(expected(c.data), folders.DataFolder());
	EXPECT_EQ(c.data[0] == '\0' ? "" : At(std::string(c.data) + "/assets"),
		folders.AssetsFolder());
	EXPECT_EQ(expected(c.build), folders.BuildFolder());
}

INSTANTIATE_TEST_SUITE_P(Layouts, AppFoldersTest, ::testing::Values(
	LayoutCase{"BuildFolder", {"build/src/assets"}, "build/src/Quillfen", "build/src",
		"build/src"},
	LayoutCase{"Installed", {"usr/bin", "usr/share/quillfen/assets"}, "usr/bin/quillfen",
		"usr/share/quillfen", ""},
	LayoutCase{"BesideWinsOverInstalled", {"usr/bin/assets", "usr/share/quillfen/assets"},
		"usr/bin/quillfen", "usr/bin", "usr/bin"},
	LayoutCase{"NoPicturesAnywhere", {"usr/bin"}, "usr/bin/quillfen", "", ""}),
	[](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(FoldersTest, ABuildFolderKeepsDownloadsBesideTheProgram)
{
	MakeFolder("build");
	DownloadsFolder downloads(At("build").c_str());
	EXPECT_EQ(At("build/Downloads"), downloads.Path());
	EXPECT_TRUE(IsFolder("build/Downloads"));
	EXPECT_EQ(B_OK, downloads.Prepare());
	EXPECT_FALSE(IsFolder("home/Downloads"));
}

// Installed, or with no folder to be had beside the program: "Quillfen" in the user's
// downloads folder, made at the first download and not before.
TEST_F(FoldersTest, OtherwiseDownloadsGoToTheUsersDownloadsFolder)
{
	MakeFolder("build");
	MakeFile("build/Downloads");
	struct {
		const char* build;
		const char* settings;
		const char* expected;
	} cases[] = {
		{"", nullptr, "home/Downloads/Quillfen"},
		{"build", nullptr, "home/Downloads/Quillfen"},
		{"", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", "home/Fetched/Quillfen"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.expected);
		std::system(("rm -rf " + At("home/Downloads")).c_str());
		if (c.settings != nullptr)
			std::ofstream(At("home/.config/user-dirs.dirs")) << c.settings;
		DownloadsFolder downloads(c.build[0] != '\0' ? At(c.build).c_str() : "");
		EXPECT_EQ(At(c.expected), downloads.Path());
		EXPECT_FALSE(IsFolder(c.expected));
		EXPECT_EQ(B_OK, downloads.Prepare());
		EXPECT_TRUE(IsFolder(c.expected));
	}
}

TEST_F(FoldersTest, AFolderThatCannotBeMadeIsAnError)
{
	MakeFolder("home/Downloads");
	MakeFile("home/Downloads/Quillfen");
	DownloadsFolder downloads("");
	EXPECT_EQ(At("home/Downloads/Quillfen"), downloads.Path());
	EXPECT_NE(B_OK, downloads.Prepare());
}

} // namespace
