/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfers window as the main window feeds it, with made-up transfers in every state,
// and live against the loopback server: single files, and whole folders.

#include "TransferScenes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <Application.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>
#include <StatusBar.h>

#include "ConnectWindow.h"
#include "FileListWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "TransferRow.h"
#include "TransfersWindow.h"

namespace {

// Builds three scenes of the transfers window and leaves their windows open for the caller. The
// first fills a window of its own from a table, posting an add message and two updates for each
// row. The other two run a loopback server, connect a main window to it by message and ask for
// downloads, pumping the event loop until rows reach the states wanted. Later steps name rows by
// the id their place in the order of requests gives them, so adding or moving a request changes
// which row is waited for or stopped.
struct Shown {
	int32 id;
	bool upload;
	const char* name;
	int64 total;
	// Done at the first and the second update, 0.6 s apart.
	int64 before;
	// Differs from the first figure just for the moving rows; equal figures leave a row's progress
	// where it was.
	int64 after;
	TransferRow::State state;
	// Place in the server's queue: 2 for the queued row, 0 for the rest.
	int32 position;
	// Null leaves the field out of the update message altogether.
	const char* reason;
	// Decides whether updates carry a local path; true for the complete row too, not just for
	// those that stopped part-way.
	bool partialFile;
};

const Shown kShown[] = {
	{1, false, "Welcome.txt", 812, 812, 812, TransferRow::kComplete, 0, nullptr, true},
	{2, false, "Old tools.sit", 1300000, 420000, 420000, TransferRow::kFailed, 0,
		"the connection ended in the middle of the file", true},
	{3, false, "Manual.hqx", 98304, 40960, 40960, TransferRow::kCancelled, 0, nullptr, true},
	{4, true, "Holiday notes.txt", 5400000, 1000000, 1900000, TransferRow::kMoving, 0, nullptr,
		false},
	{5, false, "map.tiff", 3500000, 0, 0, TransferRow::kQueued, 2, nullptr, false},
	{6, false, "harbour.JPG", 150000000, 30000000, 52000000, TransferRow::kMoving, 0, nullptr,
		false},
	{7, false, "Notes", 0, 0, 0, TransferRow::kWaiting, 0, nullptr, false},
};


// Runs the event loop instead of sleeping, so posted messages, timers and painting go on during
// the wait.
void
Pause(int milliseconds)
{
	QElapsedTimer timer;
	timer.start();
	while (timer.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}


// Tests the condition before the first pass, so one that already holds costs no wait. It returns
// in the same way when the time is up, without telling the caller which it was.
void
PumpUntil(const std::function<bool()>& condition, int milliseconds = 3000)
{
	QElapsedTimer timer;
	timer.start();
	while (!condition() && timer.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}


TransfersWindow*
FindTransfersWindow()
{
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		if (auto* window = dynamic_cast<TransfersWindow*>(be_app->WindowAt(i)))
			return window;
	}
	return nullptr;
}


// The files an earlier run of the scene left in the downloads folder, and no other: their
// names start as the scene's do and they hold nothing but the scene's filler.
void
RemoveEarlierDownloads(const std::filesystem::path& folder,
	const std::vector<std::pair<std::string, char>>& files)
{
	// With an error code given, a downloads folder that does not exist yet yields an empty loop
	// instead of an exception.
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
		std::string name = entry.path().filename().string();
		for (const auto& [file, filler] : files) {
			// Without the extension, "Old tools.sit" becomes "Old tools", which also matches a
			// name with something put between stem and extension, or after them.
			std::string stem = file.substr(0, file.rfind('.'));
			if (name.rfind(stem, 0) != 0)
				continue;
			std::ifstream in(entry.path(), std::ios::binary);
			std::string contents((std::istreambuf_iterator<char>(in)),
				std::istreambuf_iterator<char>());
			// No byte other than the filler was found. A download cut short passes as well, and so
			// does an empty file.
			if (contents.find_first_not_of(filler) == std::string::npos)
				std::filesystem::remove(entry.path(), error);
		}
	}
}


// The folders an earlier run of the folder scene left, and no other: named as the scene's and
// holding nothing but files of the scene's filler.
void
RemoveEarlierFolders(const std::filesystem::path& downloads, const std::string& folder,
	char filler)
{
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(downloads, error)) {
		if (!entry.is_directory() || entry.path().filename().string().rfind(folder, 0) != 0)
			continue;
		// Holds until a file with a foreign byte turns up; a folder without files therefore counts
		// as the scene's own.
		bool ours = true;
		for (const auto& file : std::filesystem::recursive_directory_iterator(entry.path())) {
			if (!file.is_regular_file())
				continue;
			std::ifstream in(file.path(), std::ios::binary);
			std::string contents((std::istreambuf_iterator<char>(in)),
				std::istreambuf_iterator<char>());
			ours = ours && contents.find_first_not_of(filler) == std::string::npos;
		}
		if (ours)
			std::filesystem::remove_all(entry.path(), error);
	}
}


// Just posts the request; the download starts once the event loop runs, so callers pump until its
// row shows up.
void
AskForDownload(MainWindow* window, const char* name)
{
	BMessage download(kMsgDownloadFile);
	download.AddString("name", name);
	window->PostMessage(&download);
}


void
AskForFolder(MainWindow* window, const char* name)
{
	BMessage download(kMsgDownloadFile);
	download.AddString("name", name);
	// The command is the same as for a single file; this flag alone marks the name as a folder's.
	download.AddBool("folder", true);
	window->PostMessage(&download);
}


// Takes the bytes done apart from the row, so that one row can be sent twice with different
// progress.
void
Update(TransfersWindow* window, const Shown& shown, int64 done)
{
	BMessage update(kMsgUpdateTransfer);
	update.AddInt32("id", shown.id);
	update.AddInt64("done", done);
	update.AddInt64("total", shown.total);
	update.AddInt32("state", shown.state);
	update.AddInt32("position", shown.position);
	if (shown.reason != nullptr)
		update.AddString("reason", shown.reason);
	if (shown.partialFile) {
		// A made-up path: nothing in this scene writes a file there.
		BString path;
		path << "/tmp/Downloads/" << shown.name;
		update.AddString("localpath", path);
	}
	window->PostMessage(&update);
}

} // namespace

void
OpenTransfersScene()
{
	// The assets folder is looked for beside the program, whatever the working directory is.
	app_info info;
	be_app->GetAppInfo(&info);
	BPath program(info.ref.path.c_str());
	BPath folder;
	program.GetParent(&folder);
	folder.Append("assets");

	// The empty messenger has no target, as there is no main window behind this scene.
	TransfersWindow* window = new TransfersWindow(BRect(80, 80, 600, 620), BMessenger(),
		folder.Path());
	for (const Shown& shown : kShown) {
		// The add comes before the row's first update, which refers to it by id.
		BMessage add(kMsgAddTransfer);
		add.AddInt32("id", shown.id);
		add.AddBool("upload", shown.upload);
		add.AddString("name", shown.name);
		add.AddInt64("total", shown.total);
		window->PostMessage(&add);
		Update(window, shown, shown.before);
	}
	window->Show();
	// The gap gives the moving rows a rate: the upload goes from 1000000 to 1900000 bytes in 0.6
	// s, about 1.5 million bytes a second.
	Pause(600);
	for (const Shown& shown : kShown)
		Update(window, shown, shown.after);
	Pause(100);
}


void
OpenLiveTransfersScene()
{
	// Static, so that it outlives this function: the windows stay connected to it after the
	// return.
	static HotlineServer server;
	FileTree& files = server.Files();
	files.AddFile("", "Welcome.txt", std::string(812, 'w'));
	files.AddFile("", "harbour.JPG", std::string(800000, 'j'), "JPEG", "8BIM");
	files.AddFile("", "map.tiff", std::string(2000000, 't'), "TIFF", "8BIM");
	files.AddFile("", "Old tools.sit", std::string(1300000, 's'), "SITD", "SIT!");
	files.AddFile("", "Manual.hqx", std::string(900000, 'h'), "TEXT", "BnHq");
	app_info info;
	be_app->GetAppInfo(&info);
	// The fillers here must match those given to the server above, or the leftovers are not
	// recognised.
	RemoveEarlierDownloads(std::filesystem::path(info.ref.path).parent_path() / "Downloads",
		{{"Welcome.txt", 'w'}, {"harbour.JPG", 'j'}, {"map.tiff", 't'}, {"Old tools.sit", 's'},
			{"Manual.hqx", 'h'}});
	server.SetServerName("Quillfen Demo");
	server.SetAgreement("", HotlineServer::kAgreementNotSent);
	TransferListener::Behaviour behaviour;
	behaviour.queue = true;
	// Slow enough to catch transfers under way: at this rate map.tiff takes 5 s and harbour.JPG 2
	// s.
	behaviour.bytesPerSecond = 400000;
	server.SetTransferBehaviour(behaviour);
	server.Start();

	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	// The cast keeps the port's 16 bits, so 50000 travels as -15536.
	request.AddInt16("port", (int16)server.Port());
	window->PostMessage(&request);
	PumpUntil([] { return FindTransfersWindow() != nullptr; });
	TransfersWindow* transfers = FindTransfersWindow();
	Pause(500);

	// Downloaded before the others are asked for, then one stopped part-way.
	AskForDownload(window, "Welcome.txt");
	PumpUntil([&] { return transfers->RowFor(1) != nullptr
		&& transfers->RowFor(1)->TransferState() == TransferRow::kComplete; });
	AskForDownload(window, "Manual.hqx");
	PumpUntil([&] { return transfers->RowFor(2) != nullptr
		&& transfers->RowFor(2)->TransferState() == TransferRow::kMoving; });
	// At 400000 bytes a second, about 160000 of the file's 900000 bytes have come when it is
	// stopped.
	Pause(400);
	BMessage stop(TransfersWindow::kMsgStopTransfer);
	stop.AddInt32("id", 2);
	window->PostMessage(&stop);
	// Waits for the stop to take effect, so that the requests below do not queue behind this
	// download.
	PumpUntil([&] { return transfers->RowFor(2)->TransferState() == TransferRow::kCancelled; });

	// The server has no such file, so this request is refused. It still takes id 3, which makes
	// map.tiff the fifth and Old tools.sit the sixth.
	AskForDownload(window, "missing.zip");
	AskForDownload(window, "harbour.JPG");
	AskForDownload(window, "map.tiff");
	AskForDownload(window, "Old tools.sit");
	// Caught part-way through the fifth, with the sixth still waiting for its turn.
	PumpUntil([&] {
		TransferRow* moving = transfers->RowFor(5);
		BStatusBar* bar = moving != nullptr
			? dynamic_cast<BStatusBar*>(moving->FindView("progress")) : nullptr;
		// Reached after about 4 s: 2 s for harbour.JPG ahead of it, then 40% of the 5 s that
		// map.tiff takes.
		return bar != nullptr && bar->CurrentValue() > bar->MaxValue() * 0.4f;
	}, 8000);
	// A window may be moved and resized only while it is locked.
	if (transfers->Lock()) {
		transfers->MoveTo(120, 260);
		transfers->ResizeTo(560, 480);
		transfers->Unlock();
	}
	Pause(300);
}


// One folder downloaded whole, a second caught part-way with a few of its files moving and
// the rest waiting their turn, and a third stopped.
void
OpenFolderTransfersScene()
{
	static HotlineServer server;
	FileTree& files = server.Files();
	// One filler for all files, so that RemoveEarlierFolders() can tell the scene's folders by it.
	const char filler = 'f';
	files.AddFile("Letters", "To the harbour master.txt", std::string(3000, filler));
	files.AddFile("Letters", "Reply.txt", std::string(1800, filler));
	const std::pair<const char*, size_t> photos[] = {{"Quay at dawn.jpg", 250000},
		{"Nets.jpg", 900000}, {"Lighthouse.jpg", 1200000}, {"Gulls.jpg", 700000},
		{"Boats in fog.jpg", 800000}, {"Market.jpg", 650000}};
	for (const auto& [photo, size] : photos)
		files.AddFile("Photos 2026/Harbour", photo, std::string(size, filler), "JPEG", "8BIM");
	files.AddFile("Photos 2026", "index.txt", std::string(900, filler));
	// At 150000 bytes a second each chart needs over 16 s, so the folder is still moving when it
	// is stopped.
	files.AddFile("Charts/Coast", "North.pdf", std::string(2500000, filler), "PDF ", "CARO");
	files.AddFile("Charts/Coast", "South.pdf", std::string(2500000, filler), "PDF ", "CARO");
	app_info info;
	be_app->GetAppInfo(&info);
	std::filesystem::path downloads = std::filesystem::path(info.ref.path).parent_path()
		/ "Downloads";
	for (const char* folder : {"Letters", "Photos 2026", "Charts"})
		RemoveEarlierFolders(downloads, folder, filler);
	server.SetServerName("Quillfen Demo");
	server.SetAgreement("", HotlineServer::kAgreementNotSent);
	TransferListener::Behaviour behaviour;
	// Queueing is not switched on here, unlike in the single-file scene, so that several files can
	// move at once.
	behaviour.bytesPerSecond = 150000;
	server.SetTransferBehaviour(behaviour);
	server.Start();

	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	window->PostMessage(&request);
	PumpUntil([] { return FindTransfersWindow() != nullptr; });
	TransfersWindow* transfers = FindTransfersWindow();
	Pause(500);

	AskForFolder(window, "Letters");
	PumpUntil([&] { return transfers->RowFor(1) != nullptr
		&& transfers->RowFor(1)->TransferState() == TransferRow::kComplete; });
	AskForFolder(window, "Charts");
	// The second folder is row 4, not 2: Letters and its two files come before it.
	PumpUntil([&] { return transfers->RowFor(4) != nullptr
		&& transfers->RowFor(4)->TransferState() == TransferRow::kMoving; });
	Pause(600);
	BMessage stop(TransfersWindow::kMsgStopTransfer);
	stop.AddInt32("id", 4);
	transfers->PostMessage(&stop);
	PumpUntil([&] { return transfers->RowFor(4)->TransferState() == TransferRow::kCancelled; });
	AskForFolder(window, "Photos 2026");
	PumpUntil([&] {
		// The third folder's id is not fixed here, so a range is searched for the row whose text
		// tells the progress.
		for (int32 id = 5; id < 20; id++) {
			TransferRow* row = transfers->RowFor(id);
			// The six photos and index.txt make seven. The two shortest files, index.txt and the
			// 250000-byte photo, need under 2 s at the set rate, well before the largest.
			if (row != nullptr
				&& std::string(row->StateText()).find("2 of 7 files, now") != std::string::npos)
				return true;
		}
		return false;
	}, 8000);
	if (transfers->Lock()) {
		transfers->MoveTo(120, 260);
		transfers->ResizeTo(560, 330);
		transfers->Unlock();
	}
	Pause(700);
}
