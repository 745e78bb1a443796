/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The transfer connections: one thread per download, upload or banner. Each
 * opens its own connection to the server's control port plus one, names the
 * transfer with a 16-byte "HTXF" request, moves the bytes, and reports once
 * to its target through a messenger, so a main window that has gone is
 * never touched. A thread owns its record and frees it on every path.
 */
#ifndef FILE_TRANSFER_H
#define FILE_TRANSFER_H

#include <atomic>
#include <memory>

#include <Messenger.h>
#include <OS.h>
#include <String.h>

class FileTransfer {
public:
	enum {
		kMsgDownloadDone = 'dlok',
		kMsgUploadDone = 'ulok',
		kMsgBannerData = 'bndl'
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
		int32 timeout = kDownloadTimeout;
	};

	struct UploadInfo {
		BString address;
		uint16 port = 0;
		uint32 ref = 0;
		BString localPath;
		BString filename;
		BMessenger target;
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

	// Each starts the thread and hands it the record; when no thread can
	// be made (or, for a banner, kMaxBannerThreads are running: B_BUSY) the
	// record is freed here and an error returned.
	static status_t StartDownload(std::unique_ptr<DownloadInfo> info);
	static status_t StartUpload(std::unique_ptr<UploadInfo> info);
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
	FileTransfer() = delete;

	static status_t _DownloadThread(void* data);
	static status_t _UploadThread(void* data);
	static status_t _BannerThread(void* data);

	static bool _Download(const DownloadInfo& info);
	static bool _Upload(const UploadInfo& info);
	static status_t _FetchBanner(const BannerDLInfo& info);
	static std::atomic<int32> sBannerThreads;

	static int _Connect(const char* address, uint16 port, int32 timeout, uint32 ref,
		uint32 size);
};

#endif // FILE_TRANSFER_H
