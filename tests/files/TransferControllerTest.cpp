/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The main window's side of the transfers without a server: every download the user asked
// for ends in something the row shows, when its request cannot be sent, when the server
// refuses it, when the control connection ends before an answer, and when Resume is pressed
// while not connected.

#include <gtest/gtest.h>

#include <Message.h>

#include "FileTransfer.h"
#include "HotlineSession.h"
#include "HotlineProtocol.h"
#include "RecordingSender.h"
#include "TargetLooper.h"
#include "Transcript.h"
#include "TransferController.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"

namespace {

class TransferControllerTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fTranscript.SetTarget(BMessenger(&fChat));
		fController = std::make_unique<TransferController>(fTranscript,
			BMessenger(&fMainWindow));
		fWindow = new TransfersWindow(BRect(50, 50, 450, 350), BMessenger(&fMainWindow),
			QF_TEST_ASSETS_DIR);
		fWindow->Run();
		fController->SetWindow(fWindow);
	}

	void TearDown() override
	{
		fController.reset();
		if (fWindow->Lock())
			fWindow->Quit();
		ProcessEvents();
	}

	// A download of "Docs/big.iso" asked for on a session without a server, so that no
	// answer ever comes by itself.
	TransferRow* RequestDownload()
	{
		fController->RequestDownload(&fClient, FolderPath({"Docs"}), "big.iso", "big.iso");
		TransferRow* row = nullptr;
		RunUntil([&] { return (row = fWindow->RowFor(1)) != nullptr; });
		return row;
	}

	TargetLooper fChat;
	TargetLooper fMainWindow;
	Transcript fTranscript;
	RecordingSender fSender;
	HotlineSession fClient {fSender};
	std::unique_ptr<TransferController> fController;
	TransfersWindow* fWindow = nullptr;
};


TEST_F(TransferControllerTest, RequestedDownloadWaitsAndTheWindowOpens)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	EXPECT_EQ(TransferRow::kWaiting, row->TransferState());
	EXPECT_TRUE(RunUntil([&] { return !fWindow->IsHidden(); }));
}


// A request that does not go out leaves nothing waiting: the row fails at once and says why,
// and so does the transcript.
TEST_F(TransferControllerTest, ADownloadThatCannotBeAskedForFailsAtOnce)
{
	const struct {
		const char* what;
		bool refusing;
		FolderPath folder;
		std::string reason;
	} cases[] = {
		{"no connection takes it", true, FolderPath({"Docs"}), "the request could not be sent"},
		{"a path too long to send", false, FolderPath({std::string(255, 'a'),
			std::string(255, 'b')}), "the folder's path is too long to send to the server"},
	};
	int32 id = 0;
	for (const auto& test : cases) {
		SCOPED_TRACE(test.what);
		fSender.SetRefusing(test.refusing);
		fChat.Take();
		fController->RequestDownload(&fClient, test.folder, "big.iso", "big.iso");
		id++;
		TransferRow* row = nullptr;
		ASSERT_TRUE(RunUntil([&] {
			return (row = fWindow->RowFor(id)) != nullptr
				&& row->TransferState() == TransferRow::kFailed; }));
		EXPECT_EQ("Failed: " + test.reason, row->StateText());
		EXPECT_EQ(0, fController->CountRunning());
		std::vector<BMessage> lines = fChat.Take();
		ASSERT_EQ(lines.size(), 1u);
		EXPECT_EQ("*** Download failed: big.iso (" + test.reason + ") ***\n",
			std::string(lines[0].GetString("text", "")));
	}
	EXPECT_TRUE(fSender.fRequests.empty());
}


TEST_F(TransferControllerTest, RefusedDownloadFailsWithTheServersWords)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	BMessage other(kHLTaskError);
	other.AddString("error", "not this one");
	other.AddInt32("task", HotlineSession::kTaskDownload);
	FolderPath({"Docs"}).AddTo(&other, "path");
	other.AddString("name", "other.iso");
	fController->RequestRefused(&other);
	BMessage refused(kHLTaskError);
	refused.AddString("error", "1 at a time");
	refused.AddInt32("task", HotlineSession::kTaskDownload);
	FolderPath({"Docs"}).AddTo(&refused, "path");
	refused.AddString("name", "big.iso");
	fController->RequestRefused(&refused);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kFailed; }));
	EXPECT_STREQ("Failed: the server refused: 1 at a time", row->StateText());
}


TEST_F(TransferControllerTest, EndedConnectionFailsTheRequestsItOwed)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	fController->ConnectionEnded();
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kFailed; }));
	EXPECT_STREQ("Failed: the connection ended before the server answered", row->StateText());

	// A late answer without a transfer adds nothing.
	BMessage late(kHLDownloadReady);
	late.AddUInt32("ref", 0);
	late.AddString("filename", "big.iso");
	fController->StartDownload(&late, "/tmp");
	ProcessEvents();
	EXPECT_EQ(1, fWindow->CountRows());
}


// A place in the queue that comes after the bytes have begun is stale news.
TEST_F(TransferControllerTest, QueueNewsAfterTheFirstBytesIsIgnored)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	BMessage ready(kHLDownloadReady);
	ready.AddUInt32("ref", 77);
	ready.AddUInt32("size", 1000);
	ready.AddString("filename", "big.iso");
	FolderPath({"Docs"}).AddTo(&ready, "path");
	ready.AddString("name", "big.iso");
	ready.AddUInt16("waiting", 2);
	ready.AddString("address", "127.0.0.1");
	// Nobody listens on port 1: the worker fails, but not before the news below is handled.
	ready.AddUInt16("port", 0);
	fController->StartDownload(&ready, "/tmp");
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kQueued; }));
	EXPECT_STREQ("Queued at position 2", row->StateText());

	BMessage progress(FileTransfer::kMsgTransferProgress);
	progress.AddInt32("id", 1);
	progress.AddInt64("done", 10);
	progress.AddInt64("total", 1000);
	progress.AddBool("moving", true);
	progress.AddString("localpath", "/tmp/big.iso");
	fController->MessageReceived(&progress);
	BMessage stale(kHLDownloadQueued);
	stale.AddUInt32("ref", 77);
	stale.AddUInt16("waiting", 1);
	fController->Queued(&stale);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kMoving; }));
	ProcessEvents();
	EXPECT_EQ(TransferRow::kMoving, row->TransferState());
}


// The controller keeps the one record of each transfer: past the window's bound the oldest
// finished ones go, rows and all, while one still waiting for its answer stays.
TEST_F(TransferControllerTest, OldFinishedTransfersGoPastTheBound)
{
	ASSERT_NE(nullptr, RequestDownload());
	const int32 last = TransfersWindow::kMaxRows + 10;
	for (int32 id = 2; id <= last; id++) {
		fController->RequestDownload(&fClient, FolderPath(), "done.bin", "done.bin");
		BMessage refused(kHLTaskError);
		refused.AddString("error", "no");
		refused.AddInt32("task", HotlineSession::kTaskDownload);
		refused.AddString("name", "done.bin");
		fController->RequestRefused(&refused);
	}
	ASSERT_TRUE(RunUntil([&] {
		TransferRow* row = fWindow->RowFor(last);
		return row != nullptr && row->TransferState() == TransferRow::kFailed;
	}, 20000)) << "the window did not take the burst";
	EXPECT_EQ(TransfersWindow::kMaxRows, fWindow->CountRows());
	EXPECT_NE(nullptr, fWindow->RowFor(1));
	EXPECT_EQ(nullptr, fWindow->RowFor(2));
}


// From the row's menu: Retry asks for a refused download again, Remove from List takes a
// finished row away, and Clear Finished every finished one, never one still waiting.
TEST_F(TransferControllerTest, RetryRemoveAndClearFinished)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	auto refuse = [&](const FolderPath& folder, const char* name) {
		BMessage refused(kHLTaskError);
		refused.AddString("error", "no");
		refused.AddInt32("task", HotlineSession::kTaskDownload);
		folder.AddTo(&refused, "path");
		refused.AddString("name", name);
		fController->RequestRefused(&refused);
	};
	refuse(FolderPath({"Docs"}), "big.iso");
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kFailed; }));
	fController->SetClient(&fClient);
	BMessage retry(TransfersWindow::kMsgRetryTransfer);
	retry.AddInt32("id", 1);
	fController->MessageReceived(&retry);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kWaiting; }));

	fController->RequestDownload(&fClient, FolderPath(), "a.bin", "a.bin");
	fController->RequestDownload(&fClient, FolderPath(), "b.bin", "b.bin");
	refuse(FolderPath(), "a.bin");
	refuse(FolderPath(), "b.bin");
	ASSERT_TRUE(RunUntil([&] { return fWindow->CountRows() == 3; }));
	BMessage remove(TransfersWindow::kMsgRemoveFromList);
	remove.AddInt32("id", 2);
	fController->MessageReceived(&remove);
	ASSERT_TRUE(RunUntil([&] { return fWindow->RowFor(2) == nullptr; }));
	BMessage clear(TransfersWindow::kMsgClearFinished);
	fController->MessageReceived(&clear);
	ASSERT_TRUE(RunUntil([&] { return fWindow->RowFor(3) == nullptr; }));
	EXPECT_NE(nullptr, fWindow->RowFor(1)) << "a row still waiting for its answer went";
	EXPECT_EQ(1, fWindow->CountRows());
}


// Resume pressed after Stop while the stopped worker has not ended yet shows at once and is
// carried out when the worker's report comes; Stop pressed again meanwhile leaves it undone.
TEST_F(TransferControllerTest, ResumeBeforeTheStoppedWorkerEndsIsCarriedOut)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	fController->SetClient(&fClient);
	BMessage ready(kHLDownloadReady);
	ready.AddUInt32("ref", 77);
	ready.AddUInt32("size", 1000);
	ready.AddString("filename", "big.iso");
	FolderPath({"Docs"}).AddTo(&ready, "path");
	ready.AddString("name", "big.iso");
	ready.AddString("address", "127.0.0.1");
	// The controller is in no looper here: the worker's own report never comes.
	ready.AddUInt16("port", 0);
	fController->StartDownload(&ready, "/tmp");
	auto press = [&](uint32 what) {
		BMessage message(what);
		message.AddInt32("id", 1);
		fController->MessageReceived(&message);
	};
	auto report = [&] {
		BMessage done(FileTransfer::kMsgDownloadDone);
		done.AddInt32("id", 1);
		done.AddString("filename", "big.iso");
		done.AddBool("cancelled", true);
		fController->MessageReceived(&done);
	};

	press(TransfersWindow::kMsgStopTransfer);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kCancelled; }));
	press(TransfersWindow::kMsgResumeTransfer);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kWaiting; }));
	EXPECT_EQ(1, fController->CountRunning());
	report();
	ProcessEvents();
	EXPECT_EQ(TransferRow::kWaiting, row->TransferState());
	EXPECT_EQ(1, fController->CountRunning()) << "no new request was made";

	fController->StartDownload(&ready, "/tmp");
	press(TransfersWindow::kMsgStopTransfer);
	press(TransfersWindow::kMsgResumeTransfer);
	press(TransfersWindow::kMsgStopTransfer);
	ASSERT_TRUE(RunUntil([&] { return row->TransferState() == TransferRow::kCancelled; }));
	report();
	ProcessEvents();
	EXPECT_EQ(TransferRow::kCancelled, row->TransferState());
	EXPECT_EQ(0, fController->CountRunning());
}


TEST_F(TransferControllerTest, ResumeWithoutAConnectionSaysSo)
{
	TransferRow* row = RequestDownload();
	ASSERT_NE(nullptr, row);
	fController->ConnectionEnded();
	BMessage resume(TransfersWindow::kMsgResumeTransfer);
	resume.AddInt32("id", 1);
	fController->MessageReceived(&resume);
	ASSERT_TRUE(RunUntil([&] {
		return std::string(row->StateText()) == "Failed: not connected to the server"; }));
}

} // namespace
