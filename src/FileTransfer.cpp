/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTransfer.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <vector>

#include <Errors.h>
#include <File.h>
#include <TypeConstants.h>

#include "FlattenedFileReader.h"
#include "HotlineProtocol.h"
#include "ServerName.h"

namespace {

const uint32 kTransferRequestSize = 16;
// Bytes 12-13 of the request name the kind of transfer; servers that route
// by them close a banner connection that says "file".
const uint16 kSelectorFile = 0;
const uint16 kSelectorBanner = 2;
// Leaves room for " 999" and the extension within the 255 bytes of a name.
const int32 kMaxLocalNameLength = 200;
const char* const kFallbackName = "download";
const bigtime_t kSecond = 1000000;
// How long an upload waits, after its last byte, for the server to close.
const bigtime_t kUploadEndWait = 2 * kSecond;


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


// The first bytes of a UTF-8 string, not cutting a character in two.
void
CutUtf8(BString* text, int32 maxLength)
{
	if (text->Length() <= maxLength)
		return;
	int32 length = maxLength;
	while (length > 0 && ((uint8)text->String()[length] & 0xC0) == 0x80)
		length--;
	text->Truncate(length);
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

}


FileTransfer::FileTransfer(const DownloadInfo& info)
	:
	NetWorker(info.target),
	fKind(kDownload),
	fDownload(info),
	fEndpoint{info.address, info.port, info.ref, info.timeout},
	fId(info.id),
	fQueued(false),
	fLastProgress(0),
	fReported(false)
{
}


FileTransfer::FileTransfer(const UploadInfo& info)
	:
	NetWorker(info.target),
	fKind(kUpload),
	fUpload(info),
	fEndpoint{info.address, info.port, info.ref, info.timeout},
	fId(info.id),
	fQueued(false),
	fLastProgress(0),
	fReported(false)
{
}


FileTransfer::FileTransfer(const BannerDLInfo& info)
	:
	NetWorker(info.target),
	fKind(kBanner),
	fBanner(info),
	fEndpoint{info.address, info.port, info.ref, info.timeout},
	fId(info.id),
	fQueued(false),
	fLastProgress(0),
	fReported(false)
{
}


FileTransfer::~FileTransfer()
{
	Stop();
	Join();
}


std::atomic<int32> FileTransfer::sBannerThreads(0);


status_t
FileTransfer::Start()
{
	if (fKind != kBanner)
		return NetWorker::Start(fKind == kDownload ? "HL:Download" : "HL:Upload");
	if (IsStarted())
		return B_BUSY;
	if (sBannerThreads.fetch_add(1) >= kMaxBannerThreads) {
		sBannerThreads--;
		return B_BUSY;
	}
	status_t status = NetWorker::Start("HL:BannerDL", B_LOW_PRIORITY);
	if (status != B_OK)
		sBannerThreads--;
	return status;
}


void
FileTransfer::SetQueued(bool queued)
{
	fQueued = queued;
}


BString
FileTransfer::SafeFileName(const char* serverName)
{
	const char* leaf = serverName != nullptr ? serverName : "";
	if (const char* slash = strrchr(leaf, '/'))
		leaf = slash + 1;

	BString cleaned = ServerName::Saved(leaf);
	BString name;
	for (const char* c = cleaned.String(); *c != '\0'; c++) {
		uint8 byte = (uint8)*c;
		bool unsafe = byte < 0x20 || byte == 0x7F || byte == '\\' || byte == ':';
		name << (unsafe ? '_' : *c);
	}
	CutUtf8(&name, kMaxLocalNameLength);
	if (name.IsEmpty())
		return BString(kFallbackName);
	// "." and ".." name folders; a leading dot would also hide the file.
	if (name.String()[0] == '.')
		name.Prepend("_");
	return name;
}


BString
FileTransfer::NumberedPath(const char* path, int32 number)
{
	BString result(path);
	if (number <= 1)
		return result;

	int32 slash = result.FindLast('/');
	int32 dot = result.FindLast('.');
	// A dot that starts the leaf is no extension.
	if (dot <= slash + 1)
		dot = -1;
	BString suffix;
	suffix.SetToFormat(" %" PRId32, number);
	if (dot < 0)
		return result << suffix;
	BString numbered(path, dot);
	numbered << suffix << (path + dot);
	return numbered;
}


uint32
FileTransfer::UploadObjectSize(uint64 fileSize, const char* filename)
{
	uint64 nameLength = std::min<uint64>(strlen(filename != nullptr ? filename : ""),
		kMaxUploadNameLength);
	uint64 total = fileSize + nameLength + kInfoForkFixedSize + kObjectOverhead;
	if (total > UINT32_MAX)
		return 0;
	return (uint32)total;
}


status_t
FileTransfer::Work()
{
	if (fKind == kBanner) {
		_FetchBanner();
		sBannerThreads--;
		return B_OK;
	}
	Outcome outcome;
	if (fKind == kDownload)
		_Download(&outcome);
	else
		_Upload(&outcome);
	Socket().Close();
	_Report(outcome);
	return B_OK;
}


void
FileTransfer::_Download(Outcome* outcome)
{
	const DownloadInfo& info = fDownload;
	outcome->done = info.resume ? info.resumeFrom : 0;
	outcome->total = info.resume ? info.dataSize : 0;
	outcome->localPath = info.localPath;
	if (!_Connect(0, kSelectorFile, &outcome->error))
		return;
	_Progress(*outcome, false, true);

	FlattenedFileReader reader([this](void* buffer, size_t size) {
		return _Receive(buffer, size);
	}, info.size);
	if (reader.ReadHeaders() != B_OK) {
		outcome->error = reader.ErrorText();
		return;
	}
	BFile file;
	if (_OpenLocalFile(reader, &file, outcome) != B_OK)
		return;
	outcome->total = outcome->done + reader.DataSize();
	_Progress(*outcome, true, true);
	_ReceiveData(&reader, &file, outcome);
}


// A new download never replaces a file: the first free "name", "name 2"...
// is created anew, which also refuses a link planted under that name. A
// resumed one appends to its partial file when the server sends the rest,
// and starts the file over when the server sends the whole fork again.
status_t
FileTransfer::_OpenLocalFile(const FlattenedFileReader& reader, BFile* file,
	Outcome* outcome)
{
	const DownloadInfo& info = fDownload;
	if (info.resume) {
		bool rest = info.resumeFrom > 0
			&& (uint64)reader.DataSize() + info.resumeFrom == info.dataSize;
		if (!rest && reader.DataSize() != info.dataSize) {
			outcome->error = "the server's file no longer matches the part already here";
			return B_BAD_DATA;
		}
		uint32 mode = rest ? B_WRITE_ONLY : B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE;
		status_t status = file->SetTo(info.localPath.String(), mode);
		if (status == B_OK && rest) {
			status = file->SetSize(info.resumeFrom);
			if (status == B_OK && file->Seek(info.resumeFrom, SEEK_SET) < 0)
				status = B_IO_ERROR;
		}
		if (status != B_OK)
			outcome->error = "the partial file cannot be written";
		outcome->done = rest ? info.resumeFrom : 0;
		return status;
	}

	status_t status = B_FILE_EXISTS;
	for (int32 number = 1; number <= kMaxNumberedCopies && status == B_FILE_EXISTS;
			number++) {
		outcome->localPath = NumberedPath(info.localPath.String(), number);
		status = file->SetTo(outcome->localPath.String(),
			B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	}
	if (status != B_OK) {
		outcome->error = CreateError(status);
		outcome->localPath = info.localPath;
	}
	return status;
}


bool
FileTransfer::_ReceiveData(FlattenedFileReader* reader, BFile* file, Outcome* outcome)
{
	std::vector<uint8> buffer(kDataPiece);
	while (reader->Remaining() > 0) {
		ssize_t received = reader->ReadData(buffer.data(), buffer.size());
		if (received <= 0) {
			outcome->error = reader->ErrorText();
			return false;
		}
		if (!WriteFull(file, buffer.data(), (size_t)received)) {
			outcome->error = "the file cannot be written (is the disk full?)";
			return false;
		}
		outcome->done += (uint32)received;
		_Progress(*outcome, true, false);
	}
	outcome->success = true;
	return true;
}


// A server that queues the download says nothing until its turn: while it
// does, a time-out only means "still waiting".
ssize_t
FileTransfer::_Receive(void* buffer, size_t size)
{
	for (;;) {
		ssize_t received = Socket().Receive(buffer, size);
		if (received != B_TIMED_OUT || !fQueued || IsStopped())
			return received;
	}
}


void
FileTransfer::_Upload(Outcome* outcome)
{
	const UploadInfo& info = fUpload;
	outcome->localPath = info.localPath;
	BFile file(info.localPath.String(), B_READ_ONLY);
	off_t fileSize = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&fileSize) != B_OK || fileSize < 0) {
		outcome->error = "the file cannot be read";
		return;
	}
	const BString& name = info.serverName.IsEmpty() ? info.filename : info.serverName;
	uint32 total = UploadObjectSize((uint64)fileSize, name.String());
	if (total == 0) {
		outcome->error = "the file is too large for the protocol";
		return;
	}
	uint32 size = (uint32)fileSize;
	outcome->total = size;
	uint32 nameLength = (uint32)std::min<size_t>(name.Length(), kMaxUploadNameLength);
	uint32 infoLength = nameLength + kInfoForkFixedSize;

	if (!_Connect(total, kSelectorFile, &outcome->error))
		return;
	_Progress(*outcome, true, true);

	// Object header, information fork header and data, data fork header.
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

	const char* sendError = "the connection broke while sending";
	if (Socket().SendAll(head.data(), head.size()) != B_OK) {
		outcome->error = sendError;
		return;
	}
	std::vector<uint8> buffer(kDataPiece);
	while (outcome->done < size) {
		ssize_t read = file.Read(buffer.data(),
			std::min<size_t>(size - outcome->done, buffer.size()));
		if (read <= 0) {
			outcome->error = "the file cannot be read";
			return;
		}
		if (Socket().SendAll(buffer.data(), (size_t)read) != B_OK) {
			outcome->error = sendError;
			return;
		}
		outcome->done += (uint32)read;
		_Progress(*outcome, true, false);
	}
	outcome->success = true;
	_AwaitServerEnd();
}


// The common servers close an upload's connection once they have stored the file. Waiting a
// moment for that makes the end report mean that the server has the file, so that a listing
// asked for next shows it; a server that keeps the connection open costs at most the wait.
void
FileTransfer::_AwaitServerEnd()
{
	Socket().SetTimeouts(kUploadEndWait);
	uint8 byte;
	Socket().Receive(&byte, 1);
}


void
FileTransfer::_Progress(const Outcome& outcome, bool moving, bool force)
{
	bigtime_t now = system_time();
	if (!force && now - fLastProgress < kProgressInterval)
		return;
	fLastProgress = now;
	BMessage progress(kMsgTransferProgress);
	progress.AddInt32("id", fId);
	progress.AddInt64("done", outcome.done);
	progress.AddInt64("total", outcome.total);
	progress.AddBool("moving", moving);
	progress.AddString("localpath", outcome.localPath);
	Post(&progress);
}


// One report per transfer. A transfer stopped by its owner is "cancelled",
// unless the last byte was already in.
void
FileTransfer::_Report(const Outcome& outcome)
{
	bool download = fKind == kDownload;
	bool cancelled = IsStopped() && !outcome.success;
	fEndReport.what = download ? kMsgDownloadDone : kMsgUploadDone;
	fEndReport.AddString("filename", download ? fDownload.filename : fUpload.filename);
	fEndReport.AddBool("success", outcome.success);
	fEndReport.AddInt32("id", fId);
	fEndReport.AddBool("cancelled", cancelled);
	fEndReport.AddString("error", cancelled ? BString() : outcome.error);
	fEndReport.AddString("localpath", outcome.localPath);
	fEndReport.AddString("localname", download ? LeafOf(outcome.localPath)
		: fUpload.filename);
	fEndReport.AddInt64("done", outcome.done);
	fEndReport.AddInt64("total", outcome.total);
	fReported = Post(&fEndReport) == B_OK;
}


bool
FileTransfer::_Connect(uint32 size, uint16 selector, BString* error)
{
	*error = "the server's transfer port cannot be reached";
	if (fEndpoint.port == UINT16_MAX)
		return false;
	NetSocket& socket = Socket();
	bigtime_t timeout = fEndpoint.timeout * kSecond;
	socket.SetTimeouts(timeout);
	status_t status = socket.Connect(fEndpoint.address.String(), (uint16)(fEndpoint.port + 1),
		timeout);
	if (status == B_NAME_NOT_FOUND)
		*error = "the server's address cannot be resolved";
	if (status != B_OK)
		return false;

	uint8 request[kTransferRequestSize] = {'H', 'T', 'X', 'F'};
	HotlineWrite32(request + 4, fEndpoint.ref);
	HotlineWrite32(request + 8, size);
	HotlineWrite16(request + 12, selector);
	HotlineWrite16(request + 14, 0);
	if (socket.SendAll(request, sizeof(request)) != B_OK)
		return false;
	error->Truncate(0);
	return true;
}


// Always ends with one report, empty when nothing came, so that the owner
// knows the worker is done.
void
FileTransfer::_FetchBanner()
{
	BMessage message(kMsgBannerData);
	message.AddInt32("id", fId);
	BString error;
	const BannerDLInfo& info = fBanner;
	if (info.size > 0 && info.size <= kMaxBannerSize
		&& _Connect(0, kSelectorBanner, &error)) {
		std::vector<uint8> banner(info.size);
		size_t received = 0;
		while (received < banner.size()) {
			ssize_t got = Socket().Receive(banner.data() + received,
				banner.size() - received);
			if (got <= 0)
				break;
			received += (size_t)got;
		}
		if (received > 0)
			message.AddData("data", B_RAW_TYPE, banner.data(), (ssize_t)received, true);
	}
	Socket().Close();
	fEndReport = message;
	fReported = Post(&message) == B_OK;
}
