/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <Button.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>

#include "AboutWindow.h"
#include "CreditsView.h"
#include "WindowTest.h"

namespace {

const rgb_color kRule = {180, 180, 180, 255};

// The folder holding logo.png, as the program's own folder does.
const char* const kWithLogo = QF_TEST_APP_ROOT;
const char* const kWithoutLogo = "/nonexistent";

// The threads of this program apart from Qt's worker pool, which comes and goes by itself.
int32
CountThreads()
{
	int32 count = 0;
	for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
		std::string name;
		std::getline(std::ifstream(task.path() / "comm"), name);
		if (name != "Thread (pooled)")
			count++;
	}
	return count;
}

bool
IsDark(rgb_color color)
{
	return color.red < 100 && color.green < 100 && color.blue < 100;
}

// The first row of the image with a dark pixel, or -1.
int32
FirstDarkRow(const Image& image)
{
	PixelBox box = FindPixels(image, IsDark);
	return box.found ? box.top : -1;
}

bool
SameImage(const Image& a, const Image& b)
{
	if (a.Width() != b.Width() || a.Height() != b.Height())
		return false;
	for (int32 y = 0; y < a.Height(); y++) {
		for (int32 x = 0; x < a.Width(); x++) {
			if (!SameColor(a.Pixel(x, y), b.Pixel(x, y)))
				return false;
		}
	}
	return true;
}

class AboutWindowTest : public ::testing::Test {
protected:
	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	void Open(const char* appRoot)
	{
		fWindow = new AboutWindow(appRoot);
		fWindow->Show();
		fMessenger = BMessenger(fWindow);
		Settle(fWindow);
	}

	bool Gone() { return RunUntil([&] { return !fMessenger.IsValid(); }); }

	AboutWindow* fWindow = nullptr;
	BMessenger fMessenger;
};

struct LogoCase {
	const char* appRoot;
	float height;
	int32 firstRule;
};

class AboutLogoTest : public AboutWindowTest, public ::testing::WithParamInterface<LogoCase> {
};

// The logo, when there is one, sits above the first rule and makes the view taller.
TEST_P(AboutLogoTest, TheLogoSetsTheHeightAndTheFirstRule)
{
	Open(GetParam().appRoot);
	BView* view = fWindow->FindView("aboutView");
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->MinSize().height, GetParam().height);
	EXPECT_EQ(view->MinSize().width, 300);
	EXPECT_EQ(view->PreferredSize().height, GetParam().height);

	Image image = Render(view);
	int32 rule = GetParam().firstRule;
	EXPECT_TRUE(IsNear(image.Pixel(40, rule), kRule, 2));
	EXPECT_FALSE(IsNear(image.Pixel(40, rule - 1), kRule, 2));
	EXPECT_FALSE(IsNear(image.Pixel(20, rule), kRule, 2)) << "the rule keeps its margin";

	bool logo = GetParam().height > 155;
	PixelBox drawn = FindPixels(image, [](rgb_color c) {
		return !IsNear(c, ui_color(B_PANEL_BACKGROUND_COLOR), 30);
	}, 0, 0, -1, rule - 1);
	EXPECT_EQ(drawn.found, logo);
	if (logo) {
		EXPECT_GE(drawn.top, 15);
		EXPECT_GE(drawn.left, (image.Width() - 64) / 2);
		EXPECT_LE(drawn.right, (image.Width() + 64) / 2);
	}
}

INSTANTIATE_TEST_SUITE_P(Logo, AboutLogoTest, ::testing::Values(
	LogoCase{kWithoutLogo, 155, 15},
	LogoCase{kWithLogo, 233, 93}));

TEST_F(AboutWindowTest, IsAModalBoxWithItsTitle)
{
	Open(kWithLogo);
	EXPECT_STREQ(fWindow->Title(), "About Quillfen");
	EXPECT_EQ(fWindow->Look(), B_MODAL_WINDOW_LOOK);
	EXPECT_EQ(fWindow->Feel(), B_MODAL_APP_WINDOW_FEEL);
	EXPECT_NE(fWindow->Flags() & B_NOT_RESIZABLE, 0u);
	EXPECT_EQ(dynamic_cast<BButton*>(fWindow->FindView("ok")), fWindow->DefaultButton());
	BView* credits = fWindow->FindView("creditsView");
	ASSERT_NE(credits, nullptr);
	EXPECT_EQ(credits->Bounds().Height() + 1, 100);
	EXPECT_EQ(credits->MinSize(), BSize(260, 100));
	EXPECT_EQ(credits->MaxSize().height, 100);
}

// The band fed its timer's messages by hand, with no timer of its own.
class CreditsTest : public ::testing::Test {
protected:
	void SetUp() override { fCredits.ResizeTo(299, 99); }

	void Tick(int32 count)
	{
		BMessage scroll(CreditsView::kMsgScroll);
		for (int32 i = 0; i < count; i++)
			fCredits.MessageReceived(&scroll);
	}

	Image Draw() { return Render(&fCredits); }

	CreditsView fCredits;
};

TEST_F(CreditsTest, TwentyTicksMoveTheCreditsTenUnitsUp)
{
	EXPECT_EQ(FirstDarkRow(Draw()), -1) << "at the start the first line is below the band";
	Tick(120);
	int32 before = FirstDarkRow(Draw());
	ASSERT_GT(before, 20);
	Tick(20);
	EXPECT_EQ(FirstDarkRow(Draw()), before - 10);
}

// Through a whole round, no line is cut by the band's top or bottom edge: the first and last
// rows of pixels stay clear.
TEST_F(CreditsTest, NoLineIsCutByTheEdges)
{
	int32 last = (int32)fCredits.Bounds().Height();
	int32 cut = 0;
	for (int32 tick = 0; tick < (int32)((288 + last) / 0.5f); tick += 3) {
		Image image = Draw();
		for (int32 x = 0; x < image.Width(); x++) {
			if (IsDark(image.Pixel(x, 0)) || IsDark(image.Pixel(x, last)))
				cut++;
		}
		Tick(3);
	}
	EXPECT_EQ(0, cut);
}

// Once the last line has left the top the credits start over from below.
TEST_F(CreditsTest, TheCreditsStartOverAfterTheLastLine)
{
	float height = fCredits.Bounds().Height();
	int32 period = (int32)((288 + height) / 0.5f) + 1;
	Tick(120);
	Image early = Draw();
	ASSERT_NE(FirstDarkRow(early), -1);
	Tick(period - 120 - 1);
	EXPECT_EQ(FirstDarkRow(Draw()), -1) << "everything has scrolled out";
	Tick(1 + 120);
	EXPECT_TRUE(SameImage(Draw(), early));
}

// The timer moves the credits by itself, and goes with the window.
TEST_F(AboutWindowTest, TheTimerScrollsUntilTheWindowCloses)
{
	int32 threads = CountThreads();
	Open(kWithoutLogo);
	BView* credits = fWindow->FindView("creditsView");
	Image start = Render(credits);
	ASSERT_TRUE(RunUntil([&] { return !SameImage(Render(credits), start); }));

	EXPECT_GT(CountThreads(), threads) << "the timer runs on a thread";
	ClickButton(fWindow, "ok");
	ASSERT_TRUE(Gone());
	EXPECT_TRUE(RunUntil([&] { return CountThreads() == threads; }));
}

TEST_F(AboutWindowTest, EscapeClosesIt)
{
	Open(kWithoutLogo);
	PressEscape(fWindow);
	EXPECT_TRUE(Gone());
}

} // namespace
