/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The tab view: one page shown at a time, the views of every page found and attached, labels
// from the views' names or set.

#include <gtest/gtest.h>

#include <QWidget>

#include <LayoutBuilder.h>
#include <TabView.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

TEST(TabViewTest, OnePageAtATimeAndEveryPageInTheTree)
{
	BWindow* window = new BWindow(BRect(50, 50, 400, 300), "tabs", B_TITLED_WINDOW, 0);
	BTabView* tabs = new BTabView("tabs");
	BView* first = new BView("First page", 0);
	BView* second = new BView("second", 0);
	BTab* labelled = new BTab();
	labelled->SetLabel("Second page");
	tabs->AddTab(first);
	tabs->AddTab(second, labelled);
	BLayoutBuilder::Group<>(window, B_VERTICAL).Add(tabs);
	window->Show();
	ProcessEvents();

	ASSERT_EQ(tabs->CountTabs(), 2);
	EXPECT_STREQ(tabs->TabAt(0)->Label(), "First page");
	EXPECT_STREQ(tabs->TabAt(1)->Label(), "Second page");
	EXPECT_EQ(window->FindView("second"), second);
	EXPECT_EQ(second->Window(), window);
	EXPECT_EQ(tabs->Selection(), 0);
	EXPECT_TRUE(tabs->TabAt(0)->IsSelected());
	EXPECT_TRUE(RunUntil([&] {
		return first->Widget()->isVisible() && !second->Widget()->isVisible(); }));

	tabs->Select(1);
	EXPECT_EQ(tabs->Selection(), 1);
	EXPECT_TRUE(RunUntil([&] {
		return !first->Widget()->isVisible() && second->Widget()->isVisible(); }));
	tabs->Select(5);
	EXPECT_EQ(tabs->Selection(), 1);
	QuitAllWindows(window);
}


}	// namespace
