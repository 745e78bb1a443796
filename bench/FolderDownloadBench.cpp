/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A folder of 1,000 small files downloaded through the main window, as Download on a folder
// row asks for it (the folder listed, each file asked for and fetched by the transfer
// workers, a few at a time, in the folder's one transfers row), until the transcript says the
// folder is complete; against one download of a file of their total size through the same
// path from the same loopback server, until the transcript says it is complete. Every file is
// checked on disk afterwards. What the folder costs above the one file, over the files, is the
// overhead of a file.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <Application.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

#include "BenchSupport.h"
#include "ConnectWindow.h"
#include "FileListWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"

namespace fs = std::filesystem;

namespace {

const int kFiles = 1000;
const size_t kFileSize = 4096;
const char* const kFolder = "Many";
const char* const kWhole = "whole.bin";
const char* const kLoggedIn = "*** Logged in ***\n";
const char* const kFolderDone = "*** Folder download complete: Many";
const char* const kFileDone = "*** Download complete: whole.bin";

std::string
Contents(size_t size)
{
	std::string bytes(size, '\0');
	for (size_t i = 0; i < size; i++)
		bytes[i] = (char)(i * 7 + i / 251);
	return bytes;
}

void
FillServer(HotlineServer& server)
{
	FileTree& files = server.Files();
	files.AddFolder(kFolder);
	std::string contents = Contents(kFileSize);
	char name[32];
	for (int i = 0; i < kFiles; i++) {
		snprintf(name, sizeof(name), "file %04d.bin", i);
		files.AddFile(kFolder, name, contents, "BINA", "????");
	}
	files.AddFile("", kWhole, Contents(kFileSize * kFiles), "BINA", "????");
	server.SetServerName("Loopback");
	server.SetAgreement("", HotlineServer::kAgreementNotSent);
}

BWindow*
WindowTitled(const char* title)
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (strcmp(window->Title(), title) == 0)
			return window;
	}
	return nullptr;
}

bool
TranscriptHas(const char* text)
{
	BWindow* chat = WindowTitled("Chat");
	if (chat == nullptr)
		return false;
	BTextView* view = static_cast<BTextView*>(chat->FindView("chatview"));
	return view != nullptr && strstr(view->Text(), text) != nullptr;
}

// Files of the folder that are whole: a download is NAME.part until its last byte.
int
WholeFiles(const fs::path& folder, uintmax_t size)
{
	std::error_code error;
	int count = 0;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
		if (entry.path().extension() != ".part" && entry.file_size(error) == size)
			count++;
	}
	return count;
}

// One download through the main window of a fresh process with a fresh home: ms from the
// request until the files are whole.
double
DownloadRound(bool folder)
{
	return bench::InChild([folder] {
		char home[] = "/tmp/qf-bench-home-XXXXXX";
		if (mkdtemp(home) == nullptr)
			return -1.0;
		setenv("HOME", home, 1);
		setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
		HotlineServer server;
		FillServer(server);
		if (!server.Start())
			return -1.0;
		new BApplication("application/x-vnd.Quillfen-bench");
		MainWindow* window = new MainWindow();
		window->Show();
		BMessage connect(kMsgStartConnect);
		connect.AddString("address", "127.0.0.1");
		connect.AddInt16("port", (int16)server.Port());
		window->PostMessage(&connect);
		if (!bench::RunUntil([] { return TranscriptHas(kLoggedIn); }))
			return -1.0;
		bench::Settle();

		fs::path downloads = fs::path(home) / "Downloads" / "Quillfen";
		BMessage download(kMsgDownloadFile);
		download.AddString("path", "");
		download.AddString("name", folder ? kFolder : kWhole);
		download.AddInt64("size", folder ? 0 : (int64)(kFileSize * kFiles));
		download.AddBool("folder", folder);
		const char* done = folder ? kFolderDone : kFileDone;
		double start = bench::NowMs();
		window->PostMessage(&download);
		bool arrived = bench::RunUntil([done] { return TranscriptHas(done); });
		double elapsed = bench::NowMs() - start;
		arrived = arrived && (folder ? WholeFiles(downloads / kFolder, kFileSize) == kFiles
			: WholeFiles(downloads, kFileSize * kFiles) == 1);
		server.Stop();
		std::error_code error;
		fs::remove_all(home, error);
		return arrived ? elapsed : -1.0;
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	std::vector<double> folders;
	std::vector<double> wholes;
	for (int i = 0; i < 3; i++) {
		folders.push_back(DownloadRound(true));
		wholes.push_back(DownloadRound(false));
	}
	double folder = bench::Median(folders);
	double whole = bench::Median(wholes);
	bench::PrintRow("folder of 1,000 files of 4 KiB", "ms", folder, "one file of 4,000 KiB",
		whole);
	printf("%-40s %10.3f ms\n", "overhead of a file", (folder - whole) / kFiles);
	return 0;
}
