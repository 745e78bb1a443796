/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Files, transfers and the banner, driven as a user drives them against the loopback server:
// the Files button, folders opened by double clicks, downloads into the Downloads folder
// beside the program, uploads through the file panel's message, hostile names, broken
// transfers and the banner.

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <OS.h>
#include <Path.h>
#include <Roster.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "BannerView.h"
#include "ConnectWindow.h"
#include "FileItem.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

const rgb_color kGrey = {100, 100, 100, 255};
const rgb_color kGreen = {0, 128, 0, 255};
const rgb_color kDarkGreen = {0, 100, 0, 255};
const rgb_color kRed = {200, 0, 0, 255};


// Bytes of every value, and more than one 16 KiB piece of them.
std::string
BinaryContents(size_t size)
{
	std::string contents(size, '\0');
	for (size_t i = 0; i < size; i++)
		contents[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
	return contents;
}

std::string
ReadFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path
ProgramFolder()
{
	app_info info;
	be_app->GetAppInfo(&info);
	return fs::path(info.ref.path).parent_path();
}

std::vector<uint8_t>
BannerPng(int width, int height)
{
	QImage image(width, height, QImage::Format_RGB32);
	image.fill(QColor(30, 70, 120));
	QByteArray bytes;
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::WriteOnly);
	image.save(&buffer, "PNG");
	return std::vector<uint8_t>(bytes.begin(), bytes.end());
}


class FileFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		fDownloads = ProgramFolder() / "Downloads";
		// Tests may run at once, all writing into the same folder.
		fPrefix = std::string("qf-e2e-")
			+ ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
		// A parametrised test's name holds a slash.
		std::replace(fPrefix.begin(), fPrefix.end(), '/', '-');
		_RemoveOwnFiles();

		FileTree& files = fServer.Files();
		files.AddFolder("Docs/Old");
		files.AddFile("Docs", "readme.txt", "Read me first.\n");
		files.AddFile("Docs/Old", "older.txt", "An older note.\n");
		files.AddFile("", fPrefix + "notes.bin", BinaryContents(40000), "BINA",
			"????");
		files.AddFile("", "photo.JPG", "not really a picture", "JPEG", "8BIM");
		fServer.SetServerName("Loopback");
		fServer.SetAgreement("", HotlineServer::kAgreementNotSent);
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_NE(nullptr, AwaitWindow("Chat"));
		fChat = WindowTitled("Chat");
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0
			&& find_thread("HL:Download") < 0 && find_thread("HL:Upload") < 0; }));
		fServer.Stop();
		_RemoveOwnFiles();
		if (!fUploadSource.empty())
			fs::remove_all(fUploadSource);
	}

	void LogIn()
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Logged in ***\n")
			&& static_cast<BButton*>(fWindow->FindView("files"))->IsEnabled(); }));
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	// Waits for the line, then checks its first and last byte have the colour.
	void ExpectLine(const std::string& line, rgb_color color)
	{
		ASSERT_TRUE(RunUntil([&] { return TranscriptHas(line); }))
			<< "missing: " << line << "\nin:\n" << Transcript();
		BTextView* view = static_cast<BTextView*>(fChat->FindView("chatview"));
		size_t start = Transcript().find(line);
		for (size_t offset : {start, start + line.size() - 1}) {
			BFont font;
			rgb_color found;
			view->GetFontAndColor((int32)offset, &font, &found);
			EXPECT_TRUE(SameColor(color, found)) << line;
		}
	}

	// The Files button, then the root's window once its listing has come.
	BWindow* OpenRoot(int32 rows)
	{
		Click(static_cast<BButton*>(fWindow->FindView("files")));
		return AwaitWindow("Files (" + std::to_string(rows) + ")");
	}

	static BListView* List(BWindow* window)
	{
		return static_cast<BListView*>(window->FindView("filelist"));
	}

	static FileItem* Row(BWindow* window, const std::string& name)
	{
		BListView* list = List(window);
		for (int32 i = 0; i < list->CountItems(); i++) {
			FileItem* item = static_cast<FileItem*>(list->ItemAt(i));
			if (name == item->FileName())
				return item;
		}
		return nullptr;
	}

	static void DoubleClickRow(BWindow* window, const std::string& name)
	{
		BListView* list = List(window);
		BRect frame = list->ItemFrame(list->IndexOf(Row(window, name)));
		DoubleClickAt(list, BPoint(frame.left + 30, (frame.top + frame.bottom) / 2));
	}

	// Selects the row and presses the download button.
	static void DownloadRow(BWindow* window, const std::string& name)
	{
		BListView* list = List(window);
		BRect frame = list->ItemFrame(list->IndexOf(Row(window, name)));
		ClickAt(list, BPoint(frame.left + 30, (frame.top + frame.bottom) / 2));
		// The button comes on with the selection, which the window hears of in its turn.
		BButton* download = static_cast<BButton*>(window->FindView("download"));
		EXPECT_TRUE(RunUntil([&] { return download->IsEnabled(); }));
		Click(download);
	}

	// The end of a completion line: the folder the file was saved in.
	std::string Saved() const { return " (saved in " + fDownloads.string() + ")"; }

	bool Downloaded(const std::string& name, std::string* contents = nullptr)
	{
		fs::path path = fDownloads / name;
		if (!fs::exists(path))
			return false;
		if (contents != nullptr)
			*contents = ReadFile(path);
		return true;
	}

	void _RemoveOwnFiles()
	{
		std::error_code error;
		for (const fs::directory_entry& entry : fs::directory_iterator(fDownloads, error)) {
			std::string name = entry.path().filename().string();
			if (name.find(fPrefix) != std::string::npos)
				fs::remove_all(entry.path(), error);
		}
		fs::remove(fDownloads.parent_path().parent_path()
			/ (fPrefix + "escape.txt"), error);
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
	fs::path fDownloads;
	fs::path fUploadSource;
	// Every file a test makes in the Downloads folder starts with this.
	std::string fPrefix;
};


TEST_F(FileFlow, BrowseFoldersDownloadAndUpload)
{
	LogIn();
	BWindow* root = OpenRoot(3);
	ASSERT_NE(nullptr, root);
	ASSERT_NE(nullptr, Row(root, "Docs"));
	EXPECT_STREQ("fldr", Row(root, "Docs")->FileType());
	EXPECT_EQ(2, Row(root, "Docs")->FileSize());
	EXPECT_EQ(40000, Row(root, fPrefix + "notes.bin")->FileSize());

	DoubleClickRow(root, "Docs");
	BWindow* docs = AwaitWindow("Files — Docs (2)");
	ASSERT_NE(nullptr, docs);
	DoubleClickRow(docs, "Old");
	BWindow* old = AwaitWindow("Files — Docs/Old (1)");
	ASSERT_NE(nullptr, old);
	// Its parent folder in the same window, listed anew.
	old->PostMessage(FileListWindow::kMsgParentFolder);
	ASSERT_TRUE(RunUntil([&] { return BString(old->Title()) == "Files — Docs (2)"; }));
	// Closed again, so that the first Docs window is the only one that shows Docs.
	BMessenger oldMessenger(old);
	CloseBox(old);
	ASSERT_TRUE(RunUntil([&] { return !oldMessenger.IsValid(); }));

	// A double click on a file downloads it, all 40000 bytes of it.
	std::string name = fPrefix + "notes.bin";
	DoubleClickRow(root, name);
	ExpectLine("*** Requesting download: " + name + " ***\n", kGrey);
	// The file's own size as the listing gave it, not the transfer's with its wrapper.
	ExpectLine("*** Downloading " + name + " (39.1 KiB) ***\n", kDarkGreen);
	ExpectLine("*** Download complete: " + name + Saved() + " ***\n", kGreen);
	std::string contents;
	ASSERT_TRUE(Downloaded(name, &contents));
	EXPECT_TRUE(contents == BinaryContents(40000));

	// The same name again keeps the first file and writes the second beside it.
	std::ofstream(fDownloads / name, std::ios::binary | std::ios::trunc) << "mine";
	DownloadRow(root, name);
	ASSERT_TRUE(RunUntil([&] { return Downloaded(fPrefix + "notes 2.bin"); }));
	ASSERT_TRUE(RunUntil([&] {
		return Downloaded(fPrefix + "notes 2.bin", &contents)
			&& contents.size() == 40000; }));
	EXPECT_TRUE(contents == BinaryContents(40000));
	EXPECT_EQ("mine", ReadFile(fDownloads / name));

	// The file panel's choice in the Docs window uploads into Docs.
	fUploadSource = fs::temp_directory_path() / (fPrefix + std::to_string(getpid()) + ".bin");
	std::string upload = BinaryContents(20000).substr(7);
	std::ofstream(fUploadSource, std::ios::binary) << upload;
	BMessage chosen(kMsgUploadFile);
	entry_ref ref(fUploadSource.c_str());
	chosen.AddRef("refs", &ref);
	docs->PostMessage(&chosen);
	std::string leaf = fUploadSource.filename().string();
	ExpectLine("*** Requesting upload: " + leaf + " ***\n", kGrey);
	ExpectLine("*** Uploading " + leaf + " ***\n", kDarkGreen);
	ExpectLine("*** Upload complete: " + leaf + " ***\n", kGreen);
	std::string stored;
	ASSERT_TRUE(fServer.Files().WaitFile("Docs", leaf, 30000, &stored));
	EXPECT_TRUE(stored == upload);
	// The folder's window lists the folder again and shows the new file.
	EXPECT_EQ(docs, AwaitWindow("Files — Docs (3)"));
	EXPECT_NE(nullptr, Row(docs, leaf));
}


// A "/" in a server's name is part of that name. The folder "a/b" is listed and opened as
// one folder, not as "b" inside "a", which is there too; its file "a/b.txt" is asked for by
// its whole name and saved as one entry of the downloads folder; a file chosen in its window
// goes up into it; and the whole folder, a sub-folder "c/d" included, comes down into one
// folder of its own.
TEST_F(FileFlow, ASlashInANameStaysInThatName)
{
	std::string name = fPrefix + "a/b";
	std::string folder = FileTree::Child("", name);
	std::string file = fPrefix + "a/b.txt";
	FileTree& files = fServer.Files();
	files.AddFile(folder, file, "slashed");
	files.AddFile(FileTree::Child(folder, "c/d"), "e.txt", "deep");
	files.AddFile(name, "decoy.txt", "decoy");
	LogIn();
	BWindow* root = OpenRoot(5);
	ASSERT_NE(nullptr, root);

	DoubleClickRow(root, name);
	BWindow* window = AwaitWindow("Files — " + name + " (2)");
	ASSERT_NE(nullptr, window);
	EXPECT_NE(nullptr, Row(window, file));
	EXPECT_NE(nullptr, Row(window, "c/d"));
	EXPECT_EQ(nullptr, Row(window, "decoy.txt"));

	std::string saved = fPrefix + "a_b.txt";
	DoubleClickRow(window, file);
	ExpectLine("*** Download complete: " + saved + Saved() + " ***\n", kGreen);
	std::string contents;
	ASSERT_TRUE(RunUntil([&] { return Downloaded(saved, &contents); }));
	EXPECT_EQ("slashed", contents);

	fUploadSource = fs::temp_directory_path() / (fPrefix + std::to_string(getpid()) + ".txt");
	std::ofstream(fUploadSource) << "uploaded";
	BMessage chosen(kMsgUploadFile);
	entry_ref ref(fUploadSource.c_str());
	chosen.AddRef("refs", &ref);
	window->PostMessage(&chosen);
	std::string leaf = fUploadSource.filename().string();
	ExpectLine("*** Upload complete: " + leaf + " ***\n", kGreen);
	std::string stored;
	ASSERT_TRUE(fServer.Files().WaitFile(folder, leaf, 30000, &stored));
	EXPECT_EQ("uploaded", stored);
	EXPECT_EQ(window, AwaitWindow("Files — " + name + " (3)"));

	DownloadRow(root, name);
	fs::path local = fDownloads / (fPrefix + "a_b");
	const std::pair<fs::path, std::string> expected[] = {{local / saved, "slashed"},
		{local / "c_d" / "e.txt", "deep"}, {local / leaf, "uploaded"}};
	for (const auto& [path, contents] : expected) {
		EXPECT_TRUE(RunUntil([&] { return fs::exists(path) && ReadFile(path) == contents; }))
			<< path;
	}
	EXPECT_FALSE(fs::exists(local / "decoy.txt"));
}


// A name offered by the server is only ever a leaf inside the Downloads folder.
TEST_F(FileFlow, HostileNamesStayInsideDownloads)
{
	fServer.Files().AddFile("", std::string("../../") + fPrefix + "escape.txt", "escaped?");
	fs::remove(fDownloads / "_..");
	fs::remove(fDownloads / "_.hidden");
	fServer.Files().AddFile("", "..", "dots");
	fServer.Files().AddFile("", ".hidden", "hidden");
	LogIn();
	BWindow* root = OpenRoot(6);
	ASSERT_NE(nullptr, root);

	// Each line names the file as it was saved.
	const std::pair<std::string, std::string> names[] = {
		{std::string("../../") + fPrefix + "escape.txt", "_.._.._" + fPrefix + "escape.txt"},
		{"..", "_.."}, {".hidden", "_.hidden"}};
	for (const auto& [server, saved] : names) {
		DoubleClickRow(root, server);
		ExpectLine("*** Download complete: " + saved + Saved() + " ***\n", kGreen);
	}
	std::string contents;
	ASSERT_TRUE(RunUntil([&] { return Downloaded("_.._.._" + fPrefix + "escape.txt")
		&& Downloaded("_..") && Downloaded("_.hidden"); }));
	EXPECT_TRUE(RunUntil([&] { return Downloaded("_.._.._" + fPrefix + "escape.txt",
		&contents) && contents == "escaped?"; }));
	EXPECT_TRUE(RunUntil([&] { return Downloaded("_..", &contents) && contents == "dots"; }));
	EXPECT_FALSE(fs::exists(fDownloads.parent_path().parent_path()
		/ (fPrefix + "escape.txt")));
	EXPECT_FALSE(fs::exists(fDownloads / ".hidden"));
	fs::remove(fDownloads / "_..");
	fs::remove(fDownloads / "_.hidden");
}


// Servers that add an empty resource-fork header after the data and keep the socket open: the
// client stops at the sizes it was given and finishes at once.
TEST_F(FileFlow, DownloadStopsAtTheAnnouncedSizes)
{
	TransferListener::Behaviour behaviour;
	behaviour.macrTrailer = true;
	behaviour.keepOpenMs = 60000;
	fServer.SetTransferBehaviour(behaviour);
	LogIn();
	BWindow* root = OpenRoot(3);
	ASSERT_NE(nullptr, root);
	std::string name = fPrefix + "notes.bin";
	DoubleClickRow(root, name);
	ExpectLine("*** Download complete: " + name + Saved() + " ***\n", kGreen);
	std::string contents;
	ASSERT_TRUE(Downloaded(name, &contents));
	EXPECT_TRUE(contents == BinaryContents(40000));
}


TEST_F(FileFlow, BrokenTransfersSayTheyFailed)
{
	std::string name = fPrefix + "notes.bin";
	size_t headers = 24 + 16 + 74 + name.size() + 16;
	TransferListener::Behaviour behaviour;
	behaviour.cutAfter = headers + 1000;
	fServer.SetTransferBehaviour(behaviour);
	LogIn();
	BWindow* root = OpenRoot(3);
	ASSERT_NE(nullptr, root);
	DoubleClickRow(root, name);
	ExpectLine("*** Download failed: " + name + " (the connection ended in the middle of the "
		"file) ***\n", kRed);
	// The part says it is not whole; nothing has the file's own name.
	std::string contents;
	ASSERT_TRUE(Downloaded(name + ".part", &contents));
	EXPECT_TRUE(contents == BinaryContents(1000));
	EXPECT_FALSE(Downloaded(name, &contents));

	// Cut before the data fork begins: no file, and one line that says so.
	behaviour.cutAfter = 30;
	fServer.SetTransferBehaviour(behaviour);
	DoubleClickRow(root, "photo.JPG");
	ExpectLine("*** Downloading photo.JPG (", kDarkGreen);
	ExpectLine("*** Download failed: photo.JPG (the connection ended before the file began) "
		"***\n", kRed);
	EXPECT_FALSE(TranscriptHas("Download complete: photo.JPG"));
	EXPECT_FALSE(Downloaded("photo.JPG"));

	// An upload of a file that cannot be read.
	BMessage upload(kMsgUploadFile);
	upload.AddString("name", "gone.txt");
	upload.AddString("localpath", "/nonexistent/qf-e2e/gone.txt");
	upload.AddInt64("size", 10);
	fWindow->PostMessage(&upload);
	ExpectLine("*** Upload failed: gone.txt (the file cannot be read) ***\n", kRed);

	// A file too large for the protocol's 32-bit sizes is refused before any request.
	ASSERT_TRUE(fServer.WaitReceived(203, 0));
	BMessage huge(kMsgUploadFile);
	huge.AddString("name", "huge.iso");
	huge.AddString("localpath", "/nonexistent/qf-e2e/huge.iso");
	huge.AddInt64("size", 5LL << 30);
	fWindow->PostMessage(&huge);
	ExpectLine("*** Upload failed: huge.iso ***\n", kRed);
	EXPECT_FALSE(TranscriptHas("Requesting upload: huge.iso"));
	EXPECT_FALSE(fServer.WaitReceived(203, 0));
}


TEST_F(FileFlow, BannerArrivesAndTakesItsHeight)
{
	LogIn();
	BannerView* banner = static_cast<BannerView*>(fWindow->FindView("banner"));
	EXPECT_FALSE(banner->HasBitmap());

	fServer.SetBanner(BannerPng(468, 60));
	ASSERT_TRUE(RunUntil([&] { return banner->HasBitmap()
		&& banner->Bounds().IntegerHeight() + 1 == 60; }));

	// Bytes that are no picture change nothing.
	fServer.SetBanner(std::vector<uint8_t>(2000, 0x42), "JPEG");
	ASSERT_TRUE(fServer.WaitReceived(212, 30000));
	ASSERT_TRUE(fServer.WaitReceived(212, 30000));
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:BannerDL") < 0; }));
	ProcessEvents();
	EXPECT_TRUE(banner->HasBitmap());
	EXPECT_EQ(60, banner->Bounds().IntegerHeight() + 1);

	// A picture far beyond a banner's size is refused as well.
	fServer.SetBanner(BannerPng(300, 2000));
	ASSERT_TRUE(fServer.WaitReceived(212, 30000));
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:BannerDL") < 0; }));
	ProcessEvents();
	EXPECT_EQ(60, banner->Bounds().IntegerHeight() + 1);

	fWindow->PostMessage(kMsgToolDisconnect);
	EXPECT_TRUE(RunUntil([&] { return !banner->HasBitmap()
		&& banner->Bounds().IntegerHeight() + 1 == 0; }));
}


// The server that refuses 121 after a login with the nickname, and 212 unless it accepted a
// 121, still shows its banner (the login goes without the nickname, the 121 names the user),
// and a server without a banner gives no error line.
TEST_F(FileFlow, StrictServerShowsItsBannerWithoutAnErrorLine)
{
	fServer.SetStrictAgreed(true);
	fServer.SetAgreement("Rules", HotlineServer::kAgreementNoAgreement);
	fServer.SetBanner(BannerPng(468, 60));
	LogIn();
	BannerView* banner = static_cast<BannerView*>(fWindow->FindView("banner"));
	ASSERT_TRUE(RunUntil([&] { return banner->HasBitmap()
		&& banner->Bounds().IntegerHeight() + 1 == 60; }));

	fWindow->PostMessage(kMsgToolDisconnect);
	ASSERT_TRUE(RunUntil([&] { return !banner->HasBitmap(); }));
	fServer.SetBanner({});
	LogIn();
	ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(212, 0); }));
	// A listing's round trip: the banner's refusal has been handled before it.
	ASSERT_NE(nullptr, OpenRoot(3));
	EXPECT_FALSE(TranscriptHas("*** Error"));
	EXPECT_FALSE(banner->HasBitmap());
}


// An empty folder, and a missing one on a server that lists it as empty, show "(0)".
TEST_F(FileFlow, EmptyFoldersShowNone)
{
	fServer.Files().AddFolder("Docs/Empty");
	fServer.SetMissingFolderEmpty(true);
	LogIn();
	const std::pair<FolderPath, std::string> folders[] = {
		{FolderPath({"Docs", "Empty"}), "Files — Docs/Empty (0)"},
		{FolderPath({"Nowhere"}), "Files — Nowhere (0)"}};
	for (const auto& [path, title] : folders) {
		BMessage open(kMsgOpenFolder);
		path.AddTo(&open, "path");
		fWindow->PostMessage(&open);
		BWindow* window = AwaitWindow(title);
		ASSERT_NE(nullptr, window) << title;
		EXPECT_EQ(0, List(window)->CountItems());
	}
}


// The window grows for a banner without covering the chat or users window, and shrinks back
// when the banner goes, its toolbar directly under the menu bar again.
TEST_F(FileFlow, BannerMakesRoomAndGivesItBack)
{
	LogIn();
	BWindow* users = LastWindowTitled("Users Online", kTitlePrefix);
	ASSERT_NE(nullptr, users);
	BView* connect = fWindow->FindView("connect");
	auto toolbarTop = [&] {
		EXPECT_TRUE(fWindow->Lock());
		float top = connect->ConvertToScreen(BPoint(0, 0)).y - fWindow->Frame().top;
		fWindow->Unlock();
		return top;
	};
	float height = fWindow->Frame().Height();
	float toolbar = toolbarTop();

	fServer.SetBanner(BannerPng(468, 60));
	BannerView* banner = static_cast<BannerView*>(fWindow->FindView("banner"));
	ASSERT_TRUE(RunUntil([&] { return banner->HasBitmap()
		&& banner->Bounds().IntegerHeight() + 1 == 60; }));
	EXPECT_GT(fWindow->Frame().Height(), height);
	for (BWindow* companion : {fChat, users})
		EXPECT_FALSE(companion->DecoratorFrame().Intersects(fWindow->DecoratorFrame()))
			<< companion->Title();

	fWindow->PostMessage(kMsgToolDisconnect);
	EXPECT_TRUE(RunUntil([&] { return !banner->HasBitmap()
		&& fWindow->Frame().Height() == height; }));
	EXPECT_EQ(toolbar, toolbarTop());
}


// Each new folder window opens offset from the last one, never on top of it.
TEST_F(FileFlow, NewFolderWindowsOpenBesideTheLast)
{
	LogIn();
	std::vector<BRect> frames;
	const std::pair<FolderPath, std::string> folders[] = {
		{FolderPath({"Docs"}), "Files — Docs (2)"},
		{FolderPath({"Docs", "Old"}), "Files — Docs/Old (1)"}};
	for (const auto& [path, title] : folders) {
		BMessage open(kMsgOpenFolder);
		path.AddTo(&open, "path");
		fWindow->PostMessage(&open);
		BWindow* window = AwaitWindow(title);
		ASSERT_NE(nullptr, window) << title;
		frames.push_back(window->Frame());
	}
	EXPECT_NE(frames[0].LeftTop(), frames[1].LeftTop());
	EXPECT_FALSE(frames[0].Intersects(fWindow->DecoratorFrame()));
}


// Every window of a folder gets its listings; disconnecting closes them all.
TEST_F(FileFlow, ListingsReachEveryWindowOfTheirFolderAndDisconnectClosesThem)
{
	LogIn();
	ASSERT_NE(nullptr, OpenRoot(3));
	BMessage open(kMsgOpenFolder);
	FolderPath({"Docs"}).AddTo(&open, "path");
	fWindow->PostMessage(&open);
	ASSERT_NE(nullptr, AwaitWindow("Files — Docs (2)"));
	// A second window of the open folder is filled as the first was.
	fWindow->PostMessage(&open);
	ASSERT_TRUE(RunUntil([] { return CountWindowsTitled("Files — Docs (2)") == 2; }));

	// Once the first has closed, the one left still gets Docs' listings.
	CloseBox(WindowTitled("Files — Docs (2)"));
	ASSERT_TRUE(RunUntil([] { return CountWindowsTitled("Files — Docs (2)") == 1; }));
	BMessage listing(kHLFileListReceived);
	FolderPath({"Docs"}).AddTo(&listing, "path");
	listing.AddString("name", "late.txt");
	listing.AddString("type", "TEXT");
	listing.AddString("creator", "ttxt");
	listing.AddInt32("size", 1536);
	fWindow->PostMessage(&listing);
	ASSERT_NE(nullptr, AwaitWindow("Files — Docs (1)"));

	fWindow->PostMessage(kMsgToolDisconnect);
	EXPECT_TRUE(RunUntil([] { return WindowTitled("Files", kTitlePrefix) == nullptr; }));
}


// Windows come to one folder in each way the user has: opened from a folder row while a
// window of it is open, and gone up from a subfolder. Each gets the listing it asked for, and
// a later listing of the folder reaches them all.
TEST_F(FileFlow, EveryWindowThatComesToAnOpenFolderIsFilled)
{
	LogIn();
	ASSERT_NE(nullptr, OpenRoot(3));
	BMessage openOld(kMsgOpenFolder);
	FolderPath({"Docs", "Old"}).AddTo(&openOld, "path");
	fWindow->PostMessage(&openOld);
	BWindow* old = AwaitWindow("Files — Docs/Old (1)");
	ASSERT_NE(nullptr, old);
	BMessage openDocs(kMsgOpenFolder);
	FolderPath({"Docs"}).AddTo(&openDocs, "path");
	fWindow->PostMessage(&openDocs);
	ASSERT_NE(nullptr, AwaitWindow("Files — Docs (2)"));

	old->PostMessage(FileListWindow::kMsgParentFolder);
	ASSERT_TRUE(RunUntil([] { return CountWindowsTitled("Files — Docs (2)") == 2; }));
	fWindow->PostMessage(&openDocs);
	ASSERT_TRUE(RunUntil([] { return CountWindowsTitled("Files — Docs (2)") == 3; }));
	EXPECT_EQ(0, CountWindowsTitled("Files — Docs"));

	BMessage listing(kHLFileListReceived);
	FolderPath({"Docs"}).AddTo(&listing, "path");
	listing.AddString("name", "late.txt");
	listing.AddString("type", "TEXT");
	listing.AddString("creator", "ttxt");
	listing.AddInt32("size", 1536);
	fWindow->PostMessage(&listing);
	EXPECT_TRUE(RunUntil([] { return CountWindowsTitled("Files — Docs (1)") == 3; }));
	// The root's window is not a window of Docs.
	EXPECT_EQ(1, CountWindowsTitled("Files (3)"));
}


// A folder's download and upload, on either kind of server: the tree is made again on the
// other side, each file byte for byte, in one row of the transfers window.
class FolderFlow : public FileFlow, public ::testing::WithParamInterface<bool> {
protected:
	// The transfers window's only row, once it has come to the state.
	TransferRow* OnlyRow(TransferRow::State state)
	{
		TransfersWindow* transfers = dynamic_cast<TransfersWindow*>(WindowTitled("Transfers"));
		TransferRow* found = nullptr;
		EXPECT_TRUE(RunUntil([&] {
			found = nullptr;
			for (int32 id = 1; id <= 64 && transfers->CountRows() == 1; id++) {
				if (transfers->RowFor(id) != nullptr)
					found = transfers->RowFor(id);
			}
			return found != nullptr && found->TransferState() == state;
		})) << (found != nullptr ? found->StateText() : "no single row");
		return found;
	}

	static std::string Shown(TransferRow* row, const char* view)
	{
		return static_cast<BStringView*>(row->FindView(view))->Text();
	}
};


TEST_P(FolderFlow, NestedFolderArrivesWhole)
{
	fServer.SetStrictAgreed(GetParam());
	std::string tree = fPrefix + "Tree";
	FileTree& files = fServer.Files();
	files.AddFolder(tree + "/Sub/Deep");
	files.AddFolder(tree + "/Empty");
	files.AddFile(tree, "top.bin", BinaryContents(50000), "BINA", "????");
	files.AddFile(tree + "/Sub", "inner.txt", "Inside.\n");
	files.AddFile(tree + "/Sub/Deep", "deep.bin", BinaryContents(3000), "BINA", "????");
	fs::create_directories(fDownloads / tree);
	LogIn();
	BWindow* root = OpenRoot(4);
	ASSERT_NE(nullptr, root);

	DownloadRow(root, tree);
	ExpectLine("*** Downloading folder " + tree + " (3 files) ***\n", kDarkGreen);
	fs::path saved = fDownloads / (tree + " 2");
	const std::pair<fs::path, std::string> expected[] = {
		{saved / "top.bin", BinaryContents(50000)},
		{saved / "Sub" / "inner.txt", "Inside.\n"},
		{saved / "Sub" / "Deep" / "deep.bin", BinaryContents(3000)}};
	for (const auto& [path, contents] : expected) {
		EXPECT_TRUE(RunUntil([&] { return fs::exists(path) && ReadFile(path) == contents; }))
			<< path;
	}
	EXPECT_TRUE(fs::is_directory(saved / "Empty"));
	EXPECT_TRUE(fs::is_empty(fDownloads / tree));
	ExpectLine("*** Folder download complete: " + tree + " (3 files, saved in "
		+ saved.string() + ") ***\n", kGreen);
	TransferRow* row = OnlyRow(TransferRow::kComplete);
	ASSERT_NE(nullptr, row);
	EXPECT_EQ(tree, Shown(row, "name"));
	EXPECT_EQ("Complete: 3 of 3 files", Shown(row, "state"));
	EXPECT_EQ(saved.string(), row->LocalPath());
}


// A folder chosen in the upload panel is made on the server with its sub-folders, empty ones
// too, and each file goes up byte for byte; the folder's window then lists it.
TEST_P(FolderFlow, NestedFolderGoesUpWhole)
{
	fServer.SetStrictAgreed(GetParam());
	fServer.FileManagement().SetForm(GetParam() ? FileManager::kFormA : FileManager::kFormB);
	// A guest may make folders here.
	fServer.SetGuestAccess(std::vector<uint8_t>(8, 0xFF));
	std::string tree = fPrefix + "Up";
	fUploadSource = fs::temp_directory_path() / (tree + std::to_string(getpid()));
	fs::path local = fUploadSource / tree;
	fs::create_directories(local / "Sub" / "Deep");
	fs::create_directories(local / "Empty");
	const std::pair<std::string, std::string> files[] = {
		{"top.bin", BinaryContents(50000)}, {"Sub/inner.txt", "Inside.\n"},
		{"Sub/Deep/deep.bin", BinaryContents(3000)}};
	std::map<std::string, std::string> expected = {{tree + "/", ""},
		{tree + "/Sub/", ""}, {tree + "/Sub/Deep/", ""}, {tree + "/Empty/", ""}};
	for (const auto& [path, contents] : files) {
		std::ofstream(local / path, std::ios::binary) << contents;
		expected[tree + "/" + path] = contents;
	}
	LogIn();
	BWindow* root = OpenRoot(3);
	ASSERT_NE(nullptr, root);

	BMessage chosen(kMsgUploadFile);
	entry_ref ref(local.c_str());
	chosen.AddRef("refs", &ref);
	root->PostMessage(&chosen);
	auto uploaded = [&] {
		std::map<std::string, std::string> found;
		for (const auto& [path, contents] : fServer.Files().Snapshot()) {
			if (path.rfind(tree + "/", 0) == 0)
				found[path] = contents;
		}
		return found;
	};
	EXPECT_TRUE(RunUntil([&] { return uploaded() == expected; })) << Transcript();
	ExpectLine("*** Folder upload complete: " + tree + " (3 files) ***\n", kGreen);
	TransferRow* row = OnlyRow(TransferRow::kComplete);
	ASSERT_NE(nullptr, row);
	EXPECT_EQ("Complete: 3 of 3 files", Shown(row, "state"));
	EXPECT_NE(nullptr, AwaitWindow("Files (4)"));
}


// A guest the server does not let make folders is told so in the folder's last line, in the
// server's words, and nothing of the folder is sent.
TEST_P(FolderFlow, AFolderTheServerWillNotMakeSaysWhy)
{
	fServer.SetStrictAgreed(GetParam());
	fServer.FileManagement().SetForm(GetParam() ? FileManager::kFormA : FileManager::kFormB);
	std::string tree = fPrefix + "Refused";
	fUploadSource = fs::temp_directory_path() / (tree + std::to_string(getpid()));
	fs::create_directories(fUploadSource / tree / "Sub");
	std::ofstream(fUploadSource / tree / "Sub" / "a.txt") << "a";
	LogIn();
	BWindow* root = OpenRoot(3);
	ASSERT_NE(nullptr, root);

	BMessage chosen(kMsgUploadFile);
	entry_ref ref((fUploadSource / tree).c_str());
	chosen.AddRef("refs", &ref);
	root->PostMessage(&chosen);
	std::string start = "*** Folder upload failed: " + tree + " (the server did not make "
		+ tree + " (";
	ASSERT_TRUE(RunUntil([&] { return TranscriptHas(start); })) << Transcript();
	std::string said = Transcript().substr(Transcript().find(start) + start.size());
	said = said.substr(0, said.find(")) ***\n"));
	EXPECT_FALSE(said.empty());
	EXPECT_NE(std::string::npos, said.find(GetParam() ? "rejected" : "not allowed")) << said;
	EXPECT_EQ(0u, fServer.CompletedUploads());
	EXPECT_EQ(0u, fServer.Files().Snapshot().count(tree + "/"));
}


// Names that would leave their folder are only ever leaves inside it.
TEST_P(FolderFlow, HostileNamesStayInsideTheFolder)
{
	fServer.SetStrictAgreed(GetParam());
	std::string bad = fPrefix + "Bad";
	fs::path outside = fs::temp_directory_path() / (fPrefix + "abs.txt");
	fs::remove(outside);
	FileTree& files = fServer.Files();
	files.AddFile(bad + "/..", "up.txt", "dots");
	files.AddFile(bad, "a/b", "slashed");
	files.AddFile(bad, outside.string(), "absolute");
	files.AddFile(bad, "../../" + fPrefix + "escape.txt", "escaped?");
	LogIn();
	BWindow* root = OpenRoot(4);
	ASSERT_NE(nullptr, root);

	DownloadRow(root, bad);
	ExpectLine("*** Downloading folder " + bad + " (4 files) ***\n", kDarkGreen);
	fs::path saved = fDownloads / bad;
	// A "/" of a server's name is part of the name, saved as "_".
	auto slashed = [](std::string name) {
		std::replace(name.begin(), name.end(), '/', '_');
		return name;
	};
	const std::pair<fs::path, std::string> expected[] = {
		{saved / "_.." / "up.txt", "dots"}, {saved / "a_b", "slashed"},
		{saved / slashed(outside.string()), "absolute"},
		{saved / ("_.._.._" + fPrefix + "escape.txt"), "escaped?"}};
	for (const auto& [path, contents] : expected) {
		EXPECT_TRUE(RunUntil([&] { return fs::exists(path) && ReadFile(path) == contents; }))
			<< path;
	}
	EXPECT_FALSE(fs::exists(outside));
	EXPECT_FALSE(fs::exists(fDownloads / "b"));
	EXPECT_FALSE(fs::exists(fDownloads / "up.txt"));
	EXPECT_FALSE(fs::exists(fDownloads.parent_path().parent_path() / (fPrefix + "escape.txt")));
	EXPECT_FALSE(fs::exists(fDownloads.parent_path() / (fPrefix + "escape.txt")));
}


INSTANTIATE_TEST_SUITE_P(BothServers, FolderFlow, ::testing::Bool());

} // namespace
