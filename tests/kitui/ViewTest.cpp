/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Views: drawing lands on the pixels the platform's coordinates name, and the layout follows
// the sizes a view reports.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <Bitmap.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <Message.h>
#include <ScrollView.h>
#include <View.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kRed = {200, 0, 0, 255};
// The bitmap test writes this colour by hand as 180, 0, 0, 255, since B_RGBA32 keeps blue first in
// memory.
const rgb_color kBlue = {0, 0, 180, 255};

// Draws what the test puts in fDraw on a white background.
class DrawingView : public BView {
public:
	DrawingView()
		:
		BView("drawing", B_WILL_DRAW)
	{
		SetViewColor(kWhite);
	}

	// Calls fDraw unchecked, and an empty std::function throws when called, so a test sets it
	// before the view is rendered, if need be to a lambda that draws nothing.
	void Draw(BRect) override { fDraw(this); }

	std::function<void(BView*)> fDraw;
};

// The view stands in no window, so no layout sizes it and its widget is resized by hand. Drawing
// is over when this returns, so callers can capture locals by reference and read them afterwards.
QImage
Drawn(std::function<void(BView*)> draw, int width = 60, int height = 40)
{
	DrawingView view;
	view.fDraw = std::move(draw);
	view.Widget()->resize(width, height);
	return Render(&view);
}

TEST(ViewDrawingTest, FillRectCoversInclusiveEdges)
{
	QImage image = Drawn([](BView* view) {
		view->SetHighColor(kRed);
		// Both corners belong to a BRect: 2 to 11 is ten columns and 3 to 12 ten rows, so column
		// 12 and row 13 are the first left white.
		view->FillRect(BRect(2, 3, 11, 12));
	});
	EXPECT_TRUE(SameColor(kRed, PixelAt(image, 2, 3)));
	EXPECT_TRUE(SameColor(kRed, PixelAt(image, 11, 12)));
	EXPECT_TRUE(SameColor(kWhite, PixelAt(image, 12, 12)));
	EXPECT_TRUE(SameColor(kWhite, PixelAt(image, 11, 13)));
	EXPECT_TRUE(SameColor(kWhite, PixelAt(image, 1, 3)));
}

TEST(ViewDrawingTest, StrokesCoverTheirEndPixels)
{
	QImage image = Drawn([](BView* view) {
		view->SetHighColor(kBlue);
		view->StrokeRect(BRect(5, 5, 14, 9));
		view->StrokeLine(BPoint(20, 2), BPoint(29, 2));
	});
	for (auto [x, y] : {std::pair{5, 5}, {14, 5}, {5, 9}, {14, 9}, {20, 2}, {29, 2}})
		EXPECT_TRUE(SameColor(kBlue, PixelAt(image, x, y))) << x << "," << y;
	// These lie just past the strokes, except (8, 7), which is inside the outline and would be
	// blue if StrokeRect() filled it.
	for (auto [x, y] : {std::pair{15, 5}, {5, 10}, {8, 7}, {30, 2}, {19, 2}})
		EXPECT_TRUE(SameColor(kWhite, PixelAt(image, x, y))) << x << "," << y;
}

TEST(ViewDrawingTest, DrawStringSitsOnItsBaselineAndMovesThePen)
{
	BPoint pen;
	font_height height = {};
	QImage image = Drawn([&](BView* view) {
		view->SetHighColor(0, 0, 0);
		view->GetFontHeight(&height);
		view->DrawString("HHHH", BPoint(10, 25));
		pen = view->PenLocation();
	}, 80, 40);

	// Bounding box of the dark pixels. The start values lie outside the image, so the first dark
	// pixel replaces all three, and a bottom still at -1 means that none was found.
	int top = image.height();
	int bottom = -1;
	int left = image.width();
	for (int y = 0; y < image.height(); y++) {
		for (int x = 0; x < image.width(); x++) {
			if (qGray(image.pixel(x, y)) < 128) {
				top = std::min(top, y);
				bottom = std::max(bottom, y);
				left = std::min(left, x);
			}
		}
	}
	ASSERT_GE(bottom, 0) << "nothing was drawn";
	// Capitals stand on the baseline and rise by less than the ascent.
	EXPECT_EQ(24, bottom);
	// The baseline is y = 25 and the lowest ink is in the row above it. With an ascent of 11.2,
	// say, the ceiling is 12 and the ink may start no higher than row 13.
	EXPECT_GE(top, 25 - (int)std::ceil(height.ascent));
	EXPECT_GE(left, 10);
	EXPECT_LE(left, 12);
	EXPECT_FLOAT_EQ(25, pen.y);
	EXPECT_NEAR(10 + be_plain_font->StringWidth("HHHH"), pen.x, 0.01);
}

TEST(ViewDrawingTest, DrawBitmapScalesIntoTheRect)
{
	// Inclusive edges make this two by two pixels. At four bytes each a row takes eight, so the
	// loop can run through all 16 bytes without minding row ends.
	BBitmap bitmap(BRect(0, 0, 1, 1), B_RGBA32);
	uint8* bits = static_cast<uint8*>(bitmap.Bits());
	for (int i = 0; i < 4; i++) {
		bits[i * 4 + 0] = 180;
		bits[i * 4 + 1] = 0;
		bits[i * 4 + 2] = 0;
		bits[i * 4 + 3] = 255;
	}
	QImage image = Drawn([&](BView* view) {
		view->SetDrawingMode(B_OP_ALPHA);
		// Scaled by eight, to columns and rows 4 to 19. The later call with a point keeps the
		// bitmap's size and covers columns 30 and 31.
		view->DrawBitmap(&bitmap, BRect(4, 4, 19, 19));
		view->SetDrawingMode(B_OP_COPY);
		view->DrawBitmap(&bitmap, BPoint(30, 4));
	});
	EXPECT_TRUE(SameColor(kBlue, PixelAt(image, 4, 4)));
	EXPECT_TRUE(SameColor(kBlue, PixelAt(image, 19, 19)));
	EXPECT_TRUE(SameColor(kWhite, PixelAt(image, 20, 20)));
	EXPECT_TRUE(SameColor(kBlue, PixelAt(image, 31, 5)));
	EXPECT_TRUE(SameColor(kWhite, PixelAt(image, 32, 4)));
}

TEST(ViewDrawingTest, TransparentViewColorLeavesTheBackground)
{
	DrawingView view;
	view.fDraw = [](BView*) {};
	view.SetViewColor(B_TRANSPARENT_COLOR);
	view.Widget()->resize(10, 10);
	EXPECT_TRUE(SameColor(ui_color(B_PANEL_BACKGROUND_COLOR), PixelAt(Render(&view), 5, 5)));
}

TEST(ColorTest, TintsFollowThePlatformFormula)
{
	rgb_color grey = {200, 100, 50, 255};
	// Darkening multiplies each channel by 2 minus the tint, lightening multiplies its distance
	// from 255 by the tint, and fractions are dropped. Darkening by 1.295 turns 100 into 100 *
	// 0.705 = 70.5, so 70; lightening by 0.59 turns it into 255 - 155 * 0.59 = 163.55, so 163.
	EXPECT_EQ((rgb_color{141, 70, 35, 255}), tint_color(grey, B_DARKEN_2_TINT));
	EXPECT_EQ((rgb_color{222, 163, 134, 255}), tint_color(grey, B_LIGHTEN_1_TINT));
	EXPECT_EQ(grey, tint_color(grey, B_NO_TINT));
}

// A view whose height follows what it holds, as a banner does.
class GrowingView : public BView {
public:
	GrowingView() : BView("growing", B_WILL_DRAW) {}

	// Equal minimum and maximum heights pin the view to fHeight, while its width is free to grow.
	BSize MinSize() override { return BSize(0, fHeight); }
	BSize MaxSize() override { return BSize(B_SIZE_UNLIMITED, fHeight); }
	BSize PreferredSize() override { return MinSize(); }

	float fHeight = 0;
};

// Notes the details of the mouse-down message it was handed.
class ClickedView : public BView {
public:
	ClickedView() : BView("clicked", B_WILL_DRAW) {}

	void MouseDown(BPoint where) override
	{
		fWhere = where;
		Window()->CurrentMessage()->FindInt32("modifiers", &fModifiers);
		Window()->CurrentMessage()->FindInt32("buttons", &fButtons);
	}

	BPoint fWhere = BPoint(-1, -1);
	int32 fModifiers = -1;
	int32 fButtons = -1;
};

// The mouse message carries the platform's bits, not Qt's.
TEST(MouseTest, MouseDownTellsWhereAndThePlatformsModifiers)
{
	BWindow* window = new BWindow(BRect(100, 100, 300, 200), "mouse", B_TITLED_WINDOW, 0);
	ClickedView* view = new ClickedView();
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0).Add(view);
	window->Show();
	ProcessEvents();

	QPointF where(12, 7);
	QMouseEvent press(QEvent::MouseButtonPress, where, view->Widget()->mapToGlobal(where),
		Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
	QCoreApplication::sendEvent(view->Widget(), &press);
	ASSERT_TRUE(RunUntil([view] { return view->fModifiers != -1; }));
	EXPECT_EQ(BPoint(12, 7), view->fWhere);
	EXPECT_EQ((int32)(B_SHIFT_KEY | B_COMMAND_KEY), view->fModifiers);
	EXPECT_EQ((int32)B_PRIMARY_MOUSE_BUTTON, view->fButtons);
	// Quit() is called with the looper locked and takes the window and its views with it, so
	// neither pointer is used after this.
	if (window->Lock())
		window->Quit();
}

TEST(LayoutTest, ViewIsLaidOutAnewAfterInvalidateLayout)
{
	BWindow* window = new BWindow(BRect(100, 100, 400, 200), "layout", B_TITLED_WINDOW,
		B_AUTO_UPDATE_SIZE_LIMITS);
	GrowingView* growing = new GrowingView();
	BButton* below = new BButton("below", "Below", nullptr);
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.Add(growing)
		.Add(below);
	window->Show();

	// Bounds() is inclusive, so its height is one less than the rows covered: 59 for 60 rows, and
	// -1 for a view of no height.
	auto height = [growing] { return growing->Bounds().IntegerHeight() + 1; };
	ASSERT_TRUE(RunUntil([&] { return below->Frame().top == 0; }));
	EXPECT_EQ(0, height());

	// Growing and then shrinking shows that the old height isn't kept as a lower limit. Spacing is
	// 0, so the button's top equals the height above it.
	for (float wanted : {60.0f, 0.0f}) {
		growing->fHeight = wanted;
		growing->InvalidateLayout();
		EXPECT_TRUE(RunUntil([&] { return height() == (int)wanted
			&& below->Frame().top == wanted; })) << "height " << wanted;
	}
	if (window->Lock())
		window->Quit();
}

// ScrollTo moves the target of a scroll view as far as its scroll bar goes; a view in no
// scroll view stays where it is.
TEST(ScrollTest, ScrollToMovesTheTargetOfAScrollView)
{
	BWindow* window = new BWindow(BRect(100, 100, 300, 300), "scroll", B_TITLED_WINDOW, 0);
	BView* tall = new BView("tall", B_WILL_DRAW);
	tall->SetExplicitMinSize(BSize(100, 1000));
	BScrollView* scroll = new BScrollView("scroll", tall, 0, false, true, B_NO_BORDER);
	BView* plain = new BView("plain", 0);
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.Add(scroll)
		.Add(plain);
	window->Show();
	// The target's widget sits in the area's viewport, so the area is two parents up. Were
	// something else there, the cast would give null and the test would stop before reading the
	// bar.
	QScrollArea* area = qobject_cast<QScrollArea*>(tall->Widget()->parentWidget()->parentWidget());
	ASSERT_NE(area, nullptr);
	QScrollBar* bar = area->verticalScrollBar();
	// The range must pass 300, or the first ScrollTo() would be cut short. The minimum height of
	// 1000 in a window about 200 high sees to that once the layout has run.
	ASSERT_TRUE(RunUntil([&] { return bar->maximum() > 300; }));

	tall->ScrollTo(BPoint(0, 300));
	EXPECT_EQ(bar->value(), 300);
	tall->ScrollTo(BPoint(0, 5000));
	EXPECT_EQ(bar->value(), bar->maximum());
	tall->ScrollTo(BPoint(0, 0));
	EXPECT_EQ(bar->value(), 0);
	BPoint where = plain->Frame().LeftTop();
	plain->ScrollTo(BPoint(0, 40));
	EXPECT_EQ(plain->Frame().LeftTop(), where);
	if (window->Lock())
		window->Quit();
}

TEST(LayoutTest, InsetsAndSpacingComeFromTheStyle)
{
	BWindow* window = new BWindow(BRect(100, 100, 400, 200), "insets", B_TITLED_WINDOW,
		B_AUTO_UPDATE_SIZE_LIMITS);
	BButton* first = new BButton("first", "First", nullptr);
	BButton* second = new BButton("second", "Second", nullptr);
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.AddGroup(B_HORIZONTAL, B_USE_HALF_ITEM_SPACING)
			.SetInsets(B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS, 0)
			.Add(first)
			.Add(second)
			.AddGlue()
		.End();
	window->Show();
	ASSERT_TRUE(RunUntil([&] { return first->Frame().left > 0; }));

	float half = compose_spacing(B_USE_HALF_ITEM_SPACING);
	EXPECT_GT(half, 0);
	// Half is rounded up: an item spacing of 9 would give 4.5, so 5.
	EXPECT_EQ(std::ceil(compose_spacing(B_USE_ITEM_SPACING) / 2), half);
	EXPECT_EQ(half, first->Frame().left);
	EXPECT_EQ(half, first->Frame().top);
	// Frame().right is the button's last column, so the gap starts one further. With a half of 5
	// and a right edge of 84, the second button starts at 90.
	EXPECT_EQ(first->Frame().right + 1 + half, second->Frame().left);
	EXPECT_EQ(first, window->FindView("first"));
	EXPECT_EQ(second, window->FindView("second"));
	EXPECT_EQ(nullptr, window->FindView("third"));
	if (window->Lock())
		window->Quit();
}

} // namespace
