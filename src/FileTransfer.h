/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The transfer connections. A download or upload is a FileTransfer: its
 * owner starts it, may stop it from any thread (the connection is shut down
 * at once, which wakes the thread wherever it waits), and joins it with
 * Wait() once the end report has come. The thread opens its own connection
 * to the server's control port plus one, names the transfer with a 16-byte
 * "HTXF" request, moves the bytes and reports through messengers: progress
 * at most kProgressInterval apart to the progress target, and exactly one
 * end report to the target, so a window that has gone is never touched.
 *
 * Banners are fire and forget: StartBanner hands the record to a thread that
 * frees it on every path.
 */
#ifndef FILE_TRANSFER_H
#define FILE_TRANSFER_H

#include <atomic>
#include <memory>
#include <mutex>

#include <Messenger.h>
#include <OS.h>
#include <String.h>

class BFile;
class FlattenedFileReader;

class FileTransfer {
public:
	enum {
		kMsgDownloadDone = 'dlok',
		kMsgUploadDone = 'ulok',
		kMsgBannerData = 'bndl',
		// "id" (int32), "done" and "total" (int64, bytes of the data fork),
		// "moving" (bool: false while the server has not begun).
		kMsgTransferProgress = 'xfpr'
	};

	static const uint32 kMaxBannerSize = 524288;
	// Banners fetched at once; a server that keeps announcing new ones
	// cannot pile up threads and buffers.
	static const int32 kMaxBannerThreads = 2;
	static const int32 kDownloadTimeout = 60;
	static const int32 kUploadTimeout = 60;
	static const int32 kBannerTimeout = 30;
	static const uint32 kMaxUploadNameLength = 128;
	// The object header and the two fork headers; with the information
	// fork's 74 fixed bytes and the name, the object's overhead.
	static const uint32 kObjectOverhead = 56;
	static const uint32 kInfoForkFixedSize = 74;
	// The piece moved per receive or read: only this side sees it.
	static const size_t kDataPiece = 256 * 1024;
	static const bigtime_t kProgressInterval = 250000;
	static const int32 kMaxNumberedCopies = 999;

	struct DownloadInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		uint32 size = 0;
		// Where the file should go; when a file of that name exists, the
		// thread writes "name 2.ext", "name 3.ext"... beside it instead.
		BString localPath;
		BString filename;
		BMessenger target;
		BMessenger progressTarget;
		int32 id = 0;
		int32 timeout = kDownloadTimeout;
		// A resumed download: localPath is the partial file itself, which
		// holds resumeFrom bytes of a data fork of dataSize bytes.
		bool resume = false;
		uint32 resumeFrom = 0;
		uint32 dataSize = 0;
	};

	struct UploadInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		BString localPath;
		BString filename;
		BMessenger target;
		BMessenger progressTarget;
		int32 id = 0;
		int32 timeout = kUploadTimeout;
	};

	struct BannerDLInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		uint32 size = 0;
		BMessenger target;
		int32 timeout = kBannerTimeout;
	};

	explicit FileTransfer(const DownloadInfo& info);
	explicit FileTransfer(const UploadInfo& info);
	// Stops the transfer and waits for its thread.
	~FileTransfer();

	FileTransfer(const FileTransfer&) = delete;
	FileTransfer& operator=(const FileTransfer&) = delete;

	status_t Start();
	// From any thread; the end report says "cancelled".
	void Stop();
	// While the server queues the download, its silence is no time-out.
	void SetQueued(bool queued);
	void Wait();

	int32 Id() const { return fId; }
	bool IsDownload() const { return fIsDownload; }

	// When no thread can be made, or kMaxBannerThreads are running (B_BUSY),
	// the record is freed here and an error returned.
	static status_t StartBanner(std::unique_ptr<BannerDLInfo> info);

	// A server's file name made safe as one entry of the downloads folder:
	// the part after the last "/", control characters, "\" and ":" replaced
	// by "_", "." and ".." renamed, cut to a length every file system takes.
	static BString SafeFileName(const char* serverName);
	// "folder/name 2.ext" for number 2; number 1 is the path itself.
	static BString NumberedPath(const char* path, int32 number);
	// The size of the flattened object an upload of this file sends, or 0
	// when it does not fit the protocol's 32 bits.
	static uint32 UploadObjectSize(uint64 fileSize, const char* filename);

private:
	// How a transfer ended, for its report.
	struct Outcome {
		bool success = false;
		BString error;
		BString localPath;
		uint32 done = 0;
		uint32 total = 0;
	};

	static status_t _ThreadEntry(void* data);
	void _Run();
	void _Download(Outcome* outcome);
	void _Upload(Outcome* outcome);
	status_t _OpenLocalFile(const FlattenedFileReader& reader, BFile* file,
		Outcome* outcome);
	bool _ReceiveData(FlattenedFileReader* reader, BFile* file, Outcome* outcome);
	ssize_t _Receive(void* buffer, size_t size);
	void _Progress(uint32 done, uint32 total, bool moving, bool force);
	void _Report(const Outcome& outcome);

	bool _Connect(uint32 size, BString* error);
	void _CloseSocket();

	static status_t _BannerThread(void* data);
	static status_t _FetchBanner(const BannerDLInfo& info);
	static std::atomic<int32> sBannerThreads;

	const bool fIsDownload;
	DownloadInfo fDownload;
	UploadInfo fUpload;
	const int32 fId;
	thread_id fThread;
	std::mutex fSocketLock;
	int fSocket;
	std::atomic<bool> fStopped;
	std::atomic<bool> fQueued;
	bigtime_t fLastProgress;
};

#endif // FILE_TRANSFER_H
