/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef UPLOAD_TRANSFER_H
#define UPLOAD_TRANSFER_H

#include "FileTransfer.h"

// An upload's transfer connection: a file object of the local file, its name in the
// server's encoding, then a short wait for the server to close, which says it has the file.
class UploadTransfer : public FileTransfer {
public:
	explicit UploadTransfer(const UploadInfo& info);
	~UploadTransfer() override;

	status_t Start() override;

protected:
	status_t Work() override;

private:
	struct Outcome {
		bool success = false;
		BString error;
		uint32 done = 0;
		uint32 total = 0;
	};

	void _Upload(Outcome* outcome);
	bool _SendHead(const BString& name, uint32 size, Outcome* outcome);
	void _AwaitServerEnd();
	void _Progress(const Outcome& outcome, bool force);

	const UploadInfo fInfo;
	bigtime_t fLastProgress;
};

#endif // UPLOAD_TRANSFER_H
