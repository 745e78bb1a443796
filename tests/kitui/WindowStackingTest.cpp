/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Where windows come up under a real window manager, which decides the stacking and the focus
// from what the kit asks of it. The program starts its own X server and openbox first.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include <Application.h>
#include <Window.h>

#include "UiTestSupport.h"
#include "WindowManagerDisplay.h"

namespace {

// The window manager answers in well under a second; this is the limit for a loaded machine.
const int kManagerTimeoutMs = 20000;

std::string sUnavailable;

unsigned long
XWindow(BWindow* window)
{
	return (unsigned long)window->Widget()->winId();
}

// The position of the window in the stack from the bottom, or -1 when it is not managed.
int
StackPosition(const std::vector<unsigned long>& stacking, BWindow* window)
{
	auto found = std::find(stacking.begin(), stacking.end(), XWindow(window));
	return found == stacking.end() ? -1 : (int)(found - stacking.begin());
}

BWindow*
NewWindow(const char* title, BRect frame, uint32 flags = 0)
{
	return new BWindow(frame, title, B_TITLED_WINDOW, flags);
}

class WindowStackingTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		if (!sUnavailable.empty())
			GTEST_SKIP() << sUnavailable;
	}

	void TearDown() override
	{
		if (sUnavailable.empty())
			QuitAllWindows(nullptr);
	}
};

} // namespace


// A message window arriving while the user types in another window of the program comes up
// in front of it, and the typing stays where it was: the window manager is asked to raise
// the new window, not to focus it.
TEST_F(WindowStackingTest, AWindowAvoidingTheFocusComesUpInFrontWithoutTakingIt)
{
	BWindow* typing = NewWindow("typing", BRect(40, 40, 440, 340));
	typing->Show();
	typing->Activate();
	ASSERT_TRUE(RunUntil([&] {
		return typing->IsActive() && WindowManagerDisplay::ActiveWindow() == XWindow(typing);
	}, kManagerTimeoutMs));

	BWindow* arriving = NewWindow("arriving", BRect(120, 120, 520, 420), B_AVOID_FOCUS);
	arriving->Show();
	std::vector<unsigned long> stacking;
	EXPECT_TRUE(RunUntil([&] {
		stacking = WindowManagerDisplay::Stacking();
		int position = StackPosition(stacking, arriving);
		return position >= 0 && position > StackPosition(stacking, typing);
	}, kManagerTimeoutMs)) << "the arriving window stays below the typing one";

	EXPECT_EQ(WindowManagerDisplay::ActiveWindow(), XWindow(typing));
	EXPECT_TRUE(typing->IsActive());
	EXPECT_FALSE(arriving->IsActive());
}


int
main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	WindowManagerDisplay display;
	std::string reason = "the tests are only listed";
	if (GTEST_FLAG_GET(list_tests) || !display.Start(&reason))
		sUnavailable = reason;
	else
		EnsureApplication();
	int result = RUN_ALL_TESTS();
	delete be_app;
	return result;
}
