/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfer controller fed a scripted sequence of what the server and the workers answer
// and what the user presses: downloads asked for, their replies (with any reference, size
// and place in the queue), later queue news, refusals, requests left unanswered, the
// connection ending, the workers' progress and end reports, Stop and Resume, each where the
// session and the workers can send it. Whatever the order, there is one row for each
// download asked for, a download stopped before its answer stays cancelled whatever comes
// after, and no attempt is told cancelled twice. The workers' connections go to a port where
// nothing listens.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <Application.h>
#include <Message.h>

#include "FileTransfer.h"
#include "HotlineProtocol.h"
#include "HotlineSender.h"
#include "HotlineSession.h"
#include "TargetLooper.h"
#include "Transcript.h"
#include "TransferController.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"

namespace {

const int kMaxDownloads = 6;
const char* const kFolder = "Docs";

void
Check(bool condition)
{
	if (!condition)
		abort();
}

// The input, one byte at a time; zeros once it is used up.
class Script {
public:
	Script(const uint8_t* data, size_t size) : fData(data), fSize(size), fAt(0) {}

	bool AtEnd() const { return fAt >= fSize; }
	uint8_t Next() { return fAt < fSize ? fData[fAt++] : 0; }
	uint32 Next32()
	{
		uint32 value = 0;
		for (int i = 0; i < 4; i++)
			value = (value << 8) | Next();
		return value;
	}

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fAt;
};

// What the script did to one download (its row's id is its index + 1).
struct Download {
	std::string name;
	bool answered = false;
	bool started = false;
	bool stoppedWaiting = false;
	int resumes = 0;
};

// A session whose requests all go out, to no server: each download asked for waits for what
// the script answers.
class SilentSession : private HotlineSender, public HotlineSession {
public:
	SilentSession() : HotlineSession(*static_cast<HotlineSender*>(this)) {}

private:
	status_t SendFrame(const void*, size_t, const void*, size_t) override { return B_OK; }
	void Notify(BMessage*) override {}
};

// Made before the first input; a namespace's string outlives the exit hook that removes it.
std::string sDownloadsFolder;

class Run {
public:
	Run()
	{
		fTranscript.SetTarget(BMessenger(&fChat));
		fController = std::make_unique<TransferController>(fTranscript,
			BMessenger(&fMainWindow));
		fWindow = new TransfersWindow(BRect(50, 50, 450, 350), BMessenger(&fMainWindow), "");
		fWindow->Run();
		fController->SetWindow(fWindow);
	}

	~Run()
	{
		fController.reset();
		if (fWindow->Lock())
			fWindow->Quit();
		ProcessEvents();
	}

	void Play(Script* script)
	{
		if ((script->Next() & 1) != 0) {
			fController->SetClient(&fClient);
			fConnected = true;
		}
		while (!script->AtEnd())
			_Step(script);
		// The window shows what the controller posted it once it has handled its queue.
		RunUntil([this] { return fWindow->CountRows() == (int32)fDownloads.size(); }, 60000);
		ProcessEvents();
		_CheckRows();
		_CheckTranscript();
	}

private:
	void _Step(Script* script)
	{
		switch (script->Next() % 10) {
			case 0:
				_Request(script);
				break;
			case 1:
				_Ready(script);
				break;
			case 2:
				_Queued(script);
				break;
			case 3:
				_Failed(script, kHLTaskError);
				break;
			case 4:
				_Failed(script, kHLNoAnswer);
				break;
			case 5:
				fController->ConnectionEnded();
				fConnected = false;
				for (Download& download : fDownloads)
					download.answered = true;
				break;
			case 6:
				_Report(script, FileTransfer::kMsgTransferProgress);
				break;
			case 7:
				_Report(script, FileTransfer::kMsgDownloadDone);
				break;
			case 8:
				_Press(script, TransfersWindow::kMsgStopTransfer);
				break;
			default:
				_Press(script, TransfersWindow::kMsgResumeTransfer);
				break;
		}
	}

	void _Request(Script* script)
	{
		if (fDownloads.size() >= kMaxDownloads)
			return;
		Download download;
		download.name = "file" + std::to_string(fDownloads.size()) + ".bin";
		fController->RequestDownload(&fClient, FolderPath({kFolder}), download.name.c_str(),
			download.name.c_str(), script->Next32());
		fConnected = true;
		fDownloads.push_back(download);
	}

	Download* _Pick(Script* script, int32* id)
	{
		uint8_t byte = script->Next();
		if (fDownloads.empty())
			return nullptr;
		size_t index = byte % fDownloads.size();
		*id = (int32)index + 1;
		return &fDownloads[index];
	}

	// The session hands on only the replies of requests still waiting (it drops those that
	// come after the connection ended or after it said the server did not answer), so a
	// reply comes here only for a download that waits for one, stopped or not.
	void _Ready(Script* script)
	{
		int32 id;
		Download* download = _Pick(script, &id);
		BMessage ready(kHLDownloadReady);
		ready.AddUInt32("ref", script->Next32());
		ready.AddUInt32("size", script->Next32());
		ready.AddUInt16("waiting", script->Next() % 4);
		if (download == nullptr || download->answered)
			return;
		ready.AddString("filename", download->name.c_str());
		FolderPath({kFolder}).AddTo(&ready, "path");
		ready.AddString("name", download->name.c_str());
		ready.AddString("address", "127.0.0.1");
		ready.AddUInt16("port", 0);
		download->answered = true;
		download->started = !download->stoppedWaiting && ready.GetUInt32("ref", 0) != 0;
		fController->StartDownload(&ready, sDownloadsFolder.c_str());
	}

	void _Queued(Script* script)
	{
		BMessage queued(kHLDownloadQueued);
		queued.AddUInt32("ref", script->Next32());
		queued.AddUInt16("waiting", script->Next() % 4);
		fController->Queued(&queued);
	}

	void _Failed(Script* script, uint32 what)
	{
		int32 id;
		Download* download = _Pick(script, &id);
		if (download == nullptr || download->answered)
			return;
		BMessage failed(what);
		failed.AddString("error", "refused");
		failed.AddInt32("task", HotlineSession::kTaskDownload);
		FolderPath({kFolder}).AddTo(&failed, "path");
		failed.AddString("name", download->name.c_str());
		download->answered = true;
		if (what == kHLTaskError)
			fController->RequestRefused(&failed);
		else
			fController->RequestUnanswered(&failed);
	}

	// Only a started worker reports.
	void _Report(Script* script, uint32 what)
	{
		int32 id;
		Download* download = _Pick(script, &id);
		uint8_t flags = script->Next();
		if (download == nullptr || !download->started)
			return;
		BMessage report(what);
		report.AddInt32("id", id);
		report.AddInt64("done", script->Next32());
		report.AddInt64("total", script->Next32());
		report.AddBool("moving", (flags & 1) != 0);
		report.AddBool("success", (flags & 2) != 0);
		report.AddBool("cancelled", (flags & 4) != 0);
		report.AddString("filename", download->name.c_str());
		report.AddString("localpath", (sDownloadsFolder + "/" + download->name).c_str());
		fController->MessageReceived(&report);
		if (what == FileTransfer::kMsgDownloadDone)
			download->started = false;
	}

	void _Press(Script* script, uint32 what)
	{
		int32 id;
		Download* download = _Pick(script, &id);
		if (download == nullptr)
			return;
		if (what == TransfersWindow::kMsgStopTransfer && !download->answered)
			download->stoppedWaiting = true;
		// Resume takes up a download that is not moving and not waiting (one stopped while it
		// waited counts as not): it asks again while connected, and fails at once while not.
		if (what == TransfersWindow::kMsgResumeTransfer && !download->started
			&& (download->answered || download->stoppedWaiting)) {
			download->stoppedWaiting = false;
			download->resumes += fConnected ? 1 : 0;
			download->answered = !fConnected;
		}
		BMessage press(what);
		press.AddInt32("id", id);
		fController->MessageReceived(&press);
	}

	void _CheckRows()
	{
		Check(fWindow->CountRows() == (int32)fDownloads.size());
		for (size_t i = 0; i < fDownloads.size(); i++) {
			TransferRow* row = fWindow->RowFor((int32)i + 1);
			Check(row != nullptr);
			if (fDownloads[i].stoppedWaiting)
				Check(row->TransferState() == TransferRow::kCancelled);
		}
		Check(fController->CountRunning() <= (int32)fDownloads.size());
	}

	void _CheckTranscript()
	{
		std::vector<int> cancelled(fDownloads.size(), 0);
		for (const BMessage& line : fChat.Take()) {
			std::string text = line.GetString("text", "");
			for (size_t i = 0; i < fDownloads.size(); i++) {
				if (text == "*** Download cancelled: " + fDownloads[i].name + " ***\n")
					cancelled[i]++;
			}
		}
		for (size_t i = 0; i < fDownloads.size(); i++)
			Check(cancelled[i] <= 1 + fDownloads[i].resumes);
	}

	TargetLooper fChat;
	TargetLooper fMainWindow;
	Transcript fTranscript;
	SilentSession fClient;
	std::unique_ptr<TransferController> fController;
	TransfersWindow* fWindow;
	std::vector<Download> fDownloads;
	bool fConnected = false;
};

} // namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	EnsureApplication();
	std::filesystem::path folder = std::filesystem::temp_directory_path()
		/ ("qf-transfer-fuzz-" + std::to_string(getpid()));
	std::filesystem::create_directories(folder);
	sDownloadsFolder = folder.string();
	// What the application holds (fonts among it) goes with it, before the leak check; the
	// downloads folder, which nothing reaches, goes too.
	atexit([] {
		delete be_app;
		std::error_code ignored;
		std::filesystem::remove_all(sDownloadsFolder, ignored);
	});
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Script script(data, size);
	Run run;
	run.Play(&script);
	return 0;
}
