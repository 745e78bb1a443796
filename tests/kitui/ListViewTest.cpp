/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <ListItem.h>
#include <ListView.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "ControlsHarness.h"

namespace {

// Puts a list view into a window and checks how its rows are drawn, selected, invoked, reordered
// and measured. The fixture wraps the list in a scroll view inside a RecordingWindow that keeps
// the two codes below. Tests add rows, act by mouse, key or direct call, and read the outcome from
// the list, from rendered pixels or from Received(). Row frames tie these together: they give the
// points to click and the places to sample colours. The fixture owns the rows and deletes them
// once the window is closed.
enum {
	kInvoked = 'tinv',
	kSelected = 'tsel'
};

// A row of a fixed height that fills its frame with its colour and notes where it was drawn.
class SwatchItem : public BListItem {
public:
	SwatchItem(float height, rgb_color color) : fHeightWanted(height), fColor(color) {}

	// Ignores the font, so that the expected pixel positions do not depend on the system's fonts.
	void Update(BView*, const BFont*) override { SetHeight(fHeightWanted); }

	void DrawItem(BView* owner, BRect frame, bool) override
	{
		// A row may be drawn many times. The last entry is the newest frame.
		fFrames.push_back(frame);
		owner->SetHighColor(fColor);
		owner->FillRect(frame);
	}

	std::vector<BRect> fFrames;

private:
	float fHeightWanted;
	rgb_color fColor;
};

// A row of a given width that counts how often the list measured it.
class SizedItem : public BListItem {
public:
	explicit SizedItem(float width) : fWidthWanted(width) {}

	void Update(BView*, const BFont*) override
	{
		SetWidth(fWidthWanted);
		SetHeight(10);
		// Counts the calls from the list, which lets a test prove that adding other rows does not
		// measure this one again.
		fUpdates++;
	}

	void DrawItem(BView*, BRect, bool) override {}

	int fUpdates = 0;

private:
	float fWidthWanted;
};

int
CompareText(const void* first, const void* second)
{
	// The arguments point at pointers to rows, as qsort() would pass them for an array of
	// pointers, hence the extra level in the cast.
	const BStringItem* a = *static_cast<BStringItem* const*>(first);
	const BStringItem* b = *static_cast<BStringItem* const*>(second);
	return strcmp(a->Text(), b->Text());
}

class ListViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new RecordingWindow({kInvoked, kSelected});
		fList = new BListView("list", B_SINGLE_SELECTION_LIST);
		fList->SetInvocationMessage(new BMessage(kInvoked));
		BScrollView* scroll = new BScrollView("scroll", fList, 0, false, true, B_NO_BORDER);
		BLayoutBuilder::Group<>(fWindow, B_VERTICAL, 0)
			.SetInsets(0)
			.Add(scroll);
	}

	void TearDown() override
	{
		// The window must go first, because the list inside it still points at the rows. Rows a
		// test has removed are deleted here as well, since removal hands them back undeleted.
		fWindow->Close();
		for (BListItem* item : fOwned)
			delete item;
	}

	BStringItem* AddString(const char* text)
	{
		BStringItem* item = new BStringItem(text);
		// Registers the row for deletion in TearDown(). Rows made without this helper have to be
		// added to fOwned by the test.
		fOwned.push_back(item);
		fList->AddItem(item);
		return item;
	}

	QWidget* Viewport() const
	{
		return static_cast<QAbstractScrollArea*>(fList->Widget())->viewport();
	}

	// A point inside the row, usable for clicks. Frames have inclusive edges: a row from 10 to 29
	// has its middle at 19.5, which is rounded down to 19.
	BPoint CenterOf(int32 index) const
	{
		BRect frame = fList->ItemFrame(index);
		return BPoint(10, std::floor((frame.top + frame.bottom) / 2));
	}

	// The background near the right end of a row, away from its text.
	rgb_color RowColor(int32 index) const
	{
		QImage image = Render(Viewport());
		return PixelAt(image, Viewport()->width() - 2, (int)CenterOf(index).y);
	}

	// Returns copies of the messages kept so far with this code, oldest first. It does not wait,
	// so callers put it inside RunUntil() when a message may still be on its way.
	std::vector<BMessage> Received(uint32 what) const
	{
		std::vector<BMessage> found;
		for (const BMessage& message : fWindow->fReceived) {
			if (message.what == what)
				found.push_back(message);
		}
		return found;
	}

	RecordingWindow* fWindow;
	BListView* fList;
	std::vector<BListItem*> fOwned;
};

TEST_F(ListViewTest, RowsDrawThemselvesStackedByTheirHeights)
{
	// Kept in a variable of its own because its recorded frames are read further down.
	SwatchItem* green = new SwatchItem(20, make_color(0, 255, 0));
	for (BListItem* item : {(BListItem*)new SwatchItem(10, make_color(255, 0, 0)),
			(BListItem*)green, (BListItem*)new SwatchItem(15, make_color(0, 0, 255))}) {
		fOwned.push_back(item);
		fList->AddItem(item);
	}
	fWindow->ShowAndWait();

	QImage image = Render(Viewport());
	// Heights of 10, 20 and 15 give rows at 0 to 9, 10 to 29 and 30 to 44. Samples at the rows'
	// edges catch a shift of a single pixel, and 45 is the first line of bare background.
	EXPECT_EQ(PixelAt(image, 5, 5), make_color(255, 0, 0));
	EXPECT_EQ(PixelAt(image, 5, 9), make_color(255, 0, 0));
	EXPECT_EQ(PixelAt(image, 5, 10), make_color(0, 255, 0));
	EXPECT_EQ(PixelAt(image, 5, 29), make_color(0, 255, 0));
	EXPECT_EQ(PixelAt(image, 5, 30), make_color(0, 0, 255));
	EXPECT_EQ(PixelAt(image, 5, 44), make_color(0, 0, 255));
	EXPECT_EQ(PixelAt(image, 5, 45), ui_color(B_LIST_BACKGROUND_COLOR));

	ASSERT_FALSE(green->fFrames.empty());
	BRect frame = green->fFrames.back();
	EXPECT_EQ(frame.left, 0);
	EXPECT_EQ(frame.top, 10);
	EXPECT_EQ(frame.bottom, 29);
	EXPECT_EQ(frame.right, Viewport()->width() - 1);
	EXPECT_EQ(fList->ItemFrame(2).top, 30);
	EXPECT_EQ(fList->IndexOf(BPoint(3, 29)), 1);
	EXPECT_EQ(fList->IndexOf(BPoint(3, 30)), 2);
	EXPECT_EQ(fList->IndexOf(BPoint(3, 45)), -1);
}

TEST_F(ListViewTest, SelectedRowKeepsTheSelectionColours)
{
	AddString("alpha");
	AddString("beta");
	AddString("gamma");
	fWindow->ShowAndWait();
	// If the two colours were equal, the comparisons below would prove nothing.
	ASSERT_NE(ui_color(B_LIST_SELECTED_BACKGROUND_COLOR), ui_color(B_LIST_BACKGROUND_COLOR));

	ClickAt(fList, CenterOf(1));
	EXPECT_EQ(fList->CurrentSelection(), 1);
	// Another row arriving and a redraw of the selected one leave its colours alone.
	AddString("delta");
	// Forces the selected row to be drawn again, after the new row has changed the list.
	fList->InvalidateItem(1);
	ProcessEvents();

	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	rgb_color plain = ui_color(B_LIST_BACKGROUND_COLOR);
	EXPECT_EQ(RowColor(1), selected);
	EXPECT_EQ(RowColor(0), plain);
	EXPECT_EQ(RowColor(2), plain);

	// Selecting by call moves the highlight: the old row must get its plain background back.
	fList->Select(2);
	EXPECT_EQ(RowColor(1), plain);
	EXPECT_EQ(RowColor(2), selected);
}

TEST_F(ListViewTest, DoubleClickAndEnterInvokeWithTheIndex)
{
	AddString("alpha");
	AddString("beta");
	AddString("gamma");
	fWindow->ShowAndWait();

	DoubleClickAt(fList, CenterOf(2));
	ASSERT_TRUE(RunUntil([this] { return Received(kInvoked).size() == 1; }));
	// Enter names no row, so it acts on the one the double click left selected. Both messages must
	// therefore carry index 2.
	PressEnter(fList);
	ASSERT_TRUE(RunUntil([this] { return Received(kInvoked).size() == 2; }));

	for (const BMessage& message : Received(kInvoked)) {
		int32 index = -1;
		EXPECT_EQ(message.FindInt32("index", &index), B_OK);
		EXPECT_EQ(index, 2);
		void* source = nullptr;
		EXPECT_EQ(message.FindPointer("source", &source), B_OK);
		EXPECT_EQ(source, fList);
	}
}

TEST_F(ListViewTest, DoubleClickBelowTheRowsClearsTheSelectionAndInvokesNothing)
{
	AddString("alpha");
	fWindow->ShowAndWait();
	// Without a selection to begin with, the final -1 would hold even if the click did nothing.
	fList->Select(0);

	// Three pixels above the viewport's lower edge, far below the only row.
	DoubleClickAt(fList, BPoint(10, Viewport()->height() - 3));
	ProcessEvents();
	EXPECT_TRUE(Received(kInvoked).empty());
	EXPECT_EQ(fList->CurrentSelection(), -1);
}

TEST_F(ListViewTest, SelectionMessageFollowsClicksAndArrowKeys)
{
	fList->SetSelectionMessage(new BMessage(kSelected));
	AddString("alpha");
	AddString("beta");
	AddString("gamma");
	fWindow->ShowAndWait();

	ClickAt(fList, CenterOf(0));
	PressKey(fList, Qt::Key_Down);
	PressKey(fList, Qt::Key_Down);
	PressKey(fList, Qt::Key_Down);
	PressKey(fList, Qt::Key_Up);
	ASSERT_TRUE(RunUntil([this] { return Received(kSelected).size() == 4; }));
	// The wait above ends at the fourth message. This gives an unwanted fifth the chance to arrive
	// before the list is compared.
	ProcessEvents();

	std::vector<int32> indexes;
	for (const BMessage& message : Received(kSelected)) {
		int32 index = -1;
		message.FindInt32("index", &index);
		indexes.push_back(index);
	}
	// The third Down finds the last row already selected and changes nothing.
	EXPECT_EQ(indexes, (std::vector<int32>{0, 1, 2, 1}));
	EXPECT_EQ(fList->CurrentSelection(), 1);
}

TEST_F(ListViewTest, AddAndRemoveAtAnIndexKeepTheOrder)
{
	BStringItem* a = AddString("a");
	BStringItem* b = AddString("b");
	BStringItem* c = AddString("c");
	BStringItem* x = new BStringItem("x");
	fOwned.push_back(x);
	// Selects c, the last row. The selection must stay with that row while the changes below move
	// its index.
	fList->Select(2);

	ASSERT_TRUE(fList->AddItem(x, 1));
	EXPECT_EQ(fList->IndexOf(x), 1);
	// The order is now a, x, b, c, so c has moved from 2 to 3.
	EXPECT_EQ(fList->CurrentSelection(), 3);
	EXPECT_EQ(fList->ItemFrame(1).top, fList->ItemFrame(0).bottom + 1);

	// The cast picks the overload that takes an index and returns the row; the one taking a row
	// returns whether it was in the list.
	EXPECT_EQ(fList->RemoveItem((int32)2), b);
	EXPECT_TRUE(fList->RemoveItem(a));
	EXPECT_FALSE(fList->RemoveItem(a));
	// An index past the end removes nothing and gives null.
	EXPECT_EQ(fList->RemoveItem((int32)7), nullptr);
	ASSERT_EQ(fList->CountItems(), 2);
	EXPECT_EQ(fList->ItemAt(0), x);
	EXPECT_EQ(fList->ItemAt(1), c);
	// Removing b and then a, both above c, took its index from 3 to 2 and then to 1.
	EXPECT_EQ(fList->CurrentSelection(), 1);
	// The remaining rows close the gap, so the first starts at the top again.
	EXPECT_EQ(fList->ItemFrame(0).top, 0);
	// Removed rows are handed back whole, not deleted.
	EXPECT_STREQ(b->Text(), "b");
	// Only two rows are left, so 5 is past the end and the row is refused.
	EXPECT_FALSE(fList->AddItem(b, 5));
}

// Rows are measured once, when they join: a list filled a row at a time must not measure
// every row again for each new one. The scroll range follows the widest row still there.
TEST_F(ListViewTest, RowsAreMeasuredOnceAndTheWidestSetsTheScrollRange)
{
	QAbstractScrollArea* area = static_cast<QAbstractScrollArea*>(fList->Widget());
	// A scroll bar's maximum is the content's width less the visible width, so adding the viewport
	// gives the content back. This works only while the content is wider than the viewport; all
	// the widths used here are.
	auto contentWidth = [&] {
		return area->horizontalScrollBar()->maximum() + area->viewport()->width();
	};
	const float widths[] = {1000, 3000, 2000};
	std::vector<SizedItem*> rows;
	for (float width : widths) {
		rows.push_back(new SizedItem(width));
		fOwned.push_back(rows.back());
		// Inserting at the front moves the earlier rows each time, which must not measure them
		// again. The vector keeps the order of creation, so rows[1] is the one 3000 wide.
		fList->AddItem(rows.back(), 0);
	}
	for (SizedItem* row : rows)
		EXPECT_EQ(row->fUpdates, 1);
	EXPECT_EQ(contentWidth(), 3000);

	// Taking out the widest row shrinks the range to the next widest, 2000. Taking out the
	// narrowest then changes nothing.
	fList->RemoveItem(rows[1]);
	EXPECT_EQ(contentWidth(), 2000);
	fList->RemoveItem(rows[0]);
	EXPECT_EQ(contentWidth(), 2000);
	fList->MakeEmpty();
	// The row returns to an emptied list: a width remembered from before would still give 2000
	// here.
	fList->AddItem(rows[0]);
	EXPECT_EQ(contentWidth(), 1000);
}

TEST_F(ListViewTest, SortItemsHandsTheComparatorPointersToRows)
{
	for (const char* text : {"pear", "apple", "fig", "banana"})
		AddString(text);
	// Measured before sorting; the rows share one font, so the value holds for each of them.
	float firstHeight = fList->ItemFrame(0).Height();

	fList->SortItems(CompareText);

	std::vector<std::string> order;
	for (int32 i = 0; i < fList->CountItems(); i++)
		order.push_back(static_cast<BStringItem*>(fList->ItemAt(i))->Text());
	EXPECT_EQ(order, (std::vector<std::string>{"apple", "banana", "fig", "pear"}));
	// Height() is bottom minus top, one less than the pixels a row covers. Three rows above
	// therefore take 3 * (height + 1), which shows that the frames were laid out in the new order.
	EXPECT_EQ(fList->ItemFrame(3).top, 3 * (firstHeight + 1));
}

} // namespace
