/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The folder window on its own, with a stand-in for the main window as its target: rows,
// pictures and markers, the count and title, and what each click asks for.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <Font.h>
#include <ListView.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Messenger.h>
#include <StringView.h>

#include "FileItem.h"
#include "AccessPrivileges.h"
#include "FileInfoWindow.h"
#include "FileListView.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace fs = std::filesystem;

namespace {

// Exercises a FileListWindow by posting it listings and clicking, pressing keys or invoking rows,
// then reads what it shows and which messages reached the TargetLooper. A test calls Open first,
// since Fill uses the window's own path, and Settle lets the window handle what was posted before
// anything is checked. Take empties the looper's record, so each call returns the messages since
// the last one. Markers are checked by the colour of a rendered pixel, and these two colours are
// the ones drawn when no picture is used. Tests that open several windows close each before the
// next, because the fixture holds one window at a time.
const rgb_color kFolderYellow = {220, 180, 50, 255};
const rgb_color kFileBlue = {120, 150, 200, 255};

struct Entry {
	const char* name;
	const char* type;
	int32 size;
};

class FileListWindowTest : public ::testing::Test {
protected:
	void Open(const FolderPath& path, const char* assets = QF_TEST_ASSETS_DIR,
		const FolderPath& title = FolderPath())
	{
		fWindow = new FileListWindow(BRect(200, 150, 560, 500), &fTarget, path, assets,
			title);
		fWindow->Show();
		fMessenger = BMessenger(fWindow);
		Settle(fWindow);
	}

	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	void Fill(std::initializer_list<Entry> entries)
	{
		BMessage listing(kMsgFileEntry);
		fWindow->Path().AddTo(&listing, "path");
		for (const Entry& entry : entries) {
			listing.AddString("name", entry.name);
			listing.AddString("type", entry.type);
			listing.AddString("creator", "????");
			listing.AddInt32("size", entry.size);
		}
		fWindow->PostMessage(&listing);
		Settle(fWindow);
	}

	BListView* List() { return dynamic_cast<BListView*>(fWindow->FindView("filelist")); }
	const char* CountLine()
	{
		return dynamic_cast<BStringView*>(fWindow->FindView("countlabel"))->Text();
	}

	// The colour in the middle of a row's marker place.
	rgb_color MarkerPixel(int32 index)
	{
		BRect frame = List()->ItemFrame(index);
		Image image(Render(List()));
		// The marker place begins 4 pixels into the row and the sample is taken 5 further in. For
		// a row with left 0, top 20 and bottom 39 that is pixel (9, 29), the half being cut off.
		return image.Pixel((int32)frame.left + 4 + 5, (int32)((frame.top + frame.bottom) / 2));
	}

	void Select(int32 index)
	{
		List()->Select(index);
		Settle(fWindow);
	}

	TargetLooper fTarget;
	FileListWindow* fWindow = nullptr;
	BMessenger fMessenger;
};


TEST_F(FileListWindowTest, RowsCountAndTitleFollowTheListing)
{
	Open(FolderPath({"Docs"}));
	EXPECT_STREQ("Files — Docs", fWindow->Title());
	EXPECT_STREQ("No files", CountLine());

	Fill({{"Docs", "fldr", 3}, {"a.sit", "SITD", 10}, {"b.JPG", "JPEG", 20},
		{"c.txt", "TEXT", 1536}});
	ASSERT_EQ(4, List()->CountItems());
	EXPECT_STREQ("4 items", CountLine());
	EXPECT_STREQ("Files — Docs (4)", fWindow->Title());
	FileItem* last = dynamic_cast<FileItem*>(List()->ItemAt(3));
	EXPECT_STREQ("c.txt", last->FileName());
	EXPECT_EQ(1536, last->FileSize());

	Fill({{"one", "TEXT", 1}});
	EXPECT_STREQ("1 item", CountLine());
	Fill({});
	EXPECT_STREQ("No files", CountLine());
	EXPECT_STREQ("Files — Docs (0)", fWindow->Title());
}


TEST_F(FileListWindowTest, PicturesAndMarkers)
{
	Open(FolderPath());
	Fill({{"Docs", "fldr", 3}, {"c.bin", "BINA", 1536}, {"b.JPG", "JPEG", 20},
		{"d.txt", "TEXT", 20}, {"e", "TEXT", 20}});
	// With pictures: the folder picture is no yellow square; a plain file gets the circle,
	// a text file (by its name or its type) a picture of its own.
	EXPECT_FALSE(IsNear(MarkerPixel(0), kFolderYellow, 20));
	EXPECT_TRUE(IsNear(MarkerPixel(1), kFileBlue, 20));
	for (int32 row : {2, 3, 4})
		EXPECT_FALSE(IsNear(MarkerPixel(row), kFileBlue, 20)) << "row " << row;
	CloseWindow(fMessenger, fWindow);

	Open(FolderPath(), "");
	Fill({{"Docs", "fldr", 3}, {"b.JPG", "JPEG", 20}});
	EXPECT_TRUE(IsNear(MarkerPixel(0), kFolderYellow, 20));
	EXPECT_TRUE(IsNear(MarkerPixel(1), kFileBlue, 20));
}


// Folder rows skip measuring their names, yet stand as tall as string rows of the list's
// font and stack without gaps, whatever the name's length.
TEST_F(FileListWindowTest, RowsAreAsTallAsStringRows)
{
	Open(FolderPath());
	std::string longName(400, 'W');
	Fill({{"Docs", "fldr", 3}, {longName.c_str(), "TEXT", 1536}, {"", "TEXT", 0}});
	ASSERT_EQ(3, List()->CountItems());
	BFont font;
	List()->GetFont(&font);
	BStringItem reference(longName.c_str());
	reference.Update(List(), &font);
	float height = std::ceil(reference.Height());
	ASSERT_GT(height, 4);
	for (int32 i = 0; i < List()->CountItems(); i++) {
		BRect frame = List()->ItemFrame(i);
		EXPECT_FLOAT_EQ(i * height, frame.top) << "row " << i;
		EXPECT_FLOAT_EQ(height, frame.Height() + 1) << "row " << i;
	}
}


TEST(FileItemTest, SizesAreShownInUnitsOf1024)
{
	EXPECT_EQ(BString("0 B"), FileItem::FormatSize(0));
	EXPECT_EQ(BString("1023 B"), FileItem::FormatSize(1023));
	EXPECT_EQ(BString("1.0 KiB"), FileItem::FormatSize(1024));
	EXPECT_EQ(BString("1.5 KiB"), FileItem::FormatSize(1536));
	EXPECT_EQ(BString("1.0 MiB"), FileItem::FormatSize(1048576));
	// 3 GiB arrives as a negative 32-bit value.
	EXPECT_EQ(BString("3.0 GiB"), FileItem::FormatSize((int32)0xC0000000u));
}


TEST_F(FileListWindowTest, InvokingAFolderOpensItsSubPath)
{
	for (const FolderPath& path : {FolderPath(), FolderPath({"Docs"})}) {
		Open(path);
		Fill({{"Sub", "fldr", 0}, {"c.txt", "TEXT", 5}});
		Select(0);
		List()->Invoke();
		Settle(fWindow);
		Select(1);
		List()->Invoke();
		Settle(fWindow);
		std::vector<BMessage> sent = fTarget.Take();
		ASSERT_EQ(2u, sent.size());
		EXPECT_EQ((uint32)kMsgOpenFolder, sent[0].what);
		EXPECT_EQ(path.Child("Sub"), FolderPath::From(sent[0], "path"));
		EXPECT_EQ((uint32)kMsgDownloadFile, sent[1].what);
		EXPECT_EQ(path, FolderPath::From(sent[1], "path"));
		EXPECT_STREQ("c.txt", sent[1].GetString("name", ""));
		CloseWindow(fMessenger, fWindow);
	}
}


// A new window's keys go to its list: Down, Down, Return opens the folder on the second row
// rather than pressing the Download button, and Backspace goes up at once.
TEST_F(FileListWindowTest, KeysGoToTheListFromTheStart)
{
	Open(FolderPath({"Docs"}));
	Fill({{"a.txt", "TEXT", 5}, {"Sub", "fldr", 0}});
	PressKey(fWindow, Qt::Key_Down);
	PressKey(fWindow, Qt::Key_Down);
	PressKey(fWindow, Qt::Key_Return);
	Settle(fWindow);
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ((uint32)kMsgOpenFolder, sent[0].what);
	EXPECT_EQ(FolderPath({"Docs", "Sub"}), FolderPath::From(sent[0], "path"));

	CloseWindow(fMessenger, fWindow);
	Open(FolderPath({"Docs"}));
	PressKey(fWindow, Qt::Key_Backspace);
	Settle(fWindow);
	EXPECT_EQ(FolderPath(), fWindow->Path());
}


// Return acts on the row selected when it was pressed, even when Down comes before the
// window has handled it, and the download carries the size the listing gave.
TEST_F(FileListWindowTest, ReturnThenDownQuicklyDownloadsTheRowReturnWasPressedOn)
{
	Open(FolderPath({"Docs"}));
	Fill({{"a.txt", "TEXT", 5}, {"b.txt", "TEXT", 1500}, {"c.txt", "TEXT", 7}});
	Select(1);
	PressKey(fWindow, Qt::Key_Return);
	PressKey(fWindow, Qt::Key_Down);
	Settle(fWindow);
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ((uint32)kMsgDownloadFile, sent[0].what);
	EXPECT_STREQ("b.txt", sent[0].GetString("name", ""));
	EXPECT_EQ(1500, sent[0].GetInt64("size", 0));
	EXPECT_EQ(2, List()->CurrentSelection());
}


// A Mac Roman server's names: shown decoded, asked for in the server's own bytes.
// The button, Backspace and Alt+Up each take the same window one folder up, the rows go until
// the new listing comes, and the main window is told which folder to ask for.
TEST_F(FileListWindowTest, ParentFolderInTheSameWindow)
{
	const struct {
		const char* way;
		std::function<void(FileListWindow*)> press;
	} ways[] = {
		{"button", [](FileListWindow* window) {
			Click(static_cast<BButton*>(window->FindView("parent"))); }},
		{"Backspace", [](FileListWindow* window) {
			PressKey(window->FindView("filelist"), Qt::Key_Backspace); }},
		{"Alt+Up", [](FileListWindow* window) {
			PressKey(window->FindView("filelist"), Qt::Key_Up, Qt::AltModifier); }},
	};
	for (const auto& way : ways) {
		SCOPED_TRACE(way.way);
		Open(FolderPath({"Docs", "Old"}), QF_TEST_ASSETS_DIR, FolderPath({"Docs", "Älter"}));
		Fill({{"a.txt", "TEXT", 1}, {"b.txt", "TEXT", 1}});
		Select(1);
		way.press(fWindow);
		Settle(fWindow);
		EXPECT_EQ(FolderPath({"Docs"}), fWindow->Path());
		EXPECT_STREQ("Files — Docs (0)", fWindow->Title());
		EXPECT_EQ(0, List()->CountItems());
		std::vector<BMessage> sent = fTarget.Take();
		ASSERT_EQ(1u, sent.size());
		EXPECT_EQ((uint32)kMsgFolderChanged, sent[0].what);
		EXPECT_EQ(FolderPath({"Docs"}), FolderPath::From(sent[0], "path"));
		EXPECT_EQ(fWindow, sent[0].GetPointer("window", nullptr));

		way.press(fWindow);
		Settle(fWindow);
		EXPECT_EQ(FolderPath(), fWindow->Path());
		EXPECT_STREQ("Files (0)", fWindow->Title());
		EXPECT_EQ(1u, fTarget.Take().size());
		// At the root there is nowhere to go.
		EXPECT_FALSE(static_cast<BButton*>(fWindow->FindView("parent"))->IsEnabled());
		way.press(fWindow);
		Settle(fWindow);
		EXPECT_TRUE(fTarget.Take().empty());
		CloseWindow(fMessenger, fWindow);
	}
}


// Up, without Alt, still moves the selection.
TEST_F(FileListWindowTest, PlainUpStillMovesTheSelection)
{
	Open(FolderPath({"Docs"}));
	Fill({{"a.txt", "TEXT", 1}, {"b.txt", "TEXT", 1}});
	Select(1);
	PressKey(fWindow->FindView("filelist"), Qt::Key_Up);
	Settle(fWindow);
	EXPECT_EQ(0, List()->CurrentSelection());
	EXPECT_EQ(FolderPath({"Docs"}), fWindow->Path());
	EXPECT_TRUE(fTarget.Take().empty());
}


// The file panel of the one window open, by its Qt dialog.
QFileDialog*
UploadPanel()
{
	QFileDialog* found = nullptr;
	// Hidden top-level widgets are listed too, so the panel is found although nothing has opened
	// it.
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		if (QFileDialog* dialog = qobject_cast<QFileDialog*>(widget))
			found = dialog;
	}
	return found;
}


TEST_F(FileListWindowTest, IconButtonsSayWhatTheyDoAndTheUploadPanelWhere)
{
	Open(FolderPath({"Docs", "Old"}), QF_TEST_ASSETS_DIR, FolderPath({"Docs", "Älter"}));
	for (const char* name : {"download", "upload", "parent"}) {
		SCOPED_TRACE(name);
		EXPECT_FALSE(fWindow->FindView(name)->Widget()->toolTip().isEmpty());
	}
	QFileDialog* panel = UploadPanel();
	ASSERT_NE(nullptr, panel);
	EXPECT_EQ(QString("Upload to Docs/Älter"), panel->windowTitle());
	EXPECT_EQ(QDir::homePath(), panel->directory().absolutePath());

	fWindow->PostMessage(FileListWindow::kMsgParentFolder);
	fWindow->PostMessage(FileListWindow::kMsgParentFolder);
	Settle(fWindow);
	EXPECT_EQ(QString("Upload to the server's root folder"), panel->windowTitle());
}


TEST_F(FileListWindowTest, RequestsCarryTheServersOwnBytesForAName)
{
	Open(FolderPath({"Caf\x8E"}), QF_TEST_ASSETS_DIR, FolderPath({"Caf\xC3\xA9"}));
	EXPECT_STREQ("Files — Caf\xC3\xA9", fWindow->Title());
	BMessage listing(kMsgFileEntry);
	fWindow->Path().AddTo(&listing, "path");
	const char* names[][3] = {{"Men\xC3\xBC", "Men\x9F", "fldr"},
		{"\xEF\xBF\xBD.txt", "\xFF.txt", "TEXT"}};
	for (const auto& entry : names) {
		listing.AddString("name", entry[0]);
		listing.AddString("rawname", entry[1]);
		listing.AddString("type", entry[2]);
		listing.AddString("creator", "ttxt");
		listing.AddInt32("size", 5);
	}
	fWindow->PostMessage(&listing);
	Settle(fWindow);
	ASSERT_EQ(2, List()->CountItems());
	EXPECT_STREQ("Files — Caf\xC3\xA9 (2)", fWindow->Title());
	EXPECT_STREQ("Men\xC3\xBC", dynamic_cast<FileItem*>(List()->ItemAt(0))->FileName());

	for (int32 index : {0, 1}) {
		Select(index);
		List()->Invoke();
		Settle(fWindow);
	}
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(2u, sent.size());
	EXPECT_EQ((uint32)kMsgOpenFolder, sent[0].what);
	EXPECT_EQ(FolderPath({"Caf\x8E", "Men\x9F"}), FolderPath::From(sent[0], "path"));
	EXPECT_EQ(FolderPath({"Caf\xC3\xA9", "Men\xC3\xBC"}), FolderPath::From(sent[0], "title"));
	EXPECT_EQ((uint32)kMsgDownloadFile, sent[1].what);
	EXPECT_EQ(FolderPath({"Caf\x8E"}), FolderPath::From(sent[1], "path"));
	EXPECT_STREQ("\xFF.txt", sent[1].GetString("rawname", ""));
	EXPECT_STREQ("\xEF\xBF\xBD.txt", sent[1].GetString("name", ""));
}


// Nothing selected asks for nothing; a folder's row asks for the whole folder.
TEST_F(FileListWindowTest, DownloadButtonSaysWhetherItIsAFolder)
{
	Open(FolderPath({"Docs"}));
	Fill({{"Sub", "fldr", 0}, {"c.txt", "TEXT", 5}});
	ClickButton(fWindow, "download");
	Settle(fWindow);
	EXPECT_TRUE(fTarget.Take().empty());

	const std::pair<int32, const char*> rows[] = {{0, "Sub"}, {1, "c.txt"}};
	for (const auto& [index, name] : rows) {
		Select(index);
		ClickButton(fWindow, "download");
		Settle(fWindow);
		std::vector<BMessage> sent = fTarget.Take();
		ASSERT_EQ(1u, sent.size());
		EXPECT_EQ((uint32)kMsgDownloadFile, sent[0].what);
		EXPECT_EQ(FolderPath({"Docs"}), FolderPath::From(sent[0], "path"));
		EXPECT_STREQ(name, sent[0].GetString("name", ""));
		EXPECT_EQ(index == 0, sent[0].GetBool("folder", index != 0)) << name;
	}
}


TEST_F(FileListWindowTest, PanelChoiceBecomesAnUploadRequest)
{
	Open(FolderPath());
	fs::path file = fs::temp_directory_path() / ("notes-" + std::to_string(getpid()) + ".txt");
	std::ofstream(file) << std::string(5000, 'n');
	BMessage chosen(kMsgUploadFile);
	entry_ref ref(file.c_str());
	chosen.AddRef("refs", &ref);
	fWindow->PostMessage(&chosen);
	fWindow->PostMessage(kMsgUploadFile);
	Settle(fWindow);
	fs::remove(file);

	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ(FolderPath(), FolderPath::From(sent[0], "path"));
	EXPECT_EQ(file.filename().string(), sent[0].GetString("name", ""));
	EXPECT_EQ(file.string(), sent[0].GetString("localpath", ""));
	EXPECT_EQ(5000, sent[0].GetInt64("size", 0));
}


TEST_F(FileListWindowTest, ClosingTellsTheTarget)
{
	Open(FolderPath());
	FileListWindow* window = fWindow;
	CloseBox(fWindow);
	ProcessEvents();
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ((uint32)kMsgFileWinClosed, sent[0].what);
	EXPECT_EQ(window, sent[0].GetPointer("window"));
	fWindow = nullptr;
}


// The main window may be gone by the time a folder window closes (it was asked to quit on a
// disconnect just before the application ended); its notice then goes nowhere.
TEST(FileListWindowLifetimeTest, ClosingAfterItsTargetIsGoneTouchesNothing)
{
	TargetLooper* target = new TargetLooper();
	FileListWindow* window = new FileListWindow(BRect(200, 150, 560, 500), target,
		FolderPath({"Docs"}), "");
	window->Show();
	BMessenger messenger(window);
	Settle(window);
	target->Lock();
	target->Quit();
	CloseBox(window);
	EXPECT_TRUE(RunUntil([&] { return !messenger.IsValid(); }));
}

} // namespace

namespace {

// Info and Download act on the selection: greyed without one, also when the listing that
// held it is replaced.
TEST_F(FileListWindowTest, InfoAndDownloadNeedASelection)
{
	Open(FolderPath({"Docs"}));
	Fill({{"Sub", "fldr", 0}, {"c.txt", "TEXT", 5}});
	auto enabled = [&](const char* name) {
		return dynamic_cast<BButton*>(fWindow->FindView(name))->IsEnabled();
	};
	const struct {
		const char* step;
		std::function<void()> act;
		bool selected;
	} steps[] = {
		{"listed", [] {}, false},
		{"selected", [&] { Select(1); }, true},
		{"deselected", [&] { List()->DeselectAll(); Settle(fWindow); }, false},
		{"selected again", [&] { Select(0); }, true},
		{"listing cleared", [&] {
			fWindow->PostMessage(FileListWindow::kMsgFileClear);
			Settle(fWindow);
		}, false}
	};
	for (const auto& step : steps) {
		step.act();
		EXPECT_EQ(step.selected, enabled("info")) << step.step;
		EXPECT_EQ(step.selected, enabled("download")) << step.step;
	}
}


// The account's privileges grey out Download and Upload, and a double click asks for no
// download where the button is greyed; the form that tells nothing keeps both.
TEST_F(FileListWindowTest, PrivilegesGateDownloadAndUpload)
{
	Open(FolderPath({"Docs"}));
	Fill({{"a.txt", "TEXT", 5}});
	Select(0);
	const uint8 downloadOnly[8] = {0x20, 0, 0, 0, 0, 0, 0, 0};
	const uint8 uploadOnly[8] = {0x40, 0, 0, 0, 0, 0, 0, 0};
	const uint8 everything[8] = {0xff, 0xf3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};
	const struct {
		AccessPrivileges privileges;
		bool download;
		bool upload;
	} cases[] = {
		{AccessPrivileges::FromField(downloadOnly, 8), true, false},
		{AccessPrivileges::FromField(uploadOnly, 8), false, true},
		{AccessPrivileges::FromField(everything, 8), true, true},
		{AccessPrivileges(), true, true}
	};
	for (const auto& entry : cases) {
		BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
		entry.privileges.AddTo(&changed);
		fWindow->PostMessage(&changed);
		Settle(fWindow);
		BButton* download = dynamic_cast<BButton*>(fWindow->FindView("download"));
		EXPECT_EQ(entry.download, download->IsEnabled());
		EXPECT_EQ(entry.upload,
			dynamic_cast<BButton*>(fWindow->FindView("upload"))->IsEnabled());

		fTarget.Take();
		fWindow->PostMessage(FileListWindow::kMsgFileInvoked);
		Settle(fWindow);
		EXPECT_EQ(entry.download ? 1u : 0u, fTarget.Take().size());
	}
}


// The answer to a file request the main window hands back: the server's refusal, or the line
// for a request it left unanswered, until a request is done.
TEST_F(FileListWindowTest, AnswersToFileRequestsAreShownUntilOneIsDone)
{
	Open(FolderPath({"Docs"}));
	BStringView* status = dynamic_cast<BStringView*>(fWindow->FindView("status"));
	BMessage silent(kHLNoAnswer);
	silent.AddString("what", "the move of a.txt");
	BMessage refused(kHLTaskError);
	refused.AddString("error", "You are not allowed to move files.");
	const std::pair<BMessage*, const char*> answers[] = {
		{&silent, "The server did not answer: the move of a.txt"},
		{&refused, "You are not allowed to move files."},
	};
	for (const auto& [answer, shown] : answers) {
		fWindow->PostMessage(answer);
		Settle(fWindow);
		EXPECT_STREQ(status->Text(), shown);
	}
	fWindow->PostMessage(kHLFileChanged);
	Settle(fWindow);
	EXPECT_STREQ(status->Text(), "");
}


// Bit 5 makes folders, bits 0 and 6 delete; where the privileges can be believed, a command
// they do not cover is greyed and its key does nothing.
TEST_F(FileListWindowTest, PrivilegesGateNewFolderDeleteAndAlias)
{
	Open(FolderPath({"Docs"}));
	Fill({{"a.txt", "TEXT", 5}});
	const uint8 none[8] = {0x20, 0, 0, 0, 0, 0, 0, 0};
	const uint8 manage[8] = {0x86, 0, 0, 0x01, 0, 0, 0, 0};
	const struct {
		AccessPrivileges privileges;
		bool allowed;
	} cases[] = {
		{AccessPrivileges::FromField(none, 8), false},
		{AccessPrivileges::FromField(manage, 8), true},
		{AccessPrivileges(), true}
	};
	for (const auto& entry : cases) {
		BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
		entry.privileges.AddTo(&changed);
		fWindow->PostMessage(&changed);
		Settle(fWindow);
		EXPECT_EQ(entry.allowed,
			dynamic_cast<BButton*>(fWindow->FindView("newfolder"))->IsEnabled());
		FileListView* list = dynamic_cast<FileListView*>(List());
		std::unique_ptr<BPopUpMenu> menu(list->BuildMenu());
		EXPECT_EQ(entry.allowed, menu->FindItem("Delete")->IsEnabled());
		EXPECT_EQ(entry.allowed, menu->FindItem("Make Alias")->IsEnabled());

		Select(0);
		fWindow->PostMessage(FileListWindow::kMsgDeleteSelected);
		Settle(fWindow);
		BWindow* ask = LastWindowTitled("Delete");
		EXPECT_EQ(entry.allowed, ask != nullptr);
		if (ask != nullptr && ask->Lock())
			ask->Quit();
	}
}

}	// namespace


// The info window's values start in one column, whatever the width of their labels.
TEST(FileInfoWindowTest, ValuesStartInOneColumn)
{
	BMessage info;
	FolderPath({"Docs"}).AddTo(&info, "path");
	info.AddString("name", "notes.txt");
	info.AddString("kind", "Text file");
	info.AddString("creator", "ttxt");
	info.AddInt64("size", 1234);
	info.AddInt64("created", 1700000000);
	info.AddInt64("modified", 1700086400);
	FileInfoWindow* window = new FileInfoWindow(info, 0, true, true, BMessenger());
	window->Show();
	BMessenger messenger(window);
	Settle(window);
	ASSERT_TRUE(window->Lock());
	float left = window->FindView("kind")->ConvertToScreen(BPoint(0, 0)).x;
	float labelRight = 0;
	for (const char* name : {"kind", "creator", "size", "created", "modified"}) {
		BView* value = window->FindView(name);
		ASSERT_NE(nullptr, value) << name;
		EXPECT_FLOAT_EQ(left, value->ConvertToScreen(BPoint(0, 0)).x) << name;
		BView* label = window->FindView((std::string(name) + "label").c_str());
		labelRight = std::max(labelRight, label->ConvertToScreen(label->Bounds()).right);
	}
	EXPECT_LT(labelRight, left) << "a label runs into its value";
	window->Unlock();
	CloseWindow(messenger, window);
}
