/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The file windows as the program shows them: the Files button on a server with folders,
// files of several kinds and a banner.

#include "FileScenes.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <ListView.h>
#include <StringItem.h>
#include <Window.h>

#include "BannerView.h"
#include "ConnectWindow.h"
#include "FileColumnHeader.h"
#include "FileItem.h"
#include "FileListWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

// Opens the file windows in the states the pictures need, against one loopback server that is
// filled on first use and shared by all scenes. Each scene starts from a new main window that is
// logged in and has its banner, then asks for folders by posted message. Window titles carry the
// number of entries, so waiting for a title such as "Files (7)" also waits for the listing. Those
// numbers depend on the tree built here and have to change with it. Windows are locked while their
// rows are selected or they are moved.
HotlineServer&
FileServer()
{
	static HotlineServer server;
	// Once started the server has a port, and the tree must not be added a second time.
	if (server.Port() != 0)
		return server;
	FileTree& files = server.Files();
	files.AddFile("", "Welcome.txt", std::string(812, 'w'));
	files.AddFile("Recipes", "Lemon cake.txt", "Three lemons.");
	files.AddFile("Recipes", "Bread.txt", "Flour, water, salt.");
	// Naming a path creates its folders, so "Old" becomes the third entry of Recipes beside the
	// two files.
	files.AddFile("Recipes/Old", "Soup.txt", "From the garden.");
	files.AddFile("Pictures", "lighthouse.png", std::string(2048, 'p'), "PNGf", "8BIM");
	files.AddFile("Pictures", "harbour.JPG", std::string(150000, 'j'), "JPEG", "8BIM");
	files.AddFile("Pictures", "map.tiff", std::string(3500000, 't'), "TIFF", "8BIM");
	files.AddFile("", "Old tools.sit", std::string(1300000, 's'), "SITD", "SIT!");
	files.AddFile("", "Manual.hqx", std::string(98304, 'h'), "TEXT", "BnHq");
	files.AddFile("", "Notes", std::string(5, 'n'), "TEXT", "ttxt");
	files.AddFolder("Uploads");
	server.SetServerName("Quillfen Demo");
	server.SetAgreement("", HotlineServer::kAgreementNotSent);
	std::ifstream banner(QF_DEMO_BANNER, std::ios::binary);
	// Stream buffer iterators copy every byte, while formatted reading would skip those that look
	// like white space.
	server.SetBanner(std::vector<uint8_t>(std::istreambuf_iterator<char>(banner),
		std::istreambuf_iterator<char>()));
	server.Start();
	return server;
}

// The main window, logged in once the banner has come.
MainWindow*
LoggedInWindow()
{
	HotlineServer& server = FileServer();
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	window->PostMessage(&request);
	BannerView* banner = static_cast<BannerView*>(window->FindView("banner"));
	RunUntil([&] { return banner->HasBitmap(); });
	return window;
}

} // namespace

void
OpenFilesScene()
{
	MainWindow* window = LoggedInWindow();
	window->PostMessage(kMsgToolFiles);
	// Seven entries at the root: Recipes, Pictures and Uploads, and four files.
	RunUntil([] { return WindowTitled("Files (7)") != nullptr; });
	BMessage open(kMsgOpenFolder);
	FolderPath({"Pictures"}).AddTo(&open, "path");
	window->PostMessage(&open);
	RunUntil([] { return WindowTitled("Files — Pictures (3)") != nullptr; });

	BWindow* root = WindowTitled("Files (7)");
	if (root != nullptr && root->Lock()) {
		static_cast<BListView*>(root->FindView("filelist"))->Select(3);
		// Both windows get the same top and lie 400 apart, at 120 and 520, so that the picture is
		// the same each time.
		root->MoveTo(120, 330);
		root->Unlock();
	}
	BWindow* pictures = WindowTitled("Files — Pictures (3)");
	if (pictures != nullptr && pictures->Lock()) {
		pictures->MoveTo(520, 330);
		pictures->Unlock();
	}
}


// Where the main window puts new windows by itself: two folders in free space.
void
OpenPlacedWindowsScene()
{
	MainWindow* window = LoggedInWindow();
	window->PostMessage(kMsgToolFiles);
	RunUntil([] { return WindowTitled("Files (7)") != nullptr; });
	BMessage open(kMsgOpenFolder);
	FolderPath({"Pictures"}).AddTo(&open, "path");
	window->PostMessage(&open);
	// Nothing is moved after this, as the positions the program chose are what the scene shows.
	RunUntil([] { return WindowTitled("Files — Pictures (3)") != nullptr; });
}


void
OpenSameFolderScene()
{
	MainWindow* window = LoggedInWindow();
	BMessage open(kMsgOpenFolder);
	FolderPath({"Recipes"}).AddTo(&open, "path");
	window->PostMessage(&open);
	// The first window has to be filled before the same request is sent again; the count of 2 then
	// proves that a second window opened rather than the first being reused.
	RunUntil([] { return CountWindowsTitled("Files — Recipes (3)") == 1; });
	window->PostMessage(&open);
	RunUntil([] { return CountWindowsTitled("Files — Recipes (3)") == 2; });

	float left = 120;
	for (BWindow* recipes : WindowsTitled("Files — Recipes (3)")) {
		if (!recipes->Lock())
			continue;
		recipes->MoveTo(left, 330);
		recipes->Unlock();
		// Moves on only after a window was placed: the first goes to 120, the second to 520. One
		// that can't be locked leaves no gap.
		left += 400;
	}
}


void
OpenMultiSelectionScene()
{
	MainWindow* window = LoggedInWindow();
	window->PostMessage(kMsgToolFiles);
	RunUntil([] { return WindowTitled("Files (7)") != nullptr; });
	BWindow* root = WindowTitled("Files (7)");
	if (root == nullptr)
		return;
	BMessage sort(FileListWindow::kMsgSortColumn);
	sort.AddInt32("column", FileColumnHeader::kColumnSize);
	root->PostMessage(&sort);
	BListView* list = static_cast<BListView*>(root->FindView("filelist"));
	// Folders come first once the rows are sorted.
	RunUntil([list] { return static_cast<FileItem*>(list->ItemAt(0))->IsFolder()
		&& !static_cast<FileItem*>(list->ItemAt(list->CountItems() - 1))->IsFolder(); });
	if (!root->Lock())
		return;
	// With the three folders in rows 0 to 2, the files are rows 3 to 6. Taking 3, 4 and 6 selects
	// files only and leaves a gap at 5.
	list->Select(3);
	// The second argument adds to the selection; without it each call would replace the one
	// before.
	list->Select(4, true);
	list->Select(6, true);
	root->MoveTo(120, 330);
	root->Unlock();
}


void
OpenFileInfoScene()
{
	MainWindow* window = LoggedInWindow();
	window->PostMessage(kMsgToolFiles);
	RunUntil([] { return WindowTitled("Files (7)") != nullptr; });
	BWindow* root = WindowTitled("Files (7)");
	if (root == nullptr || !root->Lock())
		return;
	BListView* list = static_cast<BListView*>(root->FindView("filelist"));
	// The row is found by its text, so the scene doesn't depend on how the list is sorted.
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (strcmp(static_cast<BStringItem*>(list->ItemAt(i))->Text(), "Old tools.sit") == 0)
			list->Select(i);
	}
	root->MoveTo(80, 330);
	root->Unlock();
	// The message carries no file name, so the selection above has to be made first.
	root->PostMessage(FileListWindow::kMsgInfoBtn);
	RunUntil([] { return WindowTitled("Info — Old tools.sit") != nullptr; });
	BWindow* info = WindowTitled("Info — Old tools.sit");
	if (info != nullptr && info->Lock()) {
		info->MoveTo(480, 330);
		info->Unlock();
	}
}
