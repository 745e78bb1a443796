/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The tracker as the user meets it: set the tracker in the options, press Tracker, wait for
// the listing and double-click a server; the main window connects to it.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <OS.h>
#include <StringView.h>
#include <Window.h>

#include "HotlineServer.h"
#include "MainWindow.h"
#include "OptionsWindow.h"
#include "TrackerServer.h"
#include "TrackerWindow.h"
#include "UiTestSupport.h"

namespace {

const char*
StatusOf(BWindow* window)
{
	return static_cast<BStringView*>(window->FindView("status"))->Text();
}


class TrackerFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		fHotline.SetServerName("Loopback");
		ASSERT_TRUE(fHotline.Start());

		TrackerServer::Listing self;
		self.address = 0x7F000001;
		self.port = fHotline.Port();
		self.users = 1;
		self.name = "Loopback";
		self.description = "The server on this machine";
		TrackerServer::Listing elsewhere;
		elsewhere.address = 0xC0000207;
		elsewhere.name = "Elsewhere";
		fTracker.SetListings({elsewhere, self});
		ASSERT_TRUE(fTracker.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Chat") != nullptr; }));
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fTracker.Stop();
		fHotline.Stop();
	}

	HotlineServer fHotline;
	TrackerServer fTracker;
	MainWindow* fWindow = nullptr;
};

}	// namespace


TEST_F(TrackerFlow, DoubleClickOnAListedServerConnectsTheMainWindow)
{
	std::string address = "127.0.0.1:" + std::to_string(fTracker.Port());
	BMessage options(kMsgOptionsSave);
	options.AddString("tracker", address.c_str());
	fWindow->PostMessage(&options);

	Click(static_cast<BButton*>(fWindow->FindView("tracker")));
	BWindow* tracker = nullptr;
	ASSERT_TRUE(RunUntil([&] {
		return (tracker = WindowTitled("Tracker — " + address)) != nullptr;
	}));
	ASSERT_TRUE(RunUntil([&] { return strcmp(StatusOf(tracker), "2 servers") == 0; }))
		<< StatusOf(tracker);
	// It opens below the main window, whose toolbar stays in sight.
	EXPECT_FALSE(tracker->DecoratorFrame().Intersects(fWindow->DecoratorFrame()));

	BListView* list = static_cast<BListView*>(tracker->FindView("serverlist"));
	BRect row = list->ItemFrame(1);
	DoubleClickAt(list, BPoint(row.left + 20, (row.top + row.bottom) / 2));

	EXPECT_TRUE(RunUntil([&] {
		return strcmp(StatusOf(fWindow), "Connected to Loopback") == 0
			&& fHotline.WaitUserCount(1, 0);
	})) << StatusOf(fWindow);
	EXPECT_STREQ(fWindow->Title(), "Quillfen — Loopback");
	// The tracker window stays open with its list.
	EXPECT_EQ(list->CountItems(), 2);
}
