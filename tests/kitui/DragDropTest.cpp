/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Drag and drop between views: rows of a list dragged to a view of another window, the drop
// passed from the view under the pointer to its parent, Escape giving up, a press on a
// selected row that keeps the selection for a drag, and files dropped from the desktop.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <AppDefs.h>
#include <Entry.h>
#include <GroupView.h>
#include <LayoutBuilder.h>
#include <ListView.h>
#include <Path.h>
#include <StringItem.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

const uint32 kDragged = 'drgd';

struct Drop {
	uint32 what;
	BPoint where;
	std::vector<std::string> refs;
};


// Takes what is dropped on it or on the views inside it.
class DropView : public BGroupView {
public:
	DropView() : BGroupView("drop", B_VERTICAL) {}

	void MessageReceived(BMessage* message) override
	{
		if (!message->WasDropped()) {
			BGroupView::MessageReceived(message);
			return;
		}
		Drop drop {message->what, message->DropPoint(), {}};
		entry_ref ref;
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
			drop.refs.push_back(BPath(&ref).Path());
		fDrops.push_back(drop);
	}

	std::vector<Drop> fDrops;
};


// Drags its selection's indexes.
class DragList : public BListView {
public:
	DragList() : BListView("list", B_MULTIPLE_SELECTION_LIST) {}

	bool InitiateDrag(BPoint, int32 index, bool wasSelected) override
	{
		fStarts.push_back({index, wasSelected});
		BMessage drag(kDragged);
		for (int32 i = 0, selected; (selected = CurrentSelection(i)) >= 0; i++)
			drag.AddInt32("index", selected);
		DragMessage(&drag, ItemFrame(index));
		return true;
	}

	std::vector<std::pair<int32, bool>> fStarts;
};


void
Mouse(QWidget* widget, QEvent::Type type, QPointF where, Qt::MouseButtons buttons)
{
	QMouseEvent event(type, where, widget->mapToGlobal(where), Qt::LeftButton, buttons,
		Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &event);
}


class DragDropTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fSource = new BWindow(BRect(50, 50, 250, 250), "Source", B_TITLED_WINDOW, 0);
		fList = new DragList();
		for (const char* name : {"one", "two", "three"})
			fList->AddItem(new BStringItem(name));
		BLayoutBuilder::Group<>(fSource, B_VERTICAL).Add(fList);
		fTarget = new BWindow(BRect(400, 50, 600, 250), "Target", B_TITLED_WINDOW, 0);
		fDrop = new DropView();
		fInner = new BView("inner", B_WILL_DRAW);
		BLayoutBuilder::Group<>(fDrop->GroupLayout()).SetInsets(20).Add(fInner);
		BLayoutBuilder::Group<>(fTarget, B_VERTICAL).Add(fDrop);
		fSource->Show();
		fTarget->Show();
		ProcessEvents();
	}

	void TearDown() override
	{
		// The list does not own its rows.
		if (fSource->Lock()) {
			for (int32 i = fList->CountItems() - 1; i >= 0; i--)
				delete fList->RemoveItem(i);
			fSource->Unlock();
		}
		for (BWindow* window : {fSource, fTarget}) {
			if (window->Lock())
				window->Quit();
		}
		ProcessEvents();
	}

	QPointF RowMiddle(int32 index) const
	{
		BRect frame = fList->ItemFrame(index);
		return QPointF(20, (frame.top + frame.bottom) / 2);
	}

	// Presses on the row and moves far enough to start a drag.
	void PressAndDrag(int32 index)
	{
		QWidget* list = fList->Widget();
		Mouse(list, QEvent::MouseButtonPress, RowMiddle(index), Qt::LeftButton);
		Mouse(list, QEvent::MouseMove, RowMiddle(index) + QPointF(30, 0), Qt::LeftButton);
		ProcessEvents();
	}

	// The release over the inner view, as the pointer's button comes up there.
	QPoint ReleaseOverInner()
	{
		QWidget* inner = fInner->Widget();
		QPointF middle(inner->width() / 2.0, inner->height() / 2.0);
		Mouse(inner, QEvent::MouseButtonRelease, middle, Qt::NoButton);
		return inner->mapToGlobal(middle.toPoint());
	}

	BWindow* fSource = nullptr;
	BWindow* fTarget = nullptr;
	DragList* fList = nullptr;
	DropView* fDrop = nullptr;
	BView* fInner = nullptr;
};


TEST_F(DragDropTest, RowsDraggedToAnotherWindowReachTheViewUnderThePointerAndItsParent)
{
	PressAndDrag(1);
	ASSERT_EQ(fList->fStarts.size(), 1u);
	EXPECT_EQ(fList->fStarts[0], std::make_pair((int32)1, false));
	QPoint global = ReleaseOverInner();
	ASSERT_TRUE(RunUntil([&] { return !fDrop->fDrops.empty(); }));
	EXPECT_EQ(fDrop->fDrops[0].what, kDragged);
	EXPECT_EQ(fDrop->fDrops[0].where, BPoint(global.x(), global.y()));
	EXPECT_EQ(fList->CurrentSelection(0), 1);
	EXPECT_EQ(fList->CurrentSelection(1), -1);
}


TEST_F(DragDropTest, APressOnTheSelectionKeepsItForADragAndAClickSelectsTheRowAlone)
{
	fList->Select(0, 2);
	PressAndDrag(1);
	ASSERT_EQ(fList->fStarts.size(), 1u);
	EXPECT_EQ(fList->fStarts[0], std::make_pair((int32)1, true));
	EXPECT_EQ(fList->CurrentSelection(2), 2);
	ReleaseOverInner();
	ASSERT_TRUE(RunUntil([&] { return !fDrop->fDrops.empty(); }));

	QWidget* list = fList->Widget();
	Mouse(list, QEvent::MouseButtonPress, RowMiddle(2), Qt::LeftButton);
	EXPECT_EQ(fList->CurrentSelection(2), 2);
	Mouse(list, QEvent::MouseButtonRelease, RowMiddle(2), Qt::NoButton);
	EXPECT_EQ(fList->CurrentSelection(0), 2);
	EXPECT_EQ(fList->CurrentSelection(1), -1);
}


TEST_F(DragDropTest, EscapeGivesTheDragUp)
{
	PressAndDrag(0);
	ASSERT_EQ(fList->fStarts.size(), 1u);
	PressKey(fSource, Qt::Key_Escape);
	ReleaseOverInner();
	ProcessEvents();
	EXPECT_TRUE(fDrop->fDrops.empty());
}


TEST_F(DragDropTest, FilesFromTheDesktopArriveAsRefs)
{
	QMimeData data;
	data.setUrls({QUrl::fromLocalFile("/tmp/a file.txt"), QUrl("https://example.com/x"),
		QUrl::fromLocalFile("/tmp/Folder")});
	QWidget* inner = fInner->Widget();
	QPointF middle(inner->width() / 2.0, inner->height() / 2.0);
	QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
		Qt::NoModifier);
	QCoreApplication::sendEvent(inner, &enter);
	EXPECT_TRUE(enter.isAccepted());
	QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(inner, &drop);
	ASSERT_TRUE(RunUntil([&] { return !fDrop->fDrops.empty(); }));
	EXPECT_EQ(fDrop->fDrops[0].what, (uint32)B_SIMPLE_DATA);
	EXPECT_EQ(fDrop->fDrops[0].refs, (std::vector<std::string> {"/tmp/a file.txt",
		"/tmp/Folder"}));
}

}	// namespace
