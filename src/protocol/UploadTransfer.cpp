/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UploadTransfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <File.h>

#include "FlattenedFileReader.h"
#include "HotlineProtocol.h"

namespace {

// How long an upload waits, after its last byte, for the server to close.
const bigtime_t kUploadEndWait = 2000000;
const char* const kSendError = "the connection broke while sending";

} // namespace


UploadTransfer::UploadTransfer(const UploadInfo& info)
	:
	FileTransfer(info.target, info.address.String(), info.port, info.ref, info.timeout,
		info.id),
	fInfo(info),
	fLastProgress(0)
{
}


UploadTransfer::~UploadTransfer()
{
	Stop();
	Join();
}


status_t
UploadTransfer::Start()
{
	return NetWorker::Start("HL:Upload");
}


status_t
UploadTransfer::Work()
{
	Outcome outcome;
	_Upload(&outcome);
	Socket().Close();
	bool cancelled = IsStopped() && !outcome.success;
	BMessage report(kMsgUploadDone);
	report.AddString("filename", fInfo.filename);
	report.AddBool("success", outcome.success);
	report.AddBool("cancelled", cancelled);
	report.AddString("error", cancelled ? BString() : outcome.error);
	report.AddString("localpath", fInfo.localPath);
	report.AddString("localname", fInfo.filename);
	report.AddInt64("done", outcome.done);
	report.AddInt64("total", outcome.total);
	Report(&report);
	return B_OK;
}


void
UploadTransfer::_Upload(Outcome* outcome)
{
	BFile file(fInfo.localPath.String(), B_READ_ONLY);
	off_t fileSize = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&fileSize) != B_OK || fileSize < 0) {
		outcome->error = "the file cannot be read";
		return;
	}
	const BString& name = fInfo.serverName.IsEmpty() ? fInfo.filename : fInfo.serverName;
	uint32 total = UploadObjectSize((uint64)fileSize, name.String());
	if (total == 0) {
		outcome->error = "the file is too large for the protocol";
		return;
	}
	uint32 size = (uint32)fileSize;
	outcome->total = size;
	if (!Connect(total, kSelectorFile, &outcome->error))
		return;
	_Progress(*outcome, true);
	if (!_SendHead(name, size, outcome))
		return;

	std::vector<uint8> buffer(kDataPiece);
	while (outcome->done < size) {
		ssize_t read = file.Read(buffer.data(),
			std::min<size_t>(size - outcome->done, buffer.size()));
		if (read <= 0) {
			outcome->error = "the file cannot be read";
			return;
		}
		if (Socket().SendAll(buffer.data(), (size_t)read) != B_OK) {
			outcome->error = kSendError;
			return;
		}
		outcome->done += (uint32)read;
		_Progress(*outcome, false);
	}
	outcome->success = true;
	_AwaitServerEnd();
}


// Object header, information fork header and data, data fork header.
bool
UploadTransfer::_SendHead(const BString& name, uint32 size, Outcome* outcome)
{
	uint32 nameLength = (uint32)std::min<size_t>(name.Length(), kMaxUploadNameLength);
	uint32 infoLength = nameLength + kInfoForkFixedSize;
	std::vector<uint8> head(FlattenedFileReader::kObjectHeaderSize
		+ 2 * FlattenedFileReader::kForkHeaderSize + infoLength, 0);
	uint8* bytes = head.data();
	memcpy(bytes, "FILP", 4);
	HotlineWrite16(bytes + 4, 1);
	HotlineWrite16(bytes + 22, 2);
	bytes += FlattenedFileReader::kObjectHeaderSize;
	memcpy(bytes, "INFO", 4);
	HotlineWrite32(bytes + 12, infoLength);
	bytes += FlattenedFileReader::kForkHeaderSize;
	memcpy(bytes, "AMAC????????", 12);
	HotlineWrite16(bytes + 70, (uint16)nameLength);
	memcpy(bytes + 72, name.String(), nameLength);
	bytes += infoLength;
	memcpy(bytes, "DATA", 4);
	HotlineWrite32(bytes + 12, size);
	if (Socket().SendAll(head.data(), head.size()) == B_OK)
		return true;
	outcome->error = kSendError;
	return false;
}


// The common servers close an upload's connection once they have stored the file. Waiting a
// moment for that makes the end report mean that the server has the file, so that a listing
// asked for next shows it; a server that keeps the connection open costs at most the wait.
void
UploadTransfer::_AwaitServerEnd()
{
	Socket().SetTimeouts(kUploadEndWait);
	uint8 byte;
	Socket().Receive(&byte, 1);
}


void
UploadTransfer::_Progress(const Outcome& outcome, bool force)
{
	bigtime_t now = system_time();
	if (!force && now - fLastProgress < kProgressInterval)
		return;
	fLastProgress = now;
	BMessage progress(kMsgTransferProgress);
	progress.AddInt32("id", Id());
	progress.AddInt64("done", outcome.done);
	progress.AddInt64("total", outcome.total);
	progress.AddBool("moving", true);
	progress.AddString("localpath", fInfo.localPath);
	Post(&progress);
}
