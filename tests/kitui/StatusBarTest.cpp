/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The status bar: its value held between 0 and the maximum, its texts beside its labels, the
// bar drawn as far as the value goes; and the roster's launch of a folder, which reaches the
// desktop's handler for the folder's URL.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include <Errors.h>
#include <LayoutBuilder.h>
#include <Roster.h>
#include <StatusBar.h>
#include <Window.h>

#include "UiTestSupport.h"
#include "UrlCatcher.h"

namespace {

std::vector<QString>
LabelTexts(BStatusBar* bar)
{
	std::vector<QString> texts;
	for (QLabel* label : bar->Widget()->findChildren<QLabel*>())
		texts.push_back(label->text());
	return texts;
}


TEST(StatusBarTest, ValueStaysWithinItsRange)
{
	BStatusBar bar("progress", "Welcome.txt", "of 4 KiB");
	EXPECT_FLOAT_EQ(100, bar.MaxValue());
	bar.SetMaxValue(4096);
	bar.SetTo(1024, "1 KiB");
	bar.SetTo(2048);
	EXPECT_FLOAT_EQ(2048, bar.CurrentValue());
	EXPECT_STREQ("1 KiB", bar.Text());
	bar.SetTo(10000);
	EXPECT_FLOAT_EQ(4096, bar.CurrentValue());
	bar.SetTo(-5, nullptr, "done");
	EXPECT_FLOAT_EQ(0, bar.CurrentValue());
	EXPECT_STREQ("done", bar.TrailingText());

	bar.SetTo(1024, "1 KiB", "3 s left");
	std::vector<QString> texts = LabelTexts(&bar);
	ASSERT_EQ(2u, texts.size());
	EXPECT_EQ(QString("Welcome.txt 1 KiB"), texts[0]);
	EXPECT_EQ(QString("3 s left of 4 KiB"), texts[1]);

	EXPECT_STREQ("Welcome.txt", bar.Label());
	EXPECT_STREQ("of 4 KiB", bar.TrailingLabel());
}


// A text longer than the bar is cut inside it: the bar keeps its width and its size hint, so
// that a new text lays nothing out again, and the trailing text keeps to the right edge.
TEST(StatusBarTest, TextsNeverWidenTheBar)
{
	BWindow* window = new BWindow(BRect(50, 50, 350, 120), "bar", B_TITLED_WINDOW, 0);
	BStatusBar* bar = new BStatusBar("progress", "Welcome.txt");
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.SetInsets(10)
		.Add(bar);
	window->Show();
	ProcessEvents();
	QWidget* widget = bar->Widget();
	int width = widget->width();
	QSize hint = widget->sizeHint();

	bar->SetTo(10, std::string(400, 'x').c_str(), "1.2 MiB/s, 3 s left");
	ProcessEvents();
	EXPECT_EQ(width, widget->width());
	EXPECT_EQ(hint, widget->sizeHint());
	std::vector<QLabel*> labels;
	for (QLabel* label : widget->findChildren<QLabel*>())
		labels.push_back(label);
	ASSERT_EQ(2u, labels.size());
	QLabel* right = labels[1];
	EXPECT_EQ(width, right->mapTo(widget, QPoint(right->width(), 0)).x());
	EXPECT_GE(right->width(), right->sizeHint().width());
	EXPECT_LT(labels[0]->geometry().right(), right->geometry().left());
	if (window->Lock())
		window->Quit();
}


// A transfer's size can shrink below what has come (a server that lies): the bar is full,
// not overflowed to empty.
TEST(StatusBarTest, MaximumLoweredBelowTheValueFillsTheBar)
{
	BStatusBar bar("progress");
	bar.SetMaxValue(4e12f);
	bar.SetTo(3e12f);
	bar.SetMaxValue(1);
	QProgressBar* progress = bar.Widget()->findChild<QProgressBar*>();
	ASSERT_NE(nullptr, progress);
	EXPECT_EQ(progress->maximum(), progress->value());
}


// The bar in its own colour up to the value and not beyond.
TEST(StatusBarTest, BarIsDrawnAsFarAsTheValue)
{
	BWindow* window = new BWindow(BRect(50, 50, 450, 120), "bar", B_TITLED_WINDOW, 0);
	BStatusBar* bar = new BStatusBar("progress");
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.SetInsets(10)
		.Add(bar);
	bar->SetBarColor(make_color(220, 0, 0));
	bar->SetMaxValue(200);
	bar->SetTo(50);
	window->Show();
	ProcessEvents();

	QProgressBar* progress = bar->Widget()->findChild<QProgressBar*>();
	ASSERT_NE(nullptr, progress);
	QImage image = Render(static_cast<QWidget*>(progress));
	int y = image.height() / 2;
	rgb_color inside = PixelAt(image, image.width() / 8, y);
	rgb_color outside = PixelAt(image, image.width() * 3 / 4, y);
	EXPECT_GT(inside.red, 150);
	EXPECT_LT(inside.green, 80);
	EXPECT_FALSE(outside.red > 150 && outside.green < 80);

	bar->SetTo(200);
	image = Render(static_cast<QWidget*>(progress));
	outside = PixelAt(image, image.width() * 3 / 4, y);
	EXPECT_GT(outside.red, 150);
	EXPECT_LT(outside.green, 80);
	if (window->Lock())
		window->Quit();
}


// Under a dark palette whose base is as dark as the window, the empty part of the bar still
// stands out from the window around it; a light palette's bar is left as the style draws it.
TEST(StatusBarTest, EmptyBarShowsInADarkPalette)
{
	const QPalette saved = QApplication::palette();
	QPalette dark = saved;
	dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
	dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
	dark.setColor(QPalette::WindowText, QColor(0xf6, 0xf5, 0xf4));
	for (bool isDark : {true, false}) {
		const QPalette& palette = isDark ? dark : saved;
		QApplication::setPalette(palette);
		BStatusBar bar("progress");
		QProgressBar* progress = bar.Widget()->findChild<QProgressBar*>();
		ASSERT_NE(nullptr, progress);
		progress->resize(200, 16);
		QImage image = Render(static_cast<QWidget*>(progress));
		QColor groove = image.pixelColor(image.width() / 2, image.height() / 2);
		int window = palette.color(QPalette::Window).lightness();
		if (isDark)
			EXPECT_GE(groove.lightness() - window, 40);
		else
			EXPECT_EQ(palette.color(QPalette::Base), progress->palette().color(QPalette::Base));
	}
	QApplication::setPalette(saved);
}


TEST(RosterTest, LaunchOpensAFolderWithTheDesktop)
{
	namespace fs = std::filesystem;
	fs::path folder = fs::temp_directory_path() / ("qf-roster-" + std::to_string(getpid()));
	fs::create_directories(folder);
	UrlCatcher catcher("file");

	entry_ref ref(folder.c_str());
	EXPECT_EQ(B_OK, be_roster->Launch(&ref));
	entry_ref missing((folder / "missing").c_str());
	EXPECT_EQ(B_ENTRY_NOT_FOUND, be_roster->Launch(&missing));
	EXPECT_EQ(B_ENTRY_NOT_FOUND, be_roster->Launch(nullptr));

	ASSERT_EQ(1u, catcher.opened.size());
	EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(folder.string())), catcher.opened[0]);
	fs::remove_all(folder);
}

} // namespace

