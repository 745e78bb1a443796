/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfers window against the loopback server, as a user meets it: it opens by itself,
// its rows follow a slow transfer to its end, a queued download shows its place and then
// runs, Stop leaves the partial file and frees the connection, Resume completes the file
// byte for byte (also from a server that ignores the offset and sends it all again), an
// upload stops half-way, and many transfers run at once, each ending with one line.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <MessageQueue.h>
#include <OS.h>
#include <Roster.h>
#include <StatusBar.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "FileListWindow.h"
#include "FolderDownload.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

const size_t kBigSize = 600 * 1024;
// Slow enough to stop half-way, fast enough for a test: about 1.2 s for the big file.
const size_t kSlowRate = 512 * 1024;
// An upload larger than the sockets' buffers, read slowly enough to stop half-way.
const size_t kHugeSize = 12 * 1024 * 1024;
const size_t kUploadRate = 2 * 1024 * 1024;


// Produces the same bytes for the same size and seed, so expected contents need not be stored. The
// i * 13 part repeats after 256 bytes; i / 509 shifts the pattern as the file goes on, so a block
// written at the wrong offset shows up. With seed 0, byte 1 is 13 and byte 509 is (6617 + 1) &
// 0xFF = 218.
std::string
Contents(size_t size, int seed)
{
	std::string contents(size, '\0');
	for (size_t i = 0; i < size; i++)
		contents[i] = static_cast<char>((i * 13 + i / 509 + seed) & 0xFF);
	return contents;
}


// A file that cannot be opened gives an empty string, the same as an empty file, which is why
// Saved checks for existence first.
std::string
ReadFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa". The transcript texts searched for here do not overlap themselves.
size_t
Count(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}


class TransferFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		app_info info;
		be_app->GetAppInfo(&info);
		fDownloads = fs::path(info.ref.path).parent_path() / "Downloads";
		// Copies of these tests run at once share the downloads folder: each has its own names.
		fPrefix = "qf-xfer-" + std::to_string(getpid()) + "-"
			+ ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
		std::replace(fPrefix.begin(), fPrefix.end(), '/', '_');
		_RemoveOwnFiles();
		for (int i = 0; i < 4; i++) {
			fServer.Files().AddFile("", Name(i), Contents(kBigSize, i), "BINA", "????");
		}
		fServer.Files().AddFolder("Uploads");
		// A folder's upload makes folders on the server.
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
		ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Logged in ***\n"); }));
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Download") < 0
			&& find_thread("HL:Upload") < 0; }));
		fServer.Stop();
		_RemoveOwnFiles();
		for (const fs::path& source : fSources)
			fs::remove_all(source);
	}

	std::string Name(int i) const { return fPrefix + std::to_string(i) + ".bin"; }
	fs::path Part(int i) const { return fDownloads / (Name(i) + ".part"); }

	void SetBehaviour(size_t rate, bool queue = false, bool honourResume = true,
		bool wholeHeader = false)
	{
		TransferListener::Behaviour behaviour;
		behaviour.bytesPerSecond = rate;
		behaviour.queue = queue;
		behaviour.honourResume = honourResume;
		behaviour.resumeWholeHeader = wholeHeader;
		fServer.SetTransferBehaviour(behaviour);
	}

	// As the folder window asks for a download or an upload.
	void Download(int i)
	{
		BMessage download(kMsgDownloadFile);
		download.AddString("name", Name(i).c_str());
		fWindow->PostMessage(&download);
	}

	void Upload(const std::string& name, const std::string& contents)
	{
		fs::path source = fs::temp_directory_path() / (name + "." + std::to_string(getpid()));
		std::ofstream(source, std::ios::binary) << contents;
		fSources.push_back(source);
		BMessage upload(kMsgUploadFile);
		FolderPath({"Uploads"}).AddTo(&upload, "path");
		upload.AddString("name", name.c_str());
		upload.AddString("localpath", source.c_str());
		upload.AddInt64("size", (int64)contents.size());
		fWindow->PostMessage(&upload);
	}

	void DownloadFolder(const std::string& name)
	{
		BMessage download(kMsgDownloadFile);
		download.AddString("name", name.c_str());
		download.AddBool("folder", true);
		fWindow->PostMessage(&download);
	}

	// The data-fork offsets the requests of this kind for the file asked from, in order.
	std::vector<uint32> Requests(uint16 type, const std::string& name)
	{
		std::vector<uint32> offsets;
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions()) {
			const WireParam* file = received.transaction.Find(201);
			if (received.transaction.type != type || file == nullptr
				|| std::string(file->data.begin(), file->data.end()) != name)
				continue;
			const WireParam* resume = received.transaction.Find(203);
			offsets.push_back(resume != nullptr && resume->data.size() >= 50
				? WireRead32(resume->data.data() + 46) : 0);
		}
		return offsets;
	}

	// Waits on the condition without handling any window's messages, which stay queued.
	bool WaitWithoutDispatching(const std::function<bool()>& condition)
	{
		for (int i = 0; i < 30000; i++) {
			if (condition())
				return true;
			snooze(1000);
		}
		return false;
	}

	// Everything the client sent before now has reached the server.
	void RoundTrip()
	{
		BMessage chat(kMsgSendChat);
		chat.AddString("text", "round trip");
		fWindow->PostMessage(&chat);
		ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(kCmdSendChat, 0); }));
	}

	// Tries the ids 1 to 64 and returns the first row whose name label matches, so of two rows
	// with the same name the one with the lower id wins. A row with a higher id would not be
	// found.
	TransferRow* Row(const std::string& name)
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

	// A missing row counts as not being in the state, which makes this usable in a poll before the
	// row exists.
	bool RowIn(const std::string& name, TransferRow::State state)
	{
		TransferRow* row = Row(name);
		return row != nullptr && row->TransferState() == state;
	}

	// Needs an existing row, since the result of Row is dereferenced unchecked. Polling conditions
	// therefore test RowIn first and let && skip this call.
	float Fraction(const std::string& name)
	{
		BStatusBar* bar = dynamic_cast<BStatusBar*>(Row(name)->FindView("progress"));
		return bar->CurrentValue() / bar->MaxValue();
	}

	// Stops file 3 once more than the fraction of it has come, and waits until its worker
	// has ended and Resume shows: what it left is known only then.
	bool StopPartway(float fraction)
	{
		const std::string name = Name(3);
		if (!RunUntil([&] { return RowIn(name, TransferRow::kMoving)
				&& Fraction(name) > fraction; }))
			return false;
		Press(name, "stop");
		return RunUntil([&] { return RowIn(name, TransferRow::kCancelled)
			&& !Row(name)->FindView("resume")->IsHidden(); });
	}

	void Press(const std::string& name, const char* button)
	{
		Click(dynamic_cast<BButton*>(Row(name)->FindView(button)));
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	bool Saved(const std::string& name, const std::string& contents)
	{
		return fs::exists(fDownloads / name) && ReadFile(fDownloads / name) == contents;
	}

	// The data-fork offset of the last download request's resume data.
	uint32 LastResumeOffset()
	{
		HotlineServer::Received request;
		// UINT32_MAX stands for no download request or one without usable resume data. Each later
		// request overwrites the value, so an offset from an earlier one cannot be mistaken for
		// the last.
		uint32 offset = UINT32_MAX;
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions()) {
			if (received.transaction.type != kCmdGetFile)
				continue;
			const WireParam* resume = received.transaction.Find(203);
			// The offset occupies bytes 46 to 49, so at least 50 bytes must be there before it is
			// read.
			offset = resume != nullptr && resume->data.size() >= 50
				? WireRead32(resume->data.data() + 46) : UINT32_MAX;
		}
		return offset;
	}

	void _RemoveOwnFiles()
	{
		std::error_code error;
		for (const fs::directory_entry& entry : fs::directory_iterator(fDownloads, error)) {
			if (entry.path().filename().string().rfind(fPrefix, 0) == 0)
				fs::remove_all(entry.path(), error);
		}
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
	TransfersWindow* fTransfers = nullptr;
	fs::path fDownloads;
	std::string fPrefix;
	std::vector<fs::path> fSources;
};


TEST_F(TransferFlow, WindowOpensByItselfAndRowsFollowASlowDownload)
{
	EXPECT_TRUE(fTransfers->IsHidden());
	SetBehaviour(kSlowRate);
	Download(0);
	ASSERT_TRUE(RunUntil([&] { return Row(Name(0)) != nullptr; }));
	EXPECT_TRUE(RunUntil([&] { return !fTransfers->IsHidden(); }));

	// Seen part-way, then complete, the bar full and the file whole.
	ASSERT_TRUE(RunUntil([&] {
		return RowIn(Name(0), TransferRow::kMoving) && Fraction(Name(0)) > 0.05f
			&& Fraction(Name(0)) < 0.95f; }));
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kComplete); }));
	EXPECT_FLOAT_EQ(1.0f, Fraction(Name(0)));
	EXPECT_TRUE(Saved(Name(0), Contents(kBigSize, 0)));
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Download complete: " + Name(0)); }));
	EXPECT_FALSE(Row(Name(0))->FindView("show")->IsHidden());

	// Closing only hides; the Windows menu's entry shows it again.
	fTransfers->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(RunUntil([&] { return fTransfers->IsHidden(); }));
	BMenuItem* item = nullptr;
	BMenuBar* bar = dynamic_cast<BMenuBar*>(fWindow->FindView("menubar"));
	ASSERT_NE(nullptr, bar);
	for (int32 i = 0; i < bar->CountItems() && item == nullptr; i++) {
		BMenu* menu = bar->SubmenuAt(i);
		item = menu != nullptr ? menu->FindItem("Transfers") : nullptr;
	}
	ASSERT_NE(nullptr, item);
	EXPECT_EQ('4', item->Shortcut());
	PressKey(fWindow, Qt::Key_4, Qt::ControlModifier);
	EXPECT_TRUE(RunUntil([&] { return !fTransfers->IsHidden(); }));
	EXPECT_EQ(1, fTransfers->CountRows());
}


// The server serves one download at a time: the second shows its place, and the third moves
// up when the first is done, then each runs.
TEST_F(TransferFlow, QueuedDownloadsShowTheirPlaceThenRun)
{
	SetBehaviour(kSlowRate * 2, true);
	Download(0);
	Download(1);
	Download(2);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(1), TransferRow::kQueued)
		&& RowIn(Name(2), TransferRow::kQueued); }));
	EXPECT_STREQ("Queued at position 1", Row(Name(1))->StateText());
	EXPECT_STREQ("Queued at position 2", Row(Name(2))->StateText());
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kComplete)
		&& RowIn(Name(2), TransferRow::kQueued)
		&& std::string(Row(Name(2))->StateText()) == "Queued at position 1"; }))
		<< Row(Name(0))->StateText() << " / " << Row(Name(2))->StateText();
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(2), TransferRow::kComplete); }));
	for (int i = 0; i < 3; i++)
		EXPECT_TRUE(Saved(Name(i), Contents(kBigSize, i))) << i;
}


// Stop closes the connection at once: one "cancelled" line, the partial file stays, and the
// server, serving one at a time, goes on to the next download.
TEST_F(TransferFlow, StopLeavesThePartialFileAndFreesTheConnection)
{
	SetBehaviour(kSlowRate / 2, true);
	Download(0);
	Download(1);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kMoving)
		&& Fraction(Name(0)) > 0.05f; }));
	Press(Name(0), "stop");
	EXPECT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kCancelled); }));
	EXPECT_TRUE(RunUntil([&] { return RowIn(Name(1), TransferRow::kMoving); }));
	ProcessEvents();
	EXPECT_EQ(1u, Count(Transcript(), "*** Download cancelled: " + Name(0) + " ***\n"));
	EXPECT_EQ(0u, Count(Transcript(), "Download failed: " + Name(0)));
	EXPECT_EQ(0u, Count(Transcript(), "Download complete: " + Name(0)));
	// Kept under a name that says it is not whole.
	EXPECT_FALSE(fs::exists(fDownloads / Name(0)));
	uintmax_t partial = fs::file_size(Part(0));
	EXPECT_GT(partial, 0u);
	EXPECT_LT(partial, kBigSize);
	EXPECT_EQ(Contents(kBigSize, 0).substr(0, partial), ReadFile(Part(0)));
	EXPECT_FALSE(Row(Name(0))->FindView("resume")->IsHidden());
	Press(Name(1), "stop");
}


// Stop pressed while the request still waits for the server's answer ends the request: the
// row and the transcript say cancelled once, and the answer that comes later starts nothing.
TEST_F(TransferFlow, StopBeforeTheAnswerStartsNothing)
{
	fServer.HoldDownloadReplies(true);
	Download(0);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kWaiting)
		&& fServer.HeldDownloadReplies() == 1; }));
	Press(Name(0), "stop");
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(0), TransferRow::kCancelled); }));
	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
	// The answer to the next request comes behind the late one.
	Download(1);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(1), TransferRow::kComplete); }));
	ProcessEvents();
	EXPECT_TRUE(RowIn(Name(0), TransferRow::kCancelled));
	EXPECT_EQ(1u, Count(Transcript(), "*** Download cancelled: " + Name(0) + " ***\n"));
	EXPECT_EQ(0u, Count(Transcript(), "*** Downloading " + Name(0)));
	EXPECT_FALSE(fs::exists(fDownloads / Name(0)));
	EXPECT_FALSE(fs::exists(Part(0)));
	EXPECT_EQ(2, fTransfers->CountRows());
}


// A download that stalls shows what is in the file, not what was last reported before it.
TEST_F(TransferFlow, StallShowsWhatArrived)
{
	TransferListener::Behaviour behaviour;
	behaviour.cutAfter = 24 + 16 + 74 + Name(0).size() + 16 + 50000;
	behaviour.keepOpenMs = 30000;
	fServer.SetTransferBehaviour(behaviour);
	Download(0);
	ASSERT_TRUE(RunUntil([&] { return Row(Name(0)) != nullptr && fs::exists(Part(0))
		&& fs::file_size(Part(0)) == 50000; }));
	BStatusBar* bar = dynamic_cast<BStatusBar*>(Row(Name(0))->FindView("progress"));
	EXPECT_TRUE(RunUntil([&] { return bar->CurrentValue() == 50000; }))
		<< bar->CurrentValue() << " of " << bar->MaxValue();
	EXPECT_EQ((float)kBigSize, bar->MaxValue());
	EXPECT_TRUE(RowIn(Name(0), TransferRow::kMoving));
	Press(Name(0), "stop");
}


// Asking for a file again whose part this run left takes the part up, through the checks
// of Resume, in the row it had.
TEST_F(TransferFlow, DownloadingAgainResumesFromThePart)
{
	SetBehaviour(kSlowRate / 2);
	Download(3);
	ASSERT_TRUE(StopPartway(0.1f));
	uintmax_t partial = fs::file_size(Part(3));
	SetBehaviour(0);
	Download(3);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kComplete); }));
	EXPECT_EQ(partial, LastResumeOffset());
	EXPECT_TRUE(Saved(Name(3), Contents(kBigSize, 3)));
	EXPECT_FALSE(fs::exists(Part(3)));
	EXPECT_FALSE(fs::exists(fDownloads / (fPrefix + "3 2.bin")));
	EXPECT_EQ(1, fTransfers->CountRows());
}


// A part an earlier run left (here: its row gone from the list, so nothing of this run
// remembers it) is taken up when the file is asked for again; a file put at a part's place
// by someone else is not, and the download starts a new file.
TEST_F(TransferFlow, PartOfAnEarlierRunResumesButAForeignOneDoesNot)
{
	SetBehaviour(kSlowRate / 2);
	Download(3);
	ASSERT_TRUE(StopPartway(0.1f));
	uintmax_t partial = fs::file_size(Part(3));
	fTransfers->PostMessage(TransfersWindow::kMsgClearFinished);
	ASSERT_TRUE(RunUntil([&] { return fTransfers->CountRows() == 0; }));
	std::ofstream(Part(2), std::ios::binary) << Contents(kBigSize, 2).substr(0, 1000);

	SetBehaviour(0);
	Download(3);
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kComplete); }));
	EXPECT_EQ(partial, LastResumeOffset());
	EXPECT_TRUE(Saved(Name(3), Contents(kBigSize, 3)));
	EXPECT_FALSE(fs::exists(Part(3)));

	Download(2);
	std::string second = fPrefix + "2 2.bin";
	ASSERT_TRUE(RunUntil([&] { return RowIn(second, TransferRow::kComplete); }));
	EXPECT_EQ(0u, LastResumeOffset());
	EXPECT_TRUE(Saved(second, Contents(kBigSize, 2)));
	EXPECT_EQ(1000u, fs::file_size(Part(2)));
}


// A part is resumed only from the server it came from: after connecting to another server
// that has a file of the same name, Resume starts a new file beside the part and leaves the
// part alone.
TEST_F(TransferFlow, ResumeOnAnotherServerStartsANewFile)
{
	HotlineServer other;
	other.Files().AddFile("", Name(3), Contents(kBigSize, 7), "BINA", "????");
	other.SetAgreement("", HotlineServer::kAgreementNotSent);
	ASSERT_TRUE(other.Start());
	SetBehaviour(kSlowRate / 2);
	Download(3);
	ASSERT_TRUE(StopPartway(0.1f));
	std::string part = ReadFile(Part(3));

	fWindow->PostMessage(kMsgToolDisconnect);
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)other.Port());
	fWindow->PostMessage(&request);
	ASSERT_TRUE(RunUntil([&] { return Count(Transcript(), "*** Logged in ***\n") == 2; }));
	Press(Name(3), "resume");
	std::string second = fPrefix + "3 2.bin";
	ASSERT_TRUE(RunUntil([&] { return RowIn(second, TransferRow::kComplete); }));
	EXPECT_TRUE(Saved(second, Contents(kBigSize, 7)));
	EXPECT_FALSE(fs::exists(fDownloads / Name(3)));
	EXPECT_EQ(part, ReadFile(Part(3)));
	other.Stop();
}


// Stop that the main window handles after the download's worker has started, but before
// anything the worker says of its file: the part it leaves is still resumed into the file
// it was made for.
TEST_F(TransferFlow, StopBeforeTheWorkersFirstNewsResumesTheSameFile)
{
	SetBehaviour(kSlowRate / 2);
	fServer.HoldDownloadReplies(true);
	Download(3);
	ASSERT_TRUE(RunUntil([&] { return fServer.HeldDownloadReplies() == 1
		&& Row(Name(3)) != nullptr; }));
	BMessage stop(TransfersWindow::kMsgStopTransfer);
	stop.AddInt32("id", Row(Name(3))->Id());
	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
	// From here until the part has bytes the main window handles only what came up to the
	// answer: the Stop is queued ahead of the worker's first message.
	uint32 handled = 0;
	while (handled != kHLDownloadReady) {
		ASSERT_TRUE(WaitWithoutDispatching([&] {
			return fWindow->CountQueuedMessages() > 0; }));
		ASSERT_TRUE(fWindow->Lock());
		std::unique_ptr<BMessage> next(fWindow->MessageQueue()->NextMessage());
		if (next != nullptr)
			fWindow->DispatchMessage(next.get(), fWindow);
		fWindow->Unlock();
		ASSERT_NE(nullptr, next);
		handled = next->what;
	}
	ASSERT_TRUE(fTransfers->Lock());
	fTransfers->MessageReceived(&stop);
	fTransfers->Unlock();
	ASSERT_TRUE(WaitWithoutDispatching([&] {
		std::error_code error;
		return fs::file_size(Part(3), error) > 0 && !error; }));
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kCancelled)
		&& !Row(Name(3))->FindView("resume")->IsHidden(); })) << Row(Name(3))->StateText();
	ASSERT_TRUE(RunUntil([] { return find_thread("HL:Download") < 0; }));
	uintmax_t partial = fs::file_size(Part(3));

	SetBehaviour(0);
	Press(Name(3), "resume");
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kComplete); }))
		<< Transcript();
	EXPECT_EQ(partial, LastResumeOffset());
	EXPECT_TRUE(Saved(Name(3), Contents(kBigSize, 3)));
	EXPECT_FALSE(fs::exists(Part(3)));
}


struct ResumeCase {
	const char* name;
	bool honourResume;
	// The rest announced in the reply, the whole size in the data fork's header.
	bool wholeHeader;
};

class ResumeFlow : public TransferFlow, public ::testing::WithParamInterface<ResumeCase> {};

// Resume asks from the bytes held and completes the same file, byte for byte, whichever way
// the server announces the rest; a server that ignores the offset sends everything again and
// the file is started over, not spoilt.
TEST_P(ResumeFlow, CompletesTheFileByteForByte)
{
	SetBehaviour(kSlowRate / 2);
	Download(3);
	ASSERT_TRUE(StopPartway(0.1f));
	uintmax_t partial = fs::file_size(Part(3));
	ASSERT_GT(partial, 0u);

	SetBehaviour(0, false, GetParam().honourResume, GetParam().wholeHeader);
	Press(Name(3), "resume");
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kComplete); }))
		<< Row(Name(3))->StateText();
	EXPECT_EQ(partial, LastResumeOffset());
	EXPECT_TRUE(Saved(Name(3), Contents(kBigSize, 3)));
	EXPECT_FALSE(fs::exists(Part(3)));
	EXPECT_FALSE(fs::exists(fDownloads / (fPrefix + "3 2.bin")));
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Download complete: " + Name(3)); }));
	EXPECT_EQ(1u, Count(Transcript(), "*** Download cancelled: " + Name(3)));
	EXPECT_EQ(1, fTransfers->CountRows());
}

INSTANTIATE_TEST_SUITE_P(Servers, ResumeFlow, ::testing::Values(
	ResumeCase {"resuming", true, false},
	ResumeCase {"announcing_the_whole_in_the_header", true, true},
	ResumeCase {"ignoring_the_offset", false, false}),
	[](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });


// After a second Stop the row offers Resume at once, while the stopped worker may still be
// ending: a press then is carried out as soon as it has ended, and the file completes.
TEST_F(TransferFlow, ResumeRightAfterASecondStopCompletesTheFile)
{
	SetBehaviour(kSlowRate / 2);
	Download(3);
	ASSERT_TRUE(StopPartway(0.1f));
	Press(Name(3), "resume");
	ASSERT_TRUE(StopPartway(0.4f));

	SetBehaviour(0);
	Press(Name(3), "resume");
	ASSERT_TRUE(RunUntil([&] { return RowIn(Name(3), TransferRow::kComplete); }, 5000))
		<< Row(Name(3))->StateText();
	EXPECT_TRUE(Saved(Name(3), Contents(kBigSize, 3)));
	EXPECT_FALSE(fs::exists(Part(3)));
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Download complete: " + Name(3)); }));
	EXPECT_EQ(2u, Count(Transcript(), "*** Download cancelled: " + Name(3)));
}


TEST_F(TransferFlow, UploadStopsHalfWay)
{
	SetBehaviour(2 * 1024 * 1024);
	std::string name = fPrefix + "big upload.bin";
	// 12 MiB at 2 MiB/s take about 6 s, while 2 percent is reached after about 0.12 s, so Stop
	// arrives well before the end.
	Upload(name, Contents(12 * 1024 * 1024, 9));
	ASSERT_TRUE(RunUntil([&] { return RowIn(name, TransferRow::kMoving)
		&& Fraction(name) > 0.02f; }));
	Press(name, "stop");
	EXPECT_TRUE(RunUntil([&] { return RowIn(name, TransferRow::kCancelled); }));
	EXPECT_TRUE(Row(name)->FindView("resume")->IsHidden());
	// Once the upload thread has ended it can post nothing more; the events handled next bring in
	// its last messages before the lines are counted.
	EXPECT_TRUE(RunUntil([&] { return find_thread("HL:Upload") < 0; }));
	ProcessEvents();
	EXPECT_EQ(1u, Count(Transcript(), "*** Upload cancelled: " + name + " ***\n"));
	EXPECT_EQ(0u, Count(Transcript(), "Upload complete: " + name));
	EXPECT_EQ(0u, fServer.CompletedUploads());
}


TEST_F(TransferFlow, ManyTransfersAtOnceEachEndWithOneLine)
{
	for (int i = 0; i < 4; i++) {
		Download(i);
		Download(i);
	}
	Upload(fPrefix + "up a.bin", Contents(300000, 20));
	Upload(fPrefix + "up b.bin", Contents(5, 21));
	ASSERT_TRUE(RunUntil([&] {
		return Count(Transcript(), "*** Download complete: ") == 8
			&& Count(Transcript(), "*** Upload complete: ") == 2; })) << Transcript();
	EXPECT_EQ(10, fTransfers->CountRows());
	for (int i = 0; i < 4; i++) {
		EXPECT_TRUE(Saved(Name(i), Contents(kBigSize, i)));
		std::string second = fPrefix + std::to_string(i) + " 2.bin";
		EXPECT_TRUE(Saved(second, Contents(kBigSize, i)));
		EXPECT_EQ(1u, Count(Transcript(), "*** Download complete: " + second + " (saved in "
			+ fDownloads.string() + ") ***\n"));
	}
	std::string stored;
	EXPECT_TRUE(fServer.Files().WaitFile("Uploads", fPrefix + "up a.bin", 30000, &stored));
	EXPECT_TRUE(stored == Contents(300000, 20));
	EXPECT_EQ(0u, Count(Transcript(), "failed"));
}



// A folder stopped half-way and resumed: the file already whole is not asked for again, each
// partial file is asked for from the bytes it holds, and the tree ends whole.
TEST_F(TransferFlow, FolderResumesWithOnlyWhatIsMissing)
{
	std::string folder = fPrefix + "Folder";
	fServer.Files().AddFile(folder, "a small.txt", "small and whole");
	for (int i = 0; i < 4; i++)
		fServer.Files().AddFile(folder + "/Sub", Name(i), Contents(kBigSize, 10 + i));
	SetBehaviour(kSlowRate);
	DownloadFolder(folder);
	fs::path saved = fDownloads / folder;
	auto partSize = [&](int i) {
		std::error_code error;
		uintmax_t size = fs::file_size(saved / "Sub" / (Name(i) + ".part"), error);
		return error ? 0 : size;
	};
	ASSERT_TRUE(RunUntil([&] { return Row(folder) != nullptr
		&& fs::exists(saved / "a small.txt") && partSize(0) > 0; }));
	Press(folder, "stop");
	ASSERT_TRUE(RunUntil([&] { return RowIn(folder, TransferRow::kCancelled); }));
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:Download") < 0; }));
	EXPECT_EQ(1u, Count(Transcript(), "*** Folder download cancelled: " + folder + " ("));
	EXPECT_EQ(0u, Count(Transcript(), "Folder download complete"));
	// Every request sent before Stop is counted, also one whose answer is still to come.
	RoundTrip();
	uintmax_t parts[4];
	size_t asked[4];
	for (int i = 0; i < 4; i++) {
		parts[i] = partSize(i);
		asked[i] = Requests(kCmdGetFile, Name(i)).size();
	}
	ASSERT_GT(parts[0], 0u);
	ASSERT_LT(parts[0], kBigSize);

	Press(folder, "resume");
	std::string done = "*** Folder download complete: " + folder + " (5 files, saved in "
		+ saved.string() + ") ***\n";
	ASSERT_TRUE(RunUntil([&] { return TranscriptHas(done); })) << Transcript();
	EXPECT_EQ(ReadFile(saved / "a small.txt"), "small and whole");
	EXPECT_EQ(1u, Requests(kCmdGetFile, "a small.txt").size());
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		EXPECT_TRUE(ReadFile(saved / "Sub" / Name(i)) == Contents(kBigSize, 10 + i));
		EXPECT_FALSE(fs::exists(saved / "Sub" / (Name(i) + ".part")));
		// A file whose request was still unanswered at Stop is not asked for again: that
		// request's answer starts it. One with a part was answered and is asked once more.
		std::vector<uint32> again = Requests(kCmdGetFile, Name(i));
		ASSERT_FALSE(again.empty());
		EXPECT_LE(again.size(), asked[i] + 1);
		if (parts[i] > 0) {
			EXPECT_EQ(asked[i] + 1, again.size());
		}
		EXPECT_EQ(parts[i], again.back());
	}
	// The five files and Sub, no part and no second copy beside them.
	EXPECT_EQ(6, std::distance(fs::recursive_directory_iterator(saved),
		fs::recursive_directory_iterator()));
	EXPECT_STREQ("Complete: 5 of 5 files", Row(folder)->StateText());
	EXPECT_EQ(1, fTransfers->CountRows());
}


// An upload of a folder stopped half-way and resumed: the files the server has whole are
// not sent again; one cut short goes again from its start, as the server keeps no part.
TEST_F(TransferFlow, FolderUploadResumesWithTheFilesNotYetSent)
{
	std::string folder = fPrefix + "Up";
	fs::path source = fs::temp_directory_path() / (folder + std::to_string(getpid()));
	fSources.push_back(source);
	fs::path local = source / folder;
	fs::create_directories(local / "Sub");
	std::map<std::string, std::string> expected = {{"Uploads/" + folder + "/", ""},
		{"Uploads/" + folder + "/Sub/", ""}};
	const std::pair<std::string, std::string> files[] = {{"a small.txt", "small"},
		{"Sub/" + Name(0), Contents(kHugeSize, 30)}, {"Sub/" + Name(1), Contents(kHugeSize, 31)}};
	for (const auto& [path, contents] : files) {
		std::ofstream(local / path, std::ios::binary) << contents;
		expected["Uploads/" + folder + "/" + path] = contents;
	}
	auto uploaded = [&] {
		std::map<std::string, std::string> found;
		for (const auto& [path, contents] : fServer.Files().Snapshot()) {
			if (path.rfind("Uploads/" + folder + "/", 0) == 0)
				found[path] = contents;
		}
		return found;
	};
	SetBehaviour(kUploadRate);
	BMessage upload(kMsgUploadFile);
	FolderPath({"Uploads"}).AddTo(&upload, "path");
	upload.AddString("name", folder.c_str());
	upload.AddString("localpath", local.c_str());
	upload.AddBool("folder", true);
	fWindow->PostMessage(&upload);
	// Stopped once the first large file is asked for: the small one alone makes the row move
	// too, before the folder it goes into is made.
	ASSERT_TRUE(RunUntil([&] { return uploaded().count("Uploads/" + folder + "/a small.txt")
		&& Requests(kCmdPutFile, Name(0)).size() == 1
		&& RowIn(folder, TransferRow::kMoving); })) << Transcript();
	Press(folder, "stop");
	ASSERT_TRUE(RunUntil([&] { return RowIn(folder, TransferRow::kCancelled); }))
		<< Row(folder)->StateText();
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:Upload") < 0; }));
	EXPECT_EQ(1u, Count(Transcript(), "*** Folder upload cancelled: " + folder + " ("));
	EXPECT_FALSE(uploaded() == expected);

	SetBehaviour(0);
	Press(folder, "resume");
	ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder upload complete: " + folder
		+ " (3 files) ***\n"); })) << Transcript();
	EXPECT_TRUE(uploaded() == expected);
	EXPECT_EQ(1u, Requests(kCmdPutFile, "a small.txt").size());
	EXPECT_EQ(2u, Requests(kCmdPutFile, Name(0)).size());
}


// Three files of a folder are asked for at once; the rest wait for one of them to end.
TEST_F(TransferFlow, FolderAsksForAFewFilesAtATime)
{
	std::string folder = fPrefix + "Many";
	for (int i = 0; i < 6; i++)
		fServer.Files().AddFile(folder, "file " + std::to_string(i), Contents(100, i));
	fServer.HoldDownloadReplies(true);
	DownloadFolder(folder);
	ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Downloading folder " + folder
		+ " (6 files) ***\n"); }));
	ASSERT_TRUE(RunUntil([&] { return fServer.HeldDownloadReplies() == 3; }));
	RoundTrip();
	EXPECT_EQ(3u, fServer.HeldDownloadReplies());
	EXPECT_STREQ("Waiting for the server: 0 of 6 files", Row(folder)->StateText());
	// Quitting would cut off one transfer, the folder, however many of its files wait.
	PressKey(fWindow, Qt::Key_Q, Qt::ControlModifier);
	BAlert* alert = nullptr;
	ASSERT_TRUE(RunUntil([&] {
		return (alert = dynamic_cast<BAlert*>(WindowTitled("Quit"))) != nullptr; }));
	EXPECT_STREQ("Quit Quillfen? 1 transfer is running.", alert->Text());
	Click(alert->ButtonAt(0));
	ASSERT_TRUE(RunUntil([] { return WindowTitled("Quit") == nullptr; }));

	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder download complete: " + folder
		+ " (6 files"); })) << Transcript();
	for (int i = 0; i < 6; i++) {
		EXPECT_TRUE(ReadFile(fDownloads / folder / ("file " + std::to_string(i)))
			== Contents(100, i)) << i;
	}
}


// Resume of a folder stopped while its files' answers are still to come asks for none of
// them again: the answers that come start them.
TEST_F(TransferFlow, FolderStoppedBeforeItsAnswersAsksForNoFileTwice)
{
	std::string folder = fPrefix + "Held";
	for (int i = 0; i < 4; i++)
		fServer.Files().AddFile(folder, "file " + std::to_string(i), Contents(100, i));
	fServer.HoldDownloadReplies(true);
	DownloadFolder(folder);
	ASSERT_TRUE(RunUntil([&] { return fServer.HeldDownloadReplies() == 3
		&& Row(folder) != nullptr; }));
	Press(folder, "stop");
	ASSERT_TRUE(RunUntil([&] { return RowIn(folder, TransferRow::kCancelled); }));
	Press(folder, "resume");
	ASSERT_TRUE(RunUntil([&] { return RowIn(folder, TransferRow::kWaiting); }));
	RoundTrip();
	EXPECT_EQ(3u, fServer.HeldDownloadReplies());

	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
	ASSERT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder download complete: " + folder
		+ " (4 files"); })) << Transcript();
	for (int i = 0; i < 4; i++) {
		std::string name = "file " + std::to_string(i);
		EXPECT_EQ(1u, Requests(kCmdGetFile, name).size()) << name;
		EXPECT_TRUE(ReadFile(fDownloads / folder / name) == Contents(100, i)) << name;
	}
}


// A connection that ends under a folder's download ends the folder too, saying what was not
// done; Resume has nothing to ask with until a new connection.
TEST_F(TransferFlow, FolderEndsWithItsConnection)
{
	std::string folder = fPrefix + "Cut";
	for (int i = 0; i < 5; i++)
		fServer.Files().AddFile(folder, "file " + std::to_string(i), Contents(100, i));
	fServer.HoldDownloadReplies(true);
	DownloadFolder(folder);
	ASSERT_TRUE(RunUntil([&] { return fServer.HeldDownloadReplies() == 3; }));
	ASSERT_EQ(1u, fServer.Users().size());
	fServer.DropClient(fServer.Users()[0].socket);
	std::string reason = "3 files failed (the connection ended before the server answered); "
		"2 not done";
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder download failed: " + folder
		+ " (0 of 5 files whole; " + reason + ") ***\n"); })) << Transcript();
	EXPECT_EQ("Failed: 0 of 5 files, " + reason, std::string(Row(folder)->StateText()));
	Press(folder, "resume");
	EXPECT_TRUE(RunUntil([&] { return std::string(Row(folder)->StateText())
		== "Failed: 0 of 5 files, not connected to the server"; }));
	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
}


// Files past the bound are not fetched, and the user is told how many.
TEST_F(TransferFlow, FolderSaysWhatItLeavesOut)
{
	std::string folder = fPrefix + "Huge";
	for (int i = 0; i <= FolderDownload::kMaxFiles; i++)
		fServer.Files().AddFile(folder, std::to_string(i), "");
	fServer.HoldDownloadReplies(true);
	DownloadFolder(folder);
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Downloading folder " + folder
		+ " (10000 files; 1 more file left out, past the first 10000) ***\n"); }))
		<< Transcript();
	ASSERT_TRUE(RunUntil([&] { return Row(folder) != nullptr
		&& std::string(Row(folder)->StateText()).find("0 of 10000 files") != std::string::npos;
	}));
	Press(folder, "stop");
	EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Folder download cancelled: " + folder
		+ " (0 of 10000 files whole) ***\n"); }));
	fServer.HoldDownloadReplies(false);
	fServer.ReleaseDownloadReplies();
}

} // namespace
