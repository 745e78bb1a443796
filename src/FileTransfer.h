/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The transfer connections, one worker each (see NetWorker): a download, an
 * upload or the banner. The worker connects to the server's control port
 * plus one, names the transfer with a 16-byte "HTXF" request, moves the
 * bytes and posts to its target: progress of a download or upload at most
 * kProgressInterval apart, then exactly one end report. Its owner starts it,
 * may stop it from any thread (the connection is shut down at once, which
 * wakes the thread wherever it waits) and joins it. A worker stopped before
 * its report went out posts nothing more: the owner reads EndReport() after
 * Join() and handles it as if it had come.
 */
#ifndef FILE_TRANSFER_H
#define FILE_TRANSFER_H

#include <atomic>

#include <Message.h>
#include <Messenger.h>
#include <String.h>

#include "NetWorker.h"

class BFile;
class FlattenedFileReader;

class FileTransfer : public NetWorker {
public:
	enum {
		// "filename", "success", "id", "cancelled", "error", "localpath",
		// "localname" (the leaf the file was saved as), "done", "total".
		kMsgDownloadDone = 'dlok',
		kMsgUploadDone = 'ulok',
		// "id", and "data" (B_RAW_TYPE) unless nothing came.
		kMsgBannerData = 'bndl',
		// "id", "done" and "total" (int64, bytes of the data fork), "moving"
		// (bool: false while the server has not begun), "localpath".
		kMsgTransferProgress = 'xfpr'
	};

	enum Kind {
		kDownload,
		kUpload,
		kBanner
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
		// The name in the server's encoding, as the request carried it: the
		// file object names the file so. Empty when it is the filename.
		BString serverName;
		BMessenger target;
		int32 id = 0;
		int32 timeout = kUploadTimeout;
	};

	struct BannerDLInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		uint32 size = 0;
		BMessenger target;
		int32 id = 0;
		int32 timeout = kBannerTimeout;
	};

	explicit FileTransfer(const DownloadInfo& info);
	explicit FileTransfer(const UploadInfo& info);
	explicit FileTransfer(const BannerDLInfo& info);
	~FileTransfer() override;

	// On a thread named after the kind; B_BUSY for a banner while
	// kMaxBannerThreads banners are being fetched.
	status_t Start();
	// While the server queues the download, its silence is no time-out.
	void SetQueued(bool queued);

	int32 Id() const { return fId; }
	// After Join(): whether the end report was posted, and the report itself.
	bool Reported() const { return fReported; }
	const BMessage& EndReport() const { return fEndReport; }

	// A server's file name made safe as one entry of the downloads folder:
	// the part after the last "/", control characters, "\" and ":" replaced
	// by "_", "." and ".." renamed, cut to a length every file system takes.
	static BString SafeFileName(const char* serverName);
	// "folder/name 2.ext" for number 2; number 1 is the path itself.
	static BString NumberedPath(const char* path, int32 number);
	// The size of the flattened object an upload of this file sends, or 0
	// when it does not fit the protocol's 32 bits.
	static uint32 UploadObjectSize(uint64 fileSize, const char* filename);

protected:
	status_t Work() override;

private:
	// Where the transfer connection goes and what it names.
	struct Endpoint {
		BString address;
		uint16 port;
		uint32 ref;
		int32 timeout;
	};

	// How a transfer ended, for its report.
	struct Outcome {
		bool success = false;
		BString error;
		BString localPath;
		uint32 done = 0;
		uint32 total = 0;
	};

	void _Download(Outcome* outcome);
	void _Upload(Outcome* outcome);
	void _AwaitServerEnd();
	void _FetchBanner();
	status_t _OpenLocalFile(const FlattenedFileReader& reader, BFile* file,
		Outcome* outcome);
	bool _ReceiveData(FlattenedFileReader* reader, BFile* file, Outcome* outcome);
	ssize_t _Receive(void* buffer, size_t size);
	void _Progress(const Outcome& outcome, bool moving, bool force);
	void _Report(const Outcome& outcome);
	bool _Connect(uint32 size, uint16 selector, BString* error);

	static std::atomic<int32> sBannerThreads;

	const Kind fKind;
	DownloadInfo fDownload;
	UploadInfo fUpload;
	BannerDLInfo fBanner;
	const Endpoint fEndpoint;
	const int32 fId;
	std::atomic<bool> fQueued;
	bigtime_t fLastProgress;
	BMessage fEndReport;
	bool fReported;
};

#endif // FILE_TRANSFER_H
