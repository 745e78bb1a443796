/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The titles of the windows a server's name is written into: a folder, a file's info and a
// user's info. Bidirectional controls in the name show as U+FFFD inside an isolate, so the
// title cannot read mirrored, and a name with nothing visible shows a substitute.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <Application.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include "FileInfoWindow.h"
#include "FileListWindow.h"
#include "ServerName.h"
#include "TargetLooper.h"
#include "UserInfoWindow.h"
#include "WindowTest.h"

namespace {

// "invoice" RIGHT-TO-LEFT OVERRIDE "txt.exe": read as "invoiceexe.txt" where it is not
// defused.
const char* kMirrored = "invoice\xE2\x80\xAEtxt.exe";
const char* kReplacement = "\xEF\xBF\xBD";
const char* kOverride = "\xE2\x80\xAE";

struct TitleCase {
	const char* what;
	std::function<BWindow*(const char* name)> open;
};

class WindowTitleNamesTest : public ::testing::TestWithParam<TitleCase> {
};

TEST_P(WindowTitleNamesTest, ANameCannotMirrorOrVanishInTheTitle)
{
	for (const char* name : {kMirrored, "\xC2\xA0\xE2\x80\x8B"}) {
		BWindow* window = GetParam().open(name);
		window->Show();
		BMessenger messenger(window);
		Settle(window);
		std::string title = window->Title();
		EXPECT_EQ(title.find(kOverride), std::string::npos) << title;
		if (name == kMirrored)
			EXPECT_NE(title.find(kReplacement), std::string::npos) << title;
		else
			EXPECT_NE(title.find(ServerName::kBlankSubstitute), std::string::npos) << title;
		CloseWindow(messenger, window);
	}
}

BWindow*
OpenFolder(const char* name)
{
	static TargetLooper target;
	return new FileListWindow(BRect(200, 150, 560, 500), &target,
		FolderPath({"Uploads", name}), "");
}

BWindow*
OpenFileInfo(const char* name)
{
	BMessage info;
	info.AddString("name", name);
	info.AddString("type", "TEXT");
	info.AddString("creator", "ttxt");
	return new FileInfoWindow(info, 0, false, false, BMessenger());
}

BWindow*
OpenUserInfo(const char* name)
{
	return new UserInfoWindow(BRect(100, 100, 400, 300), name, "Name: x");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTitleNamesTest,
	::testing::Values(TitleCase{"folder", OpenFolder}, TitleCase{"file_info", OpenFileInfo},
		TitleCase{"user_info", OpenUserInfo}),
	[](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.what; });

}	// namespace
