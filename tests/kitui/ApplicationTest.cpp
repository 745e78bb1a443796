/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The application's life: Run() delivers ReadyToRun() first, then the queued messages, and
// returns once a window's quit request has gone through QuitRequested() and Quit().

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QWidget>

#include <Application.h>
#include <FilePanel.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

namespace {

std::string sEvents;

// Closes as the program's main window does: it asks the application to quit.
class LastWindow : public BWindow {
public:
	LastWindow()
		:
		BWindow(BRect(10, 10, 110, 60), "last", B_TITLED_WINDOW, 0)
	{
	}

	~LastWindow() override { sEvents += "window gone;"; }

	bool QuitRequested() override
	{
		sEvents += "window asked;";
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

// Tells when its menu deleted it.
class WatchedItem : public BMenuItem {
public:
	explicit WatchedItem(bool* deleted)
		:
		BMenuItem("watched", nullptr),
		fDeleted(deleted)
	{
	}

	~WatchedItem() override { *fDeleted = true; }

private:
	bool* fDeleted;
};

class TestApplication : public BApplication {
public:
	TestApplication() : BApplication("application/x-vnd.Quillfen-app-test") {}

	void ReadyToRun() override
	{
		sEvents += "ready;";
		BWindow* window = new LastWindow();
		window->Show();
		window->PostMessage(B_QUIT_REQUESTED);
	}

	void AboutRequested() override { sEvents += "about;"; }

	bool QuitRequested() override
	{
		sEvents += "app asked;";
		return BApplication::QuitRequested();
	}
};

TEST(ApplicationLifeTest, RunDeliversReadyToRunFirstAndEndsOnQuit)
{
	TestApplication* application = new TestApplication();
	EXPECT_EQ(B_OK, application->InitCheck());
	application->PostMessage(B_ABOUT_REQUESTED);
	EXPECT_EQ("", sEvents);

	application->Run();
	// The window and the application are separate loopers: only the order within each holds.
	EXPECT_EQ(0u, sEvents.find("ready;"));
	EXPECT_NE(std::string::npos, sEvents.find("about;"));
	EXPECT_NE(std::string::npos, sEvents.find("window asked;window gone;"));
	EXPECT_EQ(sEvents.size(), sEvents.find("app asked;") + strlen("app asked;"));
	EXPECT_EQ(0, application->CountWindows());
	delete application;
	EXPECT_EQ(nullptr, be_app);
}

TEST(ApplicationLifeTest, SignatureMustBeAnApplicationType)
{
	status_t error = B_OK;
	BApplication application("text/plain", &error);
	EXPECT_EQ(B_BAD_VALUE, error);
	EXPECT_EQ(B_BAD_VALUE, application.InitCheck());
}

// The program keeps nothing between runs: a file panel that came and went leaves no settings
// of Qt's in the user's configuration folder.
TEST(ApplicationLifeTest, FilePanelLeavesNoSettingsBehind)
{
	char folder[] = "/tmp/kit-app-configXXXXXX";
	ASSERT_NE(nullptr, mkdtemp(folder));
	setenv("XDG_CONFIG_HOME", folder, 1);
	{
		BApplication application("application/x-vnd.Quillfen-app-test");
		entry_ref start("/tmp");
		BFilePanel* panel = new BFilePanel(B_OPEN_PANEL, nullptr, &start);
		panel->Show();
		panel->Hide();
		delete panel;
	}
	std::error_code error;
	EXPECT_TRUE(std::filesystem::is_empty(folder, error)) << folder;
	std::filesystem::remove_all(folder, error);
}

// A context menu deletes itself when it closes; one still open when the program ends goes
// with the application.
TEST(ApplicationLifeTest, AMenuStillOpenEndsWithTheApplication)
{
	bool deleted = false;
	{
		BApplication application("application/x-vnd.Quillfen-app-test");
		BPopUpMenu* menu = new BPopUpMenu("context", false, false);
		menu->AddItem(new WatchedItem(&deleted));
		menu->Go(BPoint(20, 20), true, false, true);
		ASSERT_TRUE(menu->Widget()->isVisible());
	}
	EXPECT_TRUE(deleted);
}

} // namespace
