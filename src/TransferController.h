/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFER_CONTROLLER_H
#define TRANSFER_CONTROLLER_H

#include <map>
#include <memory>
#include <vector>

#include <Messenger.h>
#include <String.h>

class BMessage;
class FileTransfer;
class HotlineClient;
class Transcript;
class TransfersWindow;

// The main window's side of the downloads and uploads: it asks the client for them, starts
// and owns their workers, keeps the transfers window's rows up to date (waiting, queued,
// moving, complete, failed, cancelled), stops them and resumes a download from its partial
// file. Each transfer ends with exactly one transcript line. Every call comes on the main
// window's thread; the workers post to the main window, which hands their messages here.
class TransferController {
public:
	TransferController(const Transcript& transcript, const BMessenger& mainWindow);
	// Stops and joins every worker.
	~TransferController();

	void SetWindow(TransfersWindow* window);
	// Shows the transfers window in front.
	void ShowWindow();

	// The user asked for a download; the row waits for the server's answer.
	void RequestDownload(HotlineClient* client, const char* folder, const char* name,
		const char* rawName);
	void StartDownload(BMessage* ready, const char* downloadsPath);
	// The upload's transfer id, 0 when none started.
	int32 StartUpload(BMessage* ready);
	// A later place in the server's queue (kHLDownloadQueued).
	void Queued(BMessage* message);
	void Progress(BMessage* progress);
	// The worker's end report, or the owner's reading of it after a stop.
	void Done(BMessage* report);
	// A refused request: a download that waited for it fails.
	void RequestRefused(BMessage* error);
	// A download request that had no reply in time (kHLNoAnswer).
	void RequestUnanswered(BMessage* noAnswer);
	// The control connection is gone: requests it still owed an answer fail.
	void ConnectionEnded();
	void Stop(BMessage* message);
	// client: null when not connected.
	void Resume(BMessage* message, HotlineClient* client);

	// The transfers asked for or moving, that quitting would cut off.
	int32 CountRunning() const;

private:
	struct Entry {
		std::unique_ptr<FileTransfer> worker;
		bool upload = false;
		BString folder;
		// The server's bytes for the name, as the request sends them.
		BString rawName;
		BString name;
		BString localPath;
		uint32 dataSize = 0;
		uint32 ref = 0;
		// The bytes have begun: news of the queue that comes later is stale.
		bool moving = false;
	};

	struct Pending {
		BString taskPath;
		int32 id = 0;
		// A resumed download holds resumeFrom bytes of its partial file.
		uint32 resumeFrom = 0;
		bool resume = false;
	};

	int32 _AddRow(bool upload, const char* name, uint64 total);
	void _UpdateRow(int32 id, int32 state, const char* reason = nullptr, int32 position = -1);
	void _SendToWindow(BMessage* message);
	bool _TakePending(const char* taskPath, Pending* out);
	status_t _Start(int32 id, std::unique_ptr<FileTransfer> worker);
	void _DropOldEntries();

	const Transcript& fTranscript;
	BMessenger fMainWindow;
	TransfersWindow* fWindow;
	BMessenger fWindowMessenger;
	std::map<int32, Entry> fEntries;
	std::vector<Pending> fPending;
	int32 fNextId;
};

#endif // TRANSFER_CONTROLLER_H
