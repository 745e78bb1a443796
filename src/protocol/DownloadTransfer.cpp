/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "DownloadTransfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <Entry.h>
#include <Errors.h>
#include <File.h>

#include "FlattenedFileReader.h"

namespace {

bool
WriteFull(BFile* file, const uint8* bytes, size_t size)
{
	while (size > 0) {
		ssize_t written = file->Write(bytes, size);
		if (written <= 0)
			return false;
		bytes += written;
		size -= (size_t)written;
	}
	return true;
}


BString
LeafOf(const BString& path)
{
	int32 slash = path.FindLast('/');
	return slash < 0 ? path : BString(path.String() + slash + 1);
}


const char*
CreateError(status_t status)
{
	switch (status) {
		case B_FILE_EXISTS:
			return "999 copies of the name are there already";
		case B_ENTRY_NOT_FOUND:
			return "the downloads folder is missing";
		case B_PERMISSION_DENIED:
		case B_NOT_ALLOWED:
		case B_READ_ONLY_DEVICE:
		case B_NOT_A_DIRECTORY:
			return "the downloads folder cannot be written";
		case B_DEVICE_FULL:
			return "the disk is full";
		default:
			return "the file cannot be created";
	}
}

const char* const kMismatch = "the server's file no longer matches the part already here";
const char* const kWriteError = "the file cannot be written (is the disk full?)";
// How much of a resumed download's data is looked at before it is written.
const size_t kFirstPiece = 64 * 1024;

} // namespace


const char* const DownloadTransfer::kPartSuffix = ".part";


DownloadTransfer::DownloadTransfer(const DownloadInfo& info)
	:
	FileTransfer(info.target, info.address.String(), info.port, info.ref, info.timeout,
		info.id),
	fInfo(info),
	fQueued(false),
	fLastProgress(0),
	fProgressOwed(false),
	fCurrent(nullptr)
{
}


DownloadTransfer::~DownloadTransfer()
{
	Stop();
	Join();
}


status_t
DownloadTransfer::Start()
{
	return NetWorker::Start("HL:Download");
}


void
DownloadTransfer::SetQueued(bool queued)
{
	fQueued = queued;
}


BString
DownloadTransfer::PartPath(const char* path)
{
	return BString(path) << kPartSuffix;
}


status_t
DownloadTransfer::Work()
{
	Outcome outcome;
	fCurrent = &outcome;
	_Download(&outcome);
	Socket().Close();
	fCurrent = nullptr;
	_Report(outcome);
	return B_OK;
}


void
DownloadTransfer::_Download(Outcome* outcome)
{
	outcome->done = fInfo.resume ? fInfo.resumeFrom : 0;
	outcome->total = fInfo.resume ? fInfo.dataSize : fInfo.fileSize;
	outcome->localPath = fInfo.localPath;
	if (fInfo.resume)
		outcome->partPath = fInfo.partial.path;
	if (!Connect(0, kSelectorFile, &outcome->error))
		return;
	// Receives wake this often, so that a stall still shows what has arrived.
	Socket().SetTimeouts(kProgressInterval);
	_Progress(*outcome, false, true);

	// A resumed object is bounded by what was asked for once its headers are read.
	FlattenedFileReader reader([this](void* buffer, size_t size) {
		return _Receive(buffer, size);
	}, fInfo.resume ? 0 : fInfo.size);
	if (reader.ReadHeaders() != B_OK) {
		outcome->error = reader.ErrorText();
		return;
	}
	std::vector<uint8> first;
	if (fInfo.resume && !_ReadFirst(&reader, &first, outcome))
		return;
	BFile file;
	status_t status = fInfo.resume ? _OpenResumed(&reader, first, &file, outcome)
		: _OpenNew(&file, outcome);
	if (status != B_OK)
		return;
	outcome->total = outcome->done + (uint32)first.size() + reader.Remaining();
	_Progress(*outcome, true, true);
	if (!first.empty() && !WriteFull(&file, first.data(), first.size())) {
		outcome->error = kWriteError;
		return;
	}
	outcome->done += (uint32)first.size();
	if (_ReceiveData(&reader, &file, outcome)) {
		file.Unset();
		_Finish(outcome);
	}
}


// The first piece of a resumed download's data is looked at before anything is written.
bool
DownloadTransfer::_ReadFirst(FlattenedFileReader* reader, std::vector<uint8>* first,
	Outcome* outcome)
{
	if (reader->Remaining() == 0)
		return true;
	first->resize(std::min<size_t>(kFirstPiece, reader->Remaining()));
	ssize_t received = reader->ReadData(first->data(), first->size());
	if (received <= 0) {
		outcome->error = reader->ErrorText();
		return false;
	}
	first->resize((size_t)received);
	return true;
}


// A new download never replaces a file: the first free "name", "name 2"... whose part is
// free too is created anew, which also refuses a link planted under that name.
status_t
DownloadTransfer::_OpenNew(BFile* file, Outcome* outcome)
{
	status_t status = B_FILE_EXISTS;
	for (int32 number = 1; number <= kMaxNumberedCopies && status == B_FILE_EXISTS;
			number++) {
		outcome->localPath = NumberedPath(fInfo.localPath.String(), number);
		if (BEntry(outcome->localPath.String()).Exists())
			continue;
		outcome->partPath = PartPath(outcome->localPath.String());
		status = file->SetTo(outcome->partPath.String(),
			B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	}
	if (status != B_OK) {
		outcome->error = CreateError(status);
		outcome->localPath = fInfo.localPath;
		outcome->partPath.Truncate(0);
	}
	return status;
}


// The shapes of an answer to a resumed request, told apart by the sizes: the rest announced
// in the data fork's header, or the rest announced in the reply (field 207) while the header
// gives the whole fork, are appended; the whole fork again starts the part over. When the
// header gives the whole fork and the reply the rest, but the bytes begin as the part does,
// the server may be sending everything after all: that goes into a new file, so that the
// part is never spoilt. Anything else, or a part that is no longer the one this download
// left, is refused and the part kept as it is.
status_t
DownloadTransfer::_OpenResumed(FlattenedFileReader* reader, const std::vector<uint8>& first,
	BFile* file, Outcome* outcome)
{
	uint32 whole = fInfo.dataSize;
	uint32 from = fInfo.resumeFrom;
	uint32 rest = whole - from;
	uint32 header = reader->DataSize();
	uint32 announced = fInfo.fileSize;
	bool restShape = from > 0 && header == rest && (announced == 0 || announced == rest);
	bool wholeHeaderShape = from > 0 && header == whole && announced == rest && rest != whole;
	bool everything = header == whole && (announced == 0 || announced == whole);
	if (!restShape && !wholeHeaderShape && !everything) {
		outcome->error = kMismatch;
		return B_BAD_DATA;
	}
	FileTransfer::PartialFile now;
	if (!now.Read(fInfo.partial.path.String()) || !(now == fInfo.partial)) {
		outcome->error = "the partial file has changed since it was left";
		return B_BAD_DATA;
	}
	if (wholeHeaderShape && _BeginsAsThePart(first)) {
		outcome->done = 0;
		return _OpenNew(file, outcome);
	}
	bool append = restShape || wholeHeaderShape;
	if (append && first.size() > rest) {
		outcome->error = kMismatch;
		return B_BAD_DATA;
	}
	uint32 mode = append ? B_WRITE_ONLY : B_WRITE_ONLY | B_ERASE_FILE;
	status_t status = file->SetTo(fInfo.partial.path.String(), mode);
	if (status == B_OK && append) {
		status = file->SetSize(from);
		if (status == B_OK && file->Seek(from, SEEK_SET) < 0)
			status = B_IO_ERROR;
	}
	if (status != B_OK) {
		outcome->error = "the partial file cannot be written";
		return status;
	}
	if (append)
		reader->LimitData(rest - (uint32)first.size());
	outcome->done = append ? from : 0;
	return B_OK;
}


bool
DownloadTransfer::_BeginsAsThePart(const std::vector<uint8>& first) const
{
	size_t length = std::min<size_t>(first.size(), fInfo.resumeFrom);
	if (length == 0)
		return false;
	BFile part(fInfo.partial.path.String(), B_READ_ONLY);
	std::vector<uint8> start(length);
	if (part.InitCheck() != B_OK || part.Read(start.data(), length) != (ssize_t)length)
		return false;
	return memcmp(start.data(), first.data(), length) == 0;
}


bool
DownloadTransfer::_ReceiveData(FlattenedFileReader* reader, BFile* file, Outcome* outcome)
{
	std::vector<uint8> buffer(kDataPiece);
	while (reader->Remaining() > 0) {
		ssize_t received = reader->ReadData(buffer.data(), buffer.size());
		if (received <= 0) {
			outcome->error = reader->ErrorText();
			return false;
		}
		if (!WriteFull(file, buffer.data(), (size_t)received)) {
			outcome->error = kWriteError;
			return false;
		}
		outcome->done += (uint32)received;
		fProgressOwed = true;
		_Progress(*outcome, true, false);
	}
	return true;
}


// The whole file takes the name its part was made for; one that appeared under it meanwhile
// is kept, and the download takes the first free number.
bool
DownloadTransfer::_Finish(Outcome* outcome)
{
	BEntry part(outcome->partPath.String());
	status_t status = part.Rename(outcome->localPath.String(), false);
	for (int32 number = 1; number <= kMaxNumberedCopies && status == B_FILE_EXISTS;
			number++) {
		BString candidate = NumberedPath(fInfo.localPath.String(), number);
		status = part.Rename(candidate.String(), false);
		if (status == B_OK)
			outcome->localPath = candidate;
	}
	if (status != B_OK) {
		outcome->error = CreateError(status);
		return false;
	}
	outcome->partPath.Truncate(0);
	outcome->success = true;
	return true;
}


// A server that queues the download says nothing until its turn: while it does, silence
// only means "still waiting". Every short wait without bytes posts what is in the file.
ssize_t
DownloadTransfer::_Receive(void* buffer, size_t size)
{
	bigtime_t quietSince = system_time();
	for (;;) {
		ssize_t received = Socket().Receive(buffer, size);
		if (received != B_TIMED_OUT || IsStopped())
			return received;
		if (fProgressOwed && fCurrent != nullptr)
			_Progress(*fCurrent, true, true);
		if (!fQueued && system_time() - quietSince >= fInfo.timeout * kSecond)
			return B_TIMED_OUT;
		if (fQueued)
			quietSince = system_time();
	}
}


void
DownloadTransfer::_Progress(const Outcome& outcome, bool moving, bool force)
{
	bigtime_t now = system_time();
	if (!force && now - fLastProgress < kProgressInterval)
		return;
	fLastProgress = now;
	fProgressOwed = false;
	BMessage progress(kMsgTransferProgress);
	progress.AddInt32("id", Id());
	progress.AddInt64("done", outcome.done);
	progress.AddInt64("total", outcome.total);
	progress.AddBool("moving", moving);
	progress.AddString("localpath", outcome.localPath);
	Post(&progress);
}


// A transfer stopped by its owner is "cancelled", unless the last byte was already in. The
// part left behind is described as it is now, so that a resume can tell it is untouched.
void
DownloadTransfer::_Report(const Outcome& outcome)
{
	bool cancelled = IsStopped() && !outcome.success;
	BMessage report(kMsgDownloadDone);
	report.AddString("filename", fInfo.filename);
	report.AddBool("success", outcome.success);
	report.AddBool("cancelled", cancelled);
	report.AddString("error", cancelled ? BString() : outcome.error);
	report.AddString("localpath", outcome.success ? outcome.localPath : outcome.partPath);
	report.AddString("localname", LeafOf(outcome.localPath));
	report.AddInt64("done", outcome.done);
	report.AddInt64("total", outcome.total);
	FileTransfer::PartialFile partial;
	if (!outcome.success && !outcome.partPath.IsEmpty())
		partial.Read(outcome.partPath.String());
	partial.AddTo(&report);
	Report(&report);
}
