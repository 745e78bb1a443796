/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// New windows go to free space of the screen: beside or below the open windows, over none of
// them; where there is no room, where they were asked to go.

#include <gtest/gtest.h>

#include <Application.h>
#include <Screen.h>
#include <Window.h>

#include "UiTestSupport.h"
#include "WindowPlacement.h"

namespace {

BWindow*
OpenAt(BRect frame)
{
	BWindow* window = new BWindow(frame, "placed", B_TITLED_WINDOW, 0);
	window->Show();
	RunUntil([&] { return !window->IsHidden(); });
	ProcessEvents();
	return window;
}

TEST(WindowPlacementTest, NewWindowsGoWhereNoWindowIs)
{
	BRect screen = BScreen().Frame();
	ASSERT_TRUE(screen.IsValid());
	BWindow* main = OpenAt(BRect(20, 40, 220, 90));
	BWindow* chat = OpenAt(BRect(20, 130, 220, 250));
	BWindow* minimized = OpenAt(BRect(250, 40, 330, 250));
	minimized->Minimize(true);
	ProcessEvents();

	// Asked to open over the chat window, it goes beside or below the others.
	BRect wanted(20, 130, 120, 190);
	BRect placed = WindowPlacement::InFreeSpace(wanted, main);
	EXPECT_FLOAT_EQ(wanted.Width(), placed.Width());
	EXPECT_FLOAT_EQ(wanted.Height(), placed.Height());
	EXPECT_TRUE(screen.Contains(placed));
	for (BWindow* window : {main, chat, minimized}) {
		SCOPED_TRACE(window->Frame().left);
		EXPECT_FALSE(window->DecoratorFrame().Intersects(placed));
	}

	// Larger than the screen: it stays where it was asked to go.
	BRect huge(0, 0, screen.Width() * 2, screen.Height() * 2);
	EXPECT_EQ(huge, WindowPlacement::InFreeSpace(huge, main));
	QuitAllWindows(nullptr);
}

} // namespace
