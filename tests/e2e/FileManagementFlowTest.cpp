/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Managing a server's files through the folder windows, against the loopback server in both
// servers' forms: Get Info, rename and comment, New Folder, Delete of several rows, sorting by
// the column headers, and what the window says when the server refuses or names nothing.
// After each change the server's tree is what the user asked.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "FileColumnHeader.h"
#include "FileItem.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

// Runs a real main window against a loopback server in the same process, once for each server
// form. The fixture logs in and opens the root folder window; a test then acts through synthetic
// clicks, keys, drags and posted messages. Windows and server answer in their own time, so a test
// polls with RunUntil or an Await helper before it relies on a result. Most outcomes are checked
// both in the rows or status line and in the server's own tree. A Tree maps full paths to
// contents, and a folder's path ends in "/" with empty contents.
typedef std::map<std::string, std::string> Tree;


// The parameter is the server's form. Server and windows are made anew for each test, so a test
// may change the tree freely without affecting the next.
class FileManagementFlow : public ::testing::TestWithParam<FileManager::Form> {
protected:
	void SetUp() override
	{
		// Set before Start, so the whole session runs in one form.
		fServer.FileManagement().SetForm(GetParam());
		FileTree& files = fServer.Files();
		// The files are added out of name order, so that the listing's order can be told from a
		// sorted one. Docs is never added by itself: it exists because readme.txt is put in it,
		// and makes the fourth root row.
		files.AddFile("", "b.txt", "bbbb");
		files.AddFile("", "a.txt", "aaa");
		files.AddFile("", "c.jpg", std::string(3000, 'c'), "JPEG", "8BIM");
		files.AddFile("Docs", "readme.txt", "Read me.");
		fServer.AddAccount("adm", "pw", true);
		fServer.SetAgreement("", HotlineServer::kAgreementNotSent);
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_NE(nullptr, AwaitWindow("Chat"));
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		// The cast keeps the port's 16 bits, though a port above 32767 turns negative: 50000
		// travels as -15536.
		request.AddInt16("port", (int16)fServer.Port());
		request.AddString("login", "adm");
		request.AddString("password", "pw");
		fWindow->PostMessage(&request);
		// The button becoming enabled is the sign that the login is through; a click before that
		// would land on a disabled button.
		ASSERT_TRUE(RunUntil([&] {
			return static_cast<BButton*>(fWindow->FindView("files"))->IsEnabled(); }));
		Click(static_cast<BButton*>(fWindow->FindView("files")));
		// The title carries the number of rows, so waiting for "Files (4)" waits for the listing
		// as well as for the window.
		fFolder = AwaitWindow("Files (4)");
		ASSERT_NE(nullptr, fFolder);
	}

	void TearDown() override
	{
		// The order matters: the windows go first, while the server still runs, then the
		// "HL:Cleanup" thread has to end, and only then does the server stop. find_thread gives a
		// negative value once no thread has that name.
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	// Looks in fFolder, the root window, so it can be used only after SetUp has found it. For
	// another window, use the helpers that take a window.
	BListView* List() const { return static_cast<BListView*>(fFolder->FindView("filelist")); }

	// The names are copied out in display order, so the result can be kept while the list changes.
	std::vector<std::string> Rows() const
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < List()->CountItems(); i++)
			names.push_back(static_cast<FileItem*>(List()->ItemAt(i))->FileName());
		return names;
	}

	void ClickRow(const std::string& name)
	{
		std::vector<std::string> rows = Rows();
		int32 index = (int32)(std::find(rows.begin(), rows.end(), name) - rows.begin());
		// A name that isn't listed gives an index equal to the number of rows, which fails here.
		// The assertion leaves only this helper; the calling test goes on.
		ASSERT_LT(index, (int32)rows.size()) << name;
		BRect frame = List()->ItemFrame(index);
		ClickAt(List(), BPoint(frame.left + 30, (frame.top + frame.bottom) / 2));
	}

	// The order counts too, so this waits for a sort as well as for rows that come or go. An empty
	// vector waits for an empty list.
	bool AwaitRows(const std::vector<std::string>& rows)
	{
		return RunUntil([&] { return Rows() == rows; });
	}

	// Also streamed into failed expectations, so that a failure shows what the window last said.
	const char* Status() const
	{
		return static_cast<BStringView*>(fFolder->FindView("status"))->Text();
	}

	static void SetField(BWindow* window, const char* name, const char* text)
	{
		// A window's views may be changed from another thread only while the window is locked.
		ASSERT_TRUE(window->Lock());
		static_cast<BTextControl*>(window->FindView(name))->SetText(text);
		window->Unlock();
	}

	static const char* Label(BWindow* window, const char* name)
	{
		return static_cast<BStringView*>(window->FindView(name))->Text();
	}

	bool IsA() const { return GetParam() == FileManager::kFormA; }

	// The buttons are those held after the event: the left one for a press or a move, none for a
	// release. sendEvent returns only when the widget has handled the event, so a sequence of
	// calls keeps its order and the event can live on the stack.
	static void Mouse(QWidget* widget, QEvent::Type type, QPointF where,
		Qt::MouseButtons buttons)
	{
		QMouseEvent event(type, where, widget->mapToGlobal(where), Qt::LeftButton, buttons,
			Qt::NoModifier);
		QCoreApplication::sendEvent(widget, &event);
	}

	// Gives the point in the list's own coordinates. A missing row is recorded as a failure but
	// doesn't stop the test, which goes on with the point (0, 0).
	static QPointF RowPoint(BWindow* window, const std::string& name)
	{
		BListView* list = static_cast<BListView*>(window->FindView("filelist"));
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (name == static_cast<FileItem*>(list->ItemAt(i))->FileName()) {
				BRect frame = list->ItemFrame(i);
				return QPointF(30, (frame.top + frame.bottom) / 2);
			}
		}
		ADD_FAILURE() << "no row " << name;
		return QPointF();
	}

	// Presses on the row, drags it and lets go over the point of the widget.
	static void DragRow(BWindow* window, const std::string& name, QWidget* target,
		QPointF where)
	{
		QWidget* list = window->FindView("filelist")->Widget();
		QPointF from = RowPoint(window, name);
		Mouse(list, QEvent::MouseButtonPress, from, Qt::LeftButton);
		// Without a move between press and release this would be a plain click.
		Mouse(list, QEvent::MouseMove, from + QPointF(0, 25), Qt::LeftButton);
		// The release goes straight to the target widget, with the point in that widget's
		// coordinates, not the source list's.
		Mouse(target, QEvent::MouseButtonRelease, where, Qt::NoButton);
	}

	// The title must show exactly this number of rows, so a test that adds something to Docs first
	// has to pass the new count. Gives null when no such window comes.
	BWindow* OpenDocs(int32 rows = 1)
	{
		QPointF docs = RowPoint(fFolder, "Docs");
		DoubleClickAt(List(), BPoint(docs.x(), docs.y()));
		BWindow* window = AwaitWindow("Files — Docs (" + std::to_string(rows) + ")");
		if (window != nullptr) {
			// Side by side on the screen, which is 800 pixels wide offscreen.
			fFolder->MoveTo(10, 20);
			window->MoveTo(410, 20);
			ProcessEvents();
		}
		return window;
	}

	HotlineServer fServer;
	// Made with new and not deleted here; QuitAllWindows ends it in TearDown.
	MainWindow* fWindow = nullptr;
	BWindow* fFolder = nullptr;
};


TEST_P(FileManagementFlow, InfoShowsTheFileAndSaveRenamesAndComments)
{
	ClickRow("c.jpg");
	PressKey(List(), Qt::Key_I, Qt::ControlModifier);
	BWindow* info = AwaitWindow("Info — c.jpg");
	ASSERT_NE(nullptr, info);
	// 3000 / 1024 is 2.93, shown with one decimal.
	EXPECT_STREQ(Label(info, "size"), "2.9 KiB (3000 bytes)");
	EXPECT_STREQ(Label(info, "kind"), "JPEG");
	EXPECT_STRNE(Label(info, "created"), "—");
	EXPECT_STREQ(Label(info, "note"), "");

	SetField(info, "name", "d.jpg");
	SetField(info, "comment", "a picture");
	Click(static_cast<BButton*>(info->FindView("save")));
	// The renamed file keeps its place in the listing, third, where c.jpg was.
	ASSERT_TRUE(AwaitRows({"b.txt", "a.txt", "d.jpg", "Docs"})) << Status();
	FileTree::Entry entry;
	ASSERT_TRUE(fServer.Files().Find("", "d.jpg", &entry));
	EXPECT_EQ(entry.comment, "a picture");
	// The old name must be gone as well, which tells a rename from a copy.
	EXPECT_FALSE(fServer.Files().Find("", "c.jpg", &entry));
}


TEST_P(FileManagementFlow, ANewFolderAndADeleteOfSeveralRowsAfterAsking)
{
	PressKey(List(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
	BWindow* prompt = AwaitWindow("New Folder");
	ASSERT_NE(nullptr, prompt);
	SetField(prompt, "field", "Made");
	Click(static_cast<BButton*>(prompt->FindView("act")));
	ASSERT_TRUE(RunUntil([&] { return Rows().size() == 5; })) << Status();
	EXPECT_EQ(fServer.Files().Snapshot().count("Made/"), 1u);

	PressKey(List(), Qt::Key_A, Qt::ControlModifier);
	// Selections count from 0, so index 4 is the fifth selected row. Delete pressed before all
	// five are selected would ask about fewer.
	ASSERT_TRUE(RunUntil([&] { return List()->CurrentSelection(4) >= 0; }));
	PressKey(List(), Qt::Key_Delete);
	BWindow* ask = AwaitWindow("Delete");
	ASSERT_NE(nullptr, ask);
	EXPECT_STREQ(Label(ask, "question"), "Delete 5 items? It cannot be undone.");
	// Five rows but six entries, since Docs/readme.txt counts here too. All six are still there
	// while the question is open.
	EXPECT_EQ(fServer.Files().Snapshot().size(), 6u);
	Click(static_cast<BButton*>(ask->FindView("act")));
	ASSERT_TRUE(AwaitRows({})) << Status();
	// An empty tree shows that deleting Docs took its readme.txt along.
	EXPECT_EQ(fServer.Files().Snapshot(), Tree());
}


TEST_P(FileManagementFlow, OneRowIsNamedWhenDeletedAndCancelKeepsIt)
{
	ClickRow("b.txt");
	PressKey(List(), Qt::Key_Delete);
	BWindow* ask = AwaitWindow("Delete");
	ASSERT_NE(nullptr, ask);
	EXPECT_STREQ(Label(ask, "question"), "Delete b.txt? It cannot be undone.");
	Click(static_cast<BButton*>(ask->FindView("cancel")));
	ASSERT_TRUE(RunUntil([] { return WindowTitled("Delete") == nullptr; }));
	EXPECT_EQ(fServer.Files().Snapshot().count("b.txt"), 1u);
}


TEST_P(FileManagementFlow, TheServersRefusalIsShownInTheWindow)
{
	ClickRow("b.txt");
	// Removed behind the window's back: the row stays listed and selected, so the client still
	// asks for a delete that the server must refuse.
	fServer.Files().Remove("", "b.txt");
	PressKey(List(), Qt::Key_Delete);
	BWindow* ask = AwaitWindow("Delete");
	ASSERT_NE(nullptr, ask);
	Click(static_cast<BButton*>(ask->FindView("act")));
	std::string expected = IsA() ? "No such file or directory"
		: "Cannot delete file b.txt because it does not exist or cannot be found.";
	EXPECT_TRUE(RunUntil([&] { return expected == Status(); })) << Status();
}


TEST_P(FileManagementFlow, InfoOfAFileThatIsGone)
{
	ClickRow("a.txt");
	fServer.Files().Remove("", "a.txt");
	PressKey(List(), Qt::Key_I, Qt::ControlModifier);
	// Form A answers with an error, which goes to the status line and opens no Info window. Form B
	// answers as if the file were there, with size 0 and no dates, so the window opens and its
	// note has to tell the user.
	if (IsA()) {
		EXPECT_TRUE(RunUntil([&] {
			return std::string("No such file or directory") == Status(); })) << Status();
		EXPECT_EQ(nullptr, WindowTitled("Info — a.txt"));
		return;
	}
	BWindow* info = AwaitWindow("Info — a.txt");
	ASSERT_NE(nullptr, info);
	EXPECT_STREQ(Label(info, "size"), "0 B");
	EXPECT_STREQ(Label(info, "created"), "—");
	EXPECT_STREQ(Label(info, "note"),
		"The server answered with size 0 and no dates: it may have no such file.");
}


TEST_P(FileManagementFlow, ColumnsSortFoldersFirstAndAgainReverses)
{
	EXPECT_EQ(Rows(), (std::vector<std::string> {"b.txt", "a.txt", "c.jpg", "Docs"}));
	FileColumnHeader* header = static_cast<FileColumnHeader*>(fFolder->FindView("columns"));
	// The click points are worked out from a row's width, because the header's columns follow
	// those of the rows.
	BRect frame = List()->ItemFrame(0);
	float kindLeft = FileItem::KindColumnLeft(frame.Width());
	BPoint name(40, 5);
	BPoint kind(kindLeft + 5, 5);
	BPoint size(FileItem::SizeColumnRight(frame.Width()) - 5, 5);
	// Checks the point first, so that a changed column layout fails here and not as a puzzling
	// wrong order.
	ASSERT_EQ(header->ColumnAt(size), FileColumnHeader::kColumnSize);

	// Each click starts from the state the one before left: the first on a column sorts upwards,
	// the second reverses it, and Docs stays on top both times. By size the files are 3, 4 and
	// 3000 bytes. By kind c.jpg comes before the two text files, which then go by name.
	const std::pair<BPoint, std::vector<std::string>> clicks[] = {
		{name, {"Docs", "a.txt", "b.txt", "c.jpg"}},
		{name, {"Docs", "c.jpg", "b.txt", "a.txt"}},
		{size, {"Docs", "a.txt", "b.txt", "c.jpg"}},
		{size, {"Docs", "c.jpg", "b.txt", "a.txt"}},
		{kind, {"Docs", "c.jpg", "a.txt", "b.txt"}},
	};
	for (const auto& [where, rows] : clicks) {
		ClickAt(header, where);
		EXPECT_TRUE(AwaitRows(rows)) << where.x;
	}
	// A new listing keeps the order the user chose.
	fServer.Files().AddFile("", "0.txt", "");
	// The file added on the server doesn't show by itself; making a folder brings the new listing.
	PressKey(List(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
	BWindow* prompt = AwaitWindow("New Folder");
	ASSERT_NE(nullptr, prompt);
	SetField(prompt, "field", "Zed");
	Click(static_cast<BButton*>(prompt->FindView("act")));
	EXPECT_TRUE(AwaitRows({"Docs", "Zed", "c.jpg", "0.txt", "a.txt", "b.txt"}));
}


TEST_P(FileManagementFlow, RowsMoveByDragToAnotherWindowAFolderRowAndTheUpButton)
{
	BWindow* docs = OpenDocs();
	ASSERT_NE(nullptr, docs);
	QWidget* docsList = docs->FindView("filelist")->Widget();
	// Ten pixels above the list's bottom edge is below its only row, so the drop is on the folder
	// shown and not on a row.
	DragRow(fFolder, "a.txt", docsList, QPointF(40, docsList->height() - 10));
	ASSERT_TRUE(AwaitWindow("Files — Docs (2)") != nullptr) << Status();
	EXPECT_TRUE(AwaitRows({"b.txt", "c.jpg", "Docs"}));

	// This drop is on a folder's row in the same list; the open Docs window must still take in the
	// new file.
	DragRow(fFolder, "b.txt", List()->Widget(), RowPoint(fFolder, "Docs"));
	ASSERT_TRUE(AwaitWindow("Files — Docs (3)") != nullptr) << Status();

	QWidget* up = docs->FindView("parent")->Widget();
	DragRow(docs, "readme.txt", up, QPointF(up->width() / 2.0, up->height() / 2.0));
	EXPECT_TRUE(AwaitRows({"c.jpg", "Docs", "readme.txt"})) << Status();
	Tree expected = {{"c.jpg", std::string(3000, 'c')}, {"Docs/", ""},
		{"Docs/a.txt", "aaa"}, {"Docs/b.txt", "bbbb"}, {"readme.txt", "Read me."}};
	// Comparing the whole tree also shows that no copy stayed behind and that the contents came
	// through.
	EXPECT_EQ(fServer.Files().Snapshot(), expected);
}


// Nothing is asked to move into the folder it is in, nor a folder into itself or into a
// folder below it; only the last drop here, into Docs, sends a move.
TEST_P(FileManagementFlow, NothingMovesIntoWhereItIsOrIntoItself)
{
	fServer.Files().AddFolder("Docs/Inner");
	BWindow* docs = OpenDocs(2);
	ASSERT_NE(nullptr, docs);
	QWidget* docsList = docs->FindView("filelist")->Widget();
	QPointF docsEnd(40, docsList->height() - 10);
	// In turn: Docs onto its own row, into its own window, and onto Inner below it; then b.txt
	// onto c.jpg, which is no folder, so the target is the root where b.txt already is.
	DragRow(fFolder, "Docs", List()->Widget(), RowPoint(fFolder, "Docs"));
	DragRow(fFolder, "Docs", docsList, docsEnd);
	DragRow(fFolder, "Docs", docsList, RowPoint(docs, "Inner"));
	DragRow(fFolder, "b.txt", List()->Widget(), RowPoint(fFolder, "c.jpg"));
	DragRow(fFolder, "a.txt", docsList, docsEnd);
	// Waiting for the one real move to show gives any wrongly sent earlier one time to reach the
	// server's record before it is counted.
	ASSERT_TRUE(AwaitWindow("Files — Docs (3)") != nullptr) << Status();
	int moves = 0;
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		moves += received.transaction.type == kCmdMoveFile;
	EXPECT_EQ(moves, 1);
}


// A "/" in a name stays in it: in the folder "a/b", not "b" inside "a", the file "a/b.txt"
// is renamed "c/d.txt" and dragged onto the Up button, which moves it to the root.
TEST_P(FileManagementFlow, ASlashInANameStaysInItThroughRenameAndMove)
{
	// Child makes a path whose single part is named "a/b"; the plain string "a/b" two lines on is
	// a path of two parts.
	std::string folder = FileTree::Child("", "a/b");
	fServer.Files().AddFile(folder, "a/b.txt", "slashed");
	// The decoy has the same file name at the place a wrongly split path would lead to, so a
	// mistake would change it.
	fServer.Files().AddFile("a/b", "a/b.txt", "decoy");
	Click(static_cast<BButton*>(fWindow->FindView("files")));
	// Four rows from the set-up, plus the folders "a/b" and "a".
	ASSERT_TRUE(RunUntil([&] { return Rows().size() == 6; }));
	QPointF row = RowPoint(fFolder, "a/b");
	DoubleClickAt(List(), BPoint(row.x(), row.y()));
	BWindow* slashed = AwaitWindow("Files — a/b (1)");
	ASSERT_NE(nullptr, slashed);

	BListView* list = static_cast<BListView*>(slashed->FindView("filelist"));
	row = RowPoint(slashed, "a/b.txt");
	ClickAt(list, BPoint(row.x(), row.y()));
	PressKey(list, Qt::Key_I, Qt::ControlModifier);
	BWindow* info = AwaitWindow("Info — a/b.txt");
	ASSERT_NE(nullptr, info);
	SetField(info, "name", "c/d.txt");
	Click(static_cast<BButton*>(info->FindView("save")));
	FileTree::Entry entry;
	ASSERT_TRUE(RunUntil([&] { return fServer.Files().Find(folder, "c/d.txt", &entry); }));

	QWidget* up = slashed->FindView("parent")->Widget();
	// DragRow finds the row by its name, so the list must show the new name before the drag.
	ASSERT_TRUE(RunUntil([&] {
		return list->CountItems() == 1
			&& BString("c/d.txt") == static_cast<FileItem*>(list->ItemAt(0))->FileName();
	}));
	DragRow(slashed, "c/d.txt", up, QPointF(up->width() / 2.0, up->height() / 2.0));
	ASSERT_TRUE(RunUntil([&] { return fServer.Files().Find("", "c/d.txt", &entry); }));
	// The contents tell which of the two files was moved.
	EXPECT_EQ("slashed", entry.contents);
	EXPECT_FALSE(fServer.Files().Find(folder, "c/d.txt", &entry));
	ASSERT_TRUE(fServer.Files().Find("a/b", "a/b.txt", &entry));
	EXPECT_EQ("decoy", entry.contents);
	EXPECT_TRUE(AwaitRows({"b.txt", "a.txt", "c.jpg", "Docs", "a/b", "a", "c/d.txt"}))
		<< Status();
}


// Two files and a folder dropped on a folder row: the files go into that folder, and the
// folder is made there with its sub-folders and all their files.
TEST_P(FileManagementFlow, FilesAndAFolderDroppedFromTheDesktopAreUploadedIntoTheFolderUnderThem)
{
	namespace fs = std::filesystem;
	// The process id keeps test programs running at the same time out of each other's folders.
	fs::path dir = fs::temp_directory_path() / ("qf-drop-" + std::to_string(getpid()));
	fs::create_directories(dir / "Inner" / "Deeper");
	std::string deep(70000, '\0');
	// i * 31 alone would repeat every 256 bytes; i / 255 shifts the pattern as it goes on. Byte 0
	// is 0 and byte 256 is 7936 + 1, which is 1 modulo 256. Lost or misplaced blocks therefore
	// show up in the comparison.
	for (size_t i = 0; i < deep.size(); i++)
		deep[i] = static_cast<char>(i * 31 + i / 255);
	// Each stream is a temporary that closes at the end of its statement, so the files are
	// complete on disk before the drop.
	std::ofstream(dir / "one.txt") << "first dropped";
	std::ofstream(dir / "two.bin") << std::string(20000, 'x');
	std::ofstream(dir / "Inner" / "inner.txt") << "inside";
	std::ofstream(dir / "Inner" / "Deeper" / "deep.bin", std::ios::binary) << deep;
	// The events keep only a pointer to this data, so it has to outlive both of them.
	QMimeData data;
	data.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "one.txt").string())),
		QUrl::fromLocalFile(QString::fromStdString((dir / "two.bin").string())),
		QUrl::fromLocalFile(QString::fromStdString((dir / "Inner").string()))});
	// The rows are in the list's viewport, where a drop from the desktop arrives.
	QWidget* rows = static_cast<QAbstractScrollArea*>(List()->Widget())->viewport();
	QPointF docs = RowPoint(fFolder, "Docs");
	QDragEnterEvent enter(docs.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
		Qt::NoModifier);
	QCoreApplication::sendEvent(rows, &enter);
	// Qt gives a drop only to a widget that accepted the drag entering it, so a refusal here would
	// mean no drop for a real user.
	ASSERT_TRUE(enter.isAccepted());
	QDropEvent drop(docs, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(rows, &drop);

	Tree expected = {{"a.txt", "aaa"}, {"b.txt", "bbbb"}, {"c.jpg", std::string(3000, 'c')},
		{"Docs/", ""}, {"Docs/readme.txt", "Read me."}, {"Docs/one.txt", "first dropped"},
		{"Docs/two.bin", std::string(20000, 'x')}, {"Docs/Inner/", ""},
		{"Docs/Inner/inner.txt", "inside"}, {"Docs/Inner/Deeper/", ""},
		{"Docs/Inner/Deeper/deep.bin", deep}};
	// The uploads finish one after another, so the whole tree is polled until it matches. EXPECT
	// lets the test go on to remove the folder even when it never does.
	EXPECT_TRUE(RunUntil([&] { return fServer.Files().Snapshot() == expected; }));
	fs::remove_all(dir);
}


// One server names the alias as asked; the other keeps the original's name, which is taken
// beside it, and says so.
TEST_P(FileManagementFlow, MakeAliasBesideTheOriginal)
{
	ClickRow("a.txt");
	// The command names no file: it works on the selected row, so the click has to come first.
	fFolder->PostMessage(FileListWindow::kMsgMakeAlias);
	if (IsA()) {
		ASSERT_TRUE(AwaitRows({"b.txt", "a.txt", "c.jpg", "Docs", "a.txt alias"})) << Status();
		// The tree shows an alias as an arrow and the original's path. A missing alias would read
		// as an empty string and fail the comparison.
		EXPECT_EQ(fServer.Files().Snapshot()["a.txt alias"], "-> /a.txt");
		return;
	}
	EXPECT_TRUE(RunUntil([&] { return std::string("Error creating alias") == Status(); }))
		<< Status();
	// Still the five entries of the set-up: three files, Docs and its readme.txt.
	EXPECT_EQ(fServer.Files().Snapshot().size(), 5u);
}


// Runs every test above once for each form; the function's result ends the test's name, as in
// "/A", so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothForms, FileManagementFlow,
	testing::Values(FileManager::kFormA, FileManager::kFormB),
	[](const testing::TestParamInfo<FileManager::Form>& info) {
		return info.param == FileManager::kFormA ? std::string("A") : std::string("B");
	});

}	// namespace
