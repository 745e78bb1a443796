/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFER_CONTROLLER_H
#define TRANSFER_CONTROLLER_H

#include <map>
#include <memory>
#include <vector>

#include <Handler.h>
#include <Messenger.h>
#include <String.h>

#include "FileTransfer.h"

class BMessage;
class HotlineClient;
class Transcript;
class TransfersWindow;

// The one owner of the downloads, uploads and banner fetches: it asks the client for them,
// starts and owns their workers, holds the one record of each transfer and keeps the
// transfers window's rows up to date (waiting, queued, moving, complete, failed, cancelled),
// stops them and resumes a download from the partial file it left. Each transfer ends with
// exactly one transcript line. A handler of the main window's looper: the workers and the
// transfers window post to it directly, and nothing here waits for a worker's thread.
class TransferController : public BHandler {
public:
	enum {
		// To the main window: a banner's bytes ("data", B_RAW_TYPE) of the connection that
		// still runs.
		kMsgShowBanner = 'xcbn',
		// To the main window: an upload ended ("id", "success").
		kMsgUploadEnded = 'xcue'
	};

	TransferController(const Transcript& transcript, const BMessenger& mainWindow);
	// Stops every worker; their threads end by themselves.
	~TransferController() override;

	void MessageReceived(BMessage* message) override;

	void SetWindow(TransfersWindow* window);
	// Shows the transfers window in front.
	void ShowWindow();
	// The client of the running connection, null while there is none.
	void SetClient(HotlineClient* client);
	// Where downloads go: a part left there by an earlier run is taken up from there.
	void SetDownloadsFolder(const char* path);

	// The user asked for a download; the row waits for the server's answer. listedSize is
	// the file's size in its folder's listing (0: not known). localFolder: where the file
	// goes instead of the downloads folder, as a folder download asks.
	void RequestDownload(HotlineClient* client, const char* folder, const char* name,
		const char* rawName, uint32 listedSize = 0, const char* localFolder = nullptr);
	void StartDownload(BMessage* ready, const char* downloadsPath);
	// The upload's transfer id, 0 when none started. folder: where it goes on the server.
	int32 StartUpload(BMessage* ready, const char* folder);
	void StartBanner(BMessage* ready);
	// A later place in the server's queue (kHLDownloadQueued).
	void Queued(BMessage* message);
	// A refused request: a download that waited for it fails.
	void RequestRefused(BMessage* error);
	// A download request that had no reply in time (kHLNoAnswer).
	void RequestUnanswered(BMessage* noAnswer);
	// The control connection is gone: requests it still owed an answer fail, and its
	// banners are dropped.
	void ConnectionEnded();

	// The transfers asked for or moving, that quitting would cut off.
	int32 CountRunning() const;

private:
	struct Entry {
		std::shared_ptr<FileTransfer> worker;
		bool upload = false;
		BString folder;
		// The server's bytes for the name, as the request sends them.
		BString rawName;
		BString name;
		// The file as named once whole.
		BString localPath;
		// Where it goes when not into the downloads folder.
		BString localFolder;
		// The server the file came from, as the client names it.
		BString address;
		uint16 port = 0;
		uint32 listedSize = 0;
		uint32 dataSize = 0;
		uint32 ref = 0;
		// What the last attempt left.
		FileTransfer::PartialFile partial;
		// The bytes have begun: news of the queue that comes later is stale.
		bool moving = false;
		// The user pressed Stop: the row and the transcript have said so.
		bool stopped = false;
	};

	struct Pending {
		BString taskPath;
		// The client's number for the request, which its reply carries.
		uint32 request = 0;
		int32 id = 0;
		// A resumed download holds resumeFrom bytes of its partial file.
		uint32 resumeFrom = 0;
		bool resume = false;
		// Stopped before the answer came: the answer starts nothing.
		bool stopped = false;
	};

	void _Progress(BMessage* progress);
	void _Done(BMessage* report);
	void _BannerDone(BMessage* message);
	void _Stop(BMessage* message);
	void _Resume(BMessage* message);
	void _Retry(BMessage* message);
	void _Remove(int32 id);
	void _ClearFinished();
	bool _IsRunning(int32 id);
	void _Request(int32 id, uint32 from, bool resume);
	bool _MayResume(const Entry& entry) const;
	void _LabelPart(const Entry& entry) const;
	// A download in a new row; its entry.
	Entry* _RequestNew(HotlineClient* client, const char* folder, const char* name,
		const char* rawName, uint32 listedSize);
	int32 _AdoptPart(HotlineClient* client, const char* folder, const char* name,
		const char* rawName, uint32 listedSize);

	int32 _AddRow(bool upload, const char* name, uint64 total);
	void _UpdateRow(int32 id, int32 state, const char* reason = nullptr, int32 position = -1);
	void _SendToWindow(BMessage* message);
	Pending* _FindPending(int32 id);
	bool _TakePending(const BMessage* reply, const char* taskPath, Pending* out);
	status_t _Start(int32 id, std::shared_ptr<FileTransfer> worker);
	void _DropOldEntries();

	const Transcript& fTranscript;
	BMessenger fMainWindow;
	TransfersWindow* fWindow;
	BMessenger fWindowMessenger;
	HotlineClient* fClient;
	BString fDownloadsPath;
	std::map<int32, Entry> fEntries;
	std::vector<Pending> fPending;
	std::map<int32, std::shared_ptr<FileTransfer>> fBanners;
	int32 fNextId;
};

#endif // TRANSFER_CONTROLLER_H
