/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * What the transfer connections share (see NetWorker): each kind of transfer
 * (DownloadTransfer, UploadTransfer, BannerTransfer) connects to the server's
 * control port plus one, names its transfer with a 16-byte "HTXF" request,
 * moves the bytes and posts to its target: progress at most kProgressInterval
 * apart, then exactly one end report. Its owner starts it and may stop it
 * from any thread; the connection is shut down at once, which wakes the
 * thread wherever it waits. The end report comes even after a stop (then
 * "cancelled", unless the last byte was in), so that the owner never waits
 * for the thread: it may drop the worker, whose thread frees it.
 */
#ifndef FILE_TRANSFER_H
#define FILE_TRANSFER_H

#include <Message.h>
#include <Messenger.h>
#include <String.h>

#include "NetWorker.h"

class FileTransfer : public NetWorker {
public:
	enum {
		// "filename", "success", "id", "cancelled", "error", "localpath",
		// "localname" (the leaf the file was saved as), "done", "total"; a
		// download adds what it left behind (PartialFile's fields).
		kMsgDownloadDone = 'dlok',
		kMsgUploadDone = 'ulok',
		// "id", and "data" (B_RAW_TYPE) unless nothing came.
		kMsgBannerData = 'bndl',
		// "id", "done" and "total" (int64, bytes of the data fork), "moving"
		// (bool: false while the server has not begun), "localpath".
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

	// A partial file as a download left it: resumed only while the file at
	// the path is still this one, untouched since.
	struct PartialFile {
		BString path;
		int64 size = -1;
		int64 modified = 0;
		int64 device = 0;
		int64 node = 0;

		bool IsKnown() const { return size >= 0; }
		// Reads the file at path as it is now; false when there is none.
		bool Read(const char* path);
		bool operator==(const PartialFile& other) const;
		void AddTo(BMessage* message) const;
		void ReadFrom(const BMessage* message);
	};

	struct DownloadInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		// The transfer's size as the reply announced it (field 108).
		uint32 size = 0;
		// The file's size in the reply (field 207), 0 when it has none.
		uint32 fileSize = 0;
		// Where the file should go. It is written as that name plus
		// ".part" and renamed when whole; when a file of the name exists,
		// "name 2.ext", "name 3.ext"... beside it instead.
		BString localPath;
		BString filename;
		BMessenger target;
		int32 id = 0;
		int32 timeout = kDownloadTimeout;
		// A resumed download: the partial file holds resumeFrom bytes of a
		// data fork of dataSize bytes, and the request asked for the rest.
		bool resume = false;
		PartialFile partial;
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


	// On a thread named after the kind; B_BUSY for a banner while
	// kMaxBannerThreads banners are being fetched.
	virtual status_t Start() = 0;
	// While the server queues the download, its silence is no time-out.
	virtual void SetQueued(bool queued);

	int32 Id() const { return fId; }

	// A server's file name made safe as one entry of the downloads folder:
	// control characters, "/", "\" and ":" replaced by "_" (a "/" is part of
	// the server's name), "." and ".." renamed, cut to a length every file
	// system takes.
	static BString SafeFileName(const char* serverName);
	// "folder/name 2.ext" for number 2; number 1 is the path itself.
	static BString NumberedPath(const char* path, int32 number);
	// The size of the flattened object an upload of this file sends, or 0
	// when it does not fit the protocol's 32 bits.
	static uint32 UploadObjectSize(uint64 fileSize, const char* filename);

protected:
	enum Selector {
		kSelectorFile = 0,
		kSelectorBanner = 2
	};

	FileTransfer(const BMessenger& target, const char* address, uint16 port, uint32 ref,
		int32 timeout, int32 id);

	// Connects and sends the request; false with the error to report.
	bool Connect(uint32 size, Selector selector, BString* error);
	// Posts the end report, stopped or not.
	void Report(BMessage* report);
	static const bigtime_t kSecond = 1000000;

private:
	const BString fAddress;
	const uint16 fPort;
	const uint32 fRef;
	const int32 fTimeout;
	const int32 fId;
	BMessenger fTarget;
};

#endif // FILE_TRANSFER_H
