/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFER_CONTROLLER_H
#define TRANSFER_CONTROLLER_H

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <Handler.h>
#include <Messenger.h>
#include <String.h>

#include "FileTransfer.h"
#include "FolderPath.h"
#include "WindowMessages.h"

class BMessage;
class HotlineSession;
class Transcript;
class TransfersWindow;

// The one owner of the downloads, uploads and banner fetches: it asks the client for them,
// starts and owns their workers, holds the one record of each transfer and keeps the
// transfers window's rows up to date (waiting, queued, moving, complete, failed, cancelled),
// stops them and resumes a download from the partial file it left. Each transfer ends with
// exactly one transcript line. A folder's transfer has one row and one last line for all its
// files, which move a few at a time. A handler of the main window's looper: the workers and the
// transfers window post to it directly, and nothing here waits for a worker's thread.
class TransferController : public BHandler {
public:
	// The files of a folder that move at once; the rest wait their turn. Each file costs a
	// request and a new connection before its first byte, which a second and a third file
	// under way hide; servers let a user have only a few downloads at once and queue the
	// rest, where more would only wait holding a connection.
	static constexpr int32 kFolderParallel = 3;

	TransferController(const Transcript& transcript, const BMessenger& mainWindow);
	// Stops every worker; their threads end by themselves.
	~TransferController() override;

	void MessageReceived(BMessage* message) override;

	void SetWindow(TransfersWindow* window);
	// Shows the transfers window in front.
	void ShowWindow();
	// The client of the running connection, null while there is none.
	void SetClient(HotlineSession* client);
	// Where downloads go: a part left there by an earlier run is taken up from there.
	void SetDownloadsFolder(const char* path);

	// The user asked for a download; the row waits for the server's answer. listedSize is
	// the file's size in its folder's listing (0: not known). localFolder: where the file
	// goes instead of the downloads folder, as a folder download asks.
	void RequestDownload(HotlineSession* client, const FolderPath& folder, const char* name,
		const char* rawName, uint32 listedSize = 0, const char* localFolder = nullptr);
	void StartDownload(BMessage* ready, const char* downloadsPath);
	// The upload's transfer id, 0 when none started. folder: where it goes on the server.
	int32 StartUpload(BMessage* ready, const FolderPath& folder);
	// True when the answer is to an upload of a folder's file, which it starts.
	bool StartFolderUpload(BMessage* ready);

	// A folder's transfer in one row, whose id it returns; its files come with
	// AddFolderFile(), and FolderListed() says there are no more. localPath: the local
	// folder it is made in or comes from.
	int32 StartFolder(bool upload, const char* name, const char* localPath);
	// serverFolder: where the file is on the server (a download) or goes (an upload);
	// localPath: the local folder a download goes into, the local file of an upload.
	void AddFolderFile(int32 folder, const FolderPath& serverFolder, const char* name,
		const char* rawName, uint32 size, const char* localPath);
	void FolderListed(int32 folder);
	// Something of the folder could not be done (a listing, a folder, files left out): it
	// ends as failed, saying so, once its files are done.
	void FolderTrouble(int32 folder, const char* reason);
	void StartBanner(BMessage* ready);
	// A later place in the server's queue (kHLDownloadQueued).
	void Queued(BMessage* message);
	// A refused request: a download, or a folder's file, that waited for it fails. True
	// when it was a folder's file, whose row tells the reason.
	bool RequestRefused(BMessage* error);
	// A download request that had no reply in time (kHLNoAnswer).
	void RequestUnanswered(BMessage* noAnswer);
	// The control connection is gone: requests it still owed an answer fail, and its
	// banners are dropped.
	void ConnectionEnded();

	// The transfers asked for or moving, that quitting would cut off; a folder counts once.
	int32 CountRunning() const;

private:
	struct Entry {
		std::shared_ptr<FileTransfer> worker;
		bool upload = false;
		FolderPath folder;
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
		// Resume was pressed while the stopped worker was still ending: done once it has.
		bool resumeOwed = false;
		// The folder's transfer it is a file of (no row of its own), 0 for none.
		int32 group = 0;
		// As its folder's row counts it.
		int32 shownState = 0;
		uint64 shownDone = 0;
		uint64 shownTotal = 0;
	};

	// Its direction, name and local path are those of its entry.
	struct Folder {
		// Its files in the order they came, and those not asked for yet.
		std::vector<int32> files;
		std::deque<int32> waiting;
		// Asked for and not yet ended: at most kFolderParallel.
		std::set<int32> active;
		int32 whole = 0;
		int32 failed = 0;
		uint64 done = 0;
		uint64 total = 0;
		BString current;
		BString lastFailure;
		BString trouble;
		bool listed = false;
		bool moved = false;
		bool stopped = false;
		bool ended = false;
	};

	struct Pending {
		// What was asked for: the server's folder and its bytes for the name.
		FolderPath folder;
		BString name;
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
	void _ResumeDownload(int32 id);
	void _Retry(BMessage* message);
	void _Remove(int32 id);
	void _ClearFinished();
	bool _IsRunning(int32 id);
	bool _StopFile(int32 id);
	// False when the request could not be sent, and the row has ended.
	bool _Request(int32 id, uint32 from, bool resume);
	void _NotSent(int32 id);
	bool _MayResume(const Entry& entry) const;
	void _LabelPart(const Entry& entry) const;
	// A download in a new row; its entry.
	Entry* _RequestNew(const FolderPath& folder, const char* name, const char* rawName,
		uint32 listedSize);
	int32 _AdoptPart(HotlineSession* client, const FolderPath& folder, const char* name,
		const char* rawName, uint32 listedSize);

	// files: of a folder's row, -1 for a file's.
	int32 _AddRow(bool upload, const char* name, uint64 total, int32 files = -1);
	void _UpdateRow(int32 id, int32 state, const char* reason = nullptr, int32 position = -1);
	void _SendToWindow(BMessage* message);
	Pending* _FindPending(int32 id);
	bool _TakePending(const BMessage* reply, Pending* out);
	status_t _Start(int32 id, std::shared_ptr<FileTransfer> worker);
	void _DropOldEntries();
	void _Forget(int32 id);

	status_t _StartUpload(int32 id, BMessage* ready);
	void _FileUpdate(Entry& entry, const BMessage* update);
	void _UpdateFolderRow(int32 id);
	void _FillFolder(int32 id);
	bool _StartFile(int32 id);
	bool _IsFolderFile(int32 id) const;
	void _FileEnded(const Entry& entry, int32 id);
	bool _FileUnanswered(const BMessage* reply, const char* reason);
	void _EndFolder(int32 id);
	void _StopFolder(int32 id);
	void _ResumeFolder(int32 id);
	BString _FolderReason(const Folder& folder) const;

	const Transcript& fTranscript;
	BMessenger fMainWindow;
	TransfersWindow* fWindow;
	BMessenger fWindowMessenger;
	HotlineSession* fClient;
	BString fDownloadsPath;
	std::map<int32, Entry> fEntries;
	std::vector<Pending> fPending;
	std::map<int32, std::shared_ptr<FileTransfer>> fBanners;
	std::map<int32, Folder> fFolders;
	// Entries of folders' files, which have no row.
	size_t fFolderFiles;
	int32 fNextId;
};

#endif // TRANSFER_CONTROLLER_H
