/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A folder nested so deep that its path no longer fits the request's path field, against the
// loopback server: no request naming it goes out, since a cut path would name another folder,
// and each thing the user asks of it ends in one line that says why: its own window's
// listing and file requests, a download (whose row ends as failed, and again on Retry), its
// download as a folder and that of the folder above it, and uploads of a file and of a
// folder into it.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Application.h>
#include <Roster.h>
#include <Button.h>
#include <Entry.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "FileItem.h"
#include "FileListView.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The path of the three is 2 + 3 + 200 + 3 + 200 + 3 + 101 = 512 bytes, one more than the
// field holds; that of the two above it fits.
const std::string kOuter(200, 'o');
const std::string kMiddle(200, 'm');
const std::string kDeep(101, 'd');
const std::string kTooLong = "the folder's path is too long to send to the server";


class DeepFolderFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		FileTree& files = fServer.Files();
		files.AddFile(kOuter + "/" + kMiddle + "/" + kDeep, "deep.txt", "deep");
		files.AddFile(kOuter + "/" + kMiddle, "middle.txt", "middle");
		fServer.SetGuestAccess(std::vector<uint8_t>(8, 0xFF));
		fServer.SetAgreement("", HotlineServer::kAgreementNotSent);
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([&] { return (fChat = WindowTitled("Chat")) != nullptr; }));
		fTransfers = dynamic_cast<TransfersWindow*>(WindowTitled("Transfers"));
		ASSERT_NE(nullptr, fTransfers);
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] {
			return static_cast<BButton*>(fWindow->FindView("files"))->IsEnabled(); }));

		Click(static_cast<BButton*>(fWindow->FindView("files")));
		FileListWindow* root = AwaitFolder(FolderPath(), 1);
		ASSERT_NE(nullptr, root);
		FileListWindow* outer = Open(root, kOuter, FolderPath({kOuter}), 1);
		ASSERT_NE(nullptr, outer);
		fMiddle = Open(outer, kMiddle, FolderPath({kOuter, kMiddle}), 2);
		ASSERT_NE(nullptr, fMiddle);
		fListings = Count(kCmdGetFileList);
		ASSERT_EQ(fListings, 3);
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Upload") < 0; }));
		fServer.Stop();
		for (const fs::path& source : fSources)
			fs::remove_all(source);
		// The folders that the folders' downloads made.
		app_info info;
		be_app->GetAppInfo(&info);
		std::error_code error;
		fs::path downloads = fs::path(info.ref.path).parent_path() / "Downloads";
		for (const fs::directory_entry& entry : fs::directory_iterator(downloads, error)) {
			std::string name = entry.path().filename().string();
			if (name.rfind(kDeep, 0) == 0 || name.rfind(kMiddle, 0) == 0)
				fs::remove_all(entry.path(), error);
		}
	}

	// The folder window of the path once it shows so many rows.
	static FileListWindow* AwaitFolder(const FolderPath& path, int32 rows)
	{
		FileListWindow* found = nullptr;
		RunUntil([&] {
			for (int32 i = 0; i < be_app->CountWindows() && found == nullptr; i++) {
				FileListWindow* window = dynamic_cast<FileListWindow*>(be_app->WindowAt(i));
				if (window != nullptr && window->Path() == path
					&& Rows(window)->CountItems() == rows)
					found = window;
			}
			return found != nullptr;
		});
		return found;
	}

	static BListView* Rows(BWindow* window)
	{
		return static_cast<BListView*>(window->FindView("filelist"));
	}

	static int32 RowNamed(BWindow* window, const std::string& name)
	{
		for (int32 i = 0; i < Rows(window)->CountItems(); i++) {
			if (name == static_cast<FileItem*>(Rows(window)->ItemAt(i))->FileName())
				return i;
		}
		ADD_FAILURE() << "no row " << name;
		return -1;
	}

	// As a double click on the folder's row opens it.
	FileListWindow* Open(BWindow* window, const std::string& name, const FolderPath& path,
		int32 rows)
	{
		BMessage invoked(FileListWindow::kMsgFileInvoked);
		invoked.AddInt32("index", RowNamed(window, name));
		window->PostMessage(&invoked);
		return AwaitFolder(path, rows);
	}

	static const char* Status(BWindow* window)
	{
		return static_cast<BStringView*>(window->FindView("status"))->Text();
	}

	int32 Count(uint16 type) const
	{
		int32 count = 0;
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
			count += received.transaction.type == type;
		return count;
	}

	// Everything the client sent before now has reached the server.
	void RoundTrip()
	{
		int32 before = Count(kCmdSendChat);
		BMessage chat(kMsgSendChat);
		chat.AddString("text", "round trip");
		fWindow->PostMessage(&chat);
		ASSERT_TRUE(RunUntil([&] { return Count(kCmdSendChat) > before; }));
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	TransferRow* Row(const std::string& name) const
	{
		for (int32 id = 1; id <= 64; id++) {
			TransferRow* row = fTransfers->RowFor(id);
			BStringView* shown = row != nullptr
				? dynamic_cast<BStringView*>(row->FindView("name")) : nullptr;
			if (shown != nullptr && name == shown->Text())
				return row;
		}
		return nullptr;
	}

	bool RowFailed(const std::string& name, const std::string& reason) const
	{
		TransferRow* row = Row(name);
		return row != nullptr && row->TransferState() == TransferRow::kFailed
			&& std::string(row->StateText()).find(reason) != std::string::npos;
	}

	fs::path Source(const std::string& name, bool folder)
	{
		fs::path source = fs::temp_directory_path() / ("qf-deep-" + std::to_string(getpid()));
		fSources.push_back(source);
		fs::create_directories(source);
		fs::path made = source / name;
		if (folder) {
			fs::create_directories(made);
			std::ofstream(made / "inside.txt") << "inside";
		} else
			std::ofstream(made) << "contents";
		return made;
	}

	// As the upload panel of the window hands it a choice.
	void UploadInto(BWindow* window, const fs::path& local)
	{
		entry_ref ref(local.c_str());
		BMessage chosen(kMsgUploadFile);
		chosen.AddRef("refs", &ref);
		window->PostMessage(&chosen);
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
	TransfersWindow* fTransfers = nullptr;
	FileListWindow* fMiddle = nullptr;
	int32 fListings = 0;
	std::vector<fs::path> fSources;
};


// The deep folder's window opens and says why it shows nothing; a new folder asked in it is
// refused as well, and neither reaches the server.
TEST_F(DeepFolderFlow, TheDeepWindowSaysWhyItIsNotListed)
{
	FileListWindow* deep = Open(fMiddle, kDeep, FolderPath({kOuter, kMiddle, kDeep}), 0);
	ASSERT_NE(nullptr, deep);
	const std::string line = "The folder's path is too long to send to the server: " + kDeep;
	ASSERT_TRUE(RunUntil([&] { return line == Status(deep); })) << Status(deep);

	// A request done clears the line; the new folder's refusal brings it back.
	deep->PostMessage(kHLFileChanged);
	ASSERT_TRUE(RunUntil([&] { return std::string(Status(deep)).empty(); }));
	BMessage named(FileListWindow::kMsgNewFolderNamed);
	named.AddString("text", "New");
	deep->PostMessage(&named);
	ASSERT_TRUE(RunUntil([&] { return line == Status(deep); })) << Status(deep);
	RoundTrip();
	EXPECT_EQ(Count(kCmdGetFileList), fListings);
	EXPECT_EQ(Count(kCmdMakeDir), 0);
	std::vector<FileTree::Entry> entries;
	ASSERT_TRUE(fServer.Files().List(kOuter + "/" + kMiddle + "/" + kDeep, &entries));
	EXPECT_EQ(entries.size(), 1u);
}


// A download of a file in the deep folder, as its window would ask, fails at once in its row
// and in the transcript, and so does its Retry; the folder's download from the window above
// ends with its row and line; nothing is asked of the server.
TEST_F(DeepFolderFlow, DownloadsThereEndAsFailedAndSayWhy)
{
	BMessage download(kMsgDownloadFile);
	FolderPath({kOuter, kMiddle, kDeep}).AddTo(&download, "path");
	download.AddString("name", "deep.txt");
	fWindow->PostMessage(&download);
	ASSERT_TRUE(RunUntil([&] { return RowFailed("deep.txt", kTooLong); }));
	EXPECT_TRUE(RunUntil([&] {
		return TranscriptHas("*** Download failed: deep.txt (" + kTooLong + ") ***\n"); }));

	// As the row's menu asks for it.
	BMessage retry(TransferRow::kMsgRetry);
	retry.AddInt32("id", Row("deep.txt")->Id());
	fTransfers->PostMessage(&retry);
	ASSERT_TRUE(RunUntil([&] {
		return Transcript().find("*** Download failed: deep.txt")
			!= Transcript().rfind("*** Download failed: deep.txt"); }));
	EXPECT_TRUE(RowFailed("deep.txt", kTooLong));

	Rows(fMiddle)->Select(RowNamed(fMiddle, kDeep));
	fMiddle->PostMessage(FileListWindow::kMsgDownloadBtn);
	EXPECT_TRUE(RunUntil([&] { return RowFailed(kDeep, kTooLong); }));
	EXPECT_TRUE(RunUntil([&] {
		return TranscriptHas("*** Folder download failed: " + kDeep); }));
	EXPECT_NE(Transcript().find(kTooLong + ")) ***\n"), std::string::npos) << Transcript();
	RoundTrip();
	EXPECT_EQ(Count(kCmdGetFile), 0);
	EXPECT_EQ(Count(kCmdGetFileList), fListings);

	// The folder above it, downloaded as the window above would ask: what fits comes, and
	// the deep folder it holds is named among what went wrong.
	BMessage middle(kMsgDownloadFile);
	FolderPath({kOuter}).AddTo(&middle, "path");
	middle.AddString("name", kMiddle.c_str());
	middle.AddBool("folder", true);
	fWindow->PostMessage(&middle);
	EXPECT_TRUE(RunUntil([&] {
		return TranscriptHas("*** Folder download failed: " + kMiddle + " (1 of 1 file whole; "
			"a folder could not be listed (" + kTooLong + ")) ***\n"); }, 5000)) << Transcript();
	EXPECT_EQ(Count(kCmdGetFile), 1);
	EXPECT_EQ(Count(kCmdGetFileList), fListings + 1);
}


// A file and a folder chosen in the deep folder's window: the file's upload ends in its line,
// the folder's in its row and line, and neither is asked of the server.
TEST_F(DeepFolderFlow, UploadsThereEndAsFailedAndSayWhy)
{
	FileListWindow* deep = Open(fMiddle, kDeep, FolderPath({kOuter, kMiddle, kDeep}), 0);
	ASSERT_NE(nullptr, deep);
	UploadInto(deep, Source("up.txt", false));
	EXPECT_TRUE(RunUntil([&] {
		return TranscriptHas("*** Upload failed: up.txt (" + kTooLong + ") ***\n"); }));

	UploadInto(deep, Source("Up Folder", true));
	EXPECT_TRUE(RunUntil([&] { return RowFailed("Up Folder", kTooLong); }));
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder upload failed: Up Folder"); }));
	RoundTrip();
	EXPECT_EQ(Count(kCmdPutFile), 0);
	EXPECT_EQ(Count(kCmdMakeDir), 0);
	std::vector<FileTree::Entry> entries;
	ASSERT_TRUE(fServer.Files().List(kOuter + "/" + kMiddle + "/" + kDeep, &entries));
	EXPECT_EQ(entries.size(), 1u);
}

} // namespace
