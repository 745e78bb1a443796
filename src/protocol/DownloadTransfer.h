/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef DOWNLOAD_TRANSFER_H
#define DOWNLOAD_TRANSFER_H

#include <atomic>
#include <vector>

#include "FileTransfer.h"

class BFile;
class FlattenedFileReader;

// A download's transfer connection: the file object's data fork goes into "NAME.part" in the
// downloads folder, which becomes NAME once the last byte is in. While the bytes stall, the
// row still learns within kProgressInterval what the file holds.
class DownloadTransfer : public FileTransfer {
public:
	explicit DownloadTransfer(const DownloadInfo& info);
	~DownloadTransfer() override;

	status_t Start() override;
	void SetQueued(bool queued) override;

	static const char* const kPartSuffix;

	// "name.part" for "name".
	static BString PartPath(const char* path);

protected:
	status_t Work() override;

private:
	struct Outcome {
		bool success = false;
		BString error;
		// The file as it will be named once whole, and the part meanwhile.
		BString localPath;
		BString partPath;
		uint32 done = 0;
		uint32 total = 0;
	};

	void _Download(Outcome* outcome);
	bool _ReadFirst(FlattenedFileReader* reader, std::vector<uint8>* first, Outcome* outcome);
	status_t _OpenNew(BFile* file, Outcome* outcome);
	status_t _OpenResumed(FlattenedFileReader* reader, const std::vector<uint8>& first,
		BFile* file, Outcome* outcome);
	bool _BeginsAsThePart(const std::vector<uint8>& first) const;
	bool _ReceiveData(FlattenedFileReader* reader, BFile* file, Outcome* outcome);
	bool _Finish(Outcome* outcome);
	ssize_t _Receive(void* buffer, size_t size);
	void _Progress(const Outcome& outcome, bool moving, bool force);
	void _Report(const Outcome& outcome);

	const DownloadInfo fInfo;
	std::atomic<bool> fQueued;
	bigtime_t fLastProgress;
	// Progress counted but not yet posted; a stall posts it.
	bool fProgressOwed;
	const Outcome* fCurrent;
};

#endif // DOWNLOAD_TRANSFER_H
