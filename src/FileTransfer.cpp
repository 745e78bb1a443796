/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTransfer.h"

#include <algorithm>
#include <cinttypes>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <Errors.h>
#include <File.h>
#include <Message.h>
#include <TypeConstants.h>

#include "FlattenedFileReader.h"

namespace {

const uint32 kTransferRequestSize = 16;
// Bytes 12-13 of the request name the kind of transfer; servers that route
// by them close a banner connection that says "file".
const uint16 kSelectorFile = 0;
const uint16 kSelectorBanner = 2;
// Leaves room for " 999" and the extension within the 255 bytes of a name.
const int32 kMaxLocalNameLength = 200;
const char* const kFallbackName = "download";


void
Write16(uint8* bytes, uint16 value)
{
	bytes[0] = (uint8)(value >> 8);
	bytes[1] = (uint8)value;
}


void
Write32(uint8* bytes, uint32 value)
{
	bytes[0] = (uint8)(value >> 24);
	bytes[1] = (uint8)(value >> 16);
	bytes[2] = (uint8)(value >> 8);
	bytes[3] = (uint8)value;
}


bool
SendFull(int socket, const void* data, size_t size)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	while (size > 0) {
		ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent <= 0)
			return false;
		bytes += sent;
		size -= (size_t)sent;
	}
	return true;
}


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


void
SetTimeouts(int socket, int32 seconds)
{
	timeval value = {};
	value.tv_sec = seconds;
	setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
	setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof(value));
}


// Resolves, connects to the transfer port (control port plus one) and sends
// the "HTXF" request. adopt takes the socket before the connect, and with it
// the duty to close it; it may refuse to go on. The socket, or -1 with the
// reason set.
int
OpenTransfer(const char* address, uint16 port, int32 timeout, const uint8* request,
	const std::function<bool(int)>& adopt, BString* error)
{
	*error = "the server's transfer port cannot be reached";
	if (port == UINT16_MAX)
		return -1;
	BString service;
	service << (uint32)port + 1;
	addrinfo hints = {};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* result = nullptr;
	if (getaddrinfo(address, service.String(), &hints, &result) != 0 || result == nullptr) {
		*error = "the server's address cannot be resolved";
		return -1;
	}

	int socket = ::socket(result->ai_family, result->ai_socktype, result->ai_protocol);
	if (socket < 0) {
		freeaddrinfo(result);
		*error = "no socket can be made";
		return -1;
	}
	// The send time-out also bounds the connect.
	SetTimeouts(socket, timeout);
	bool adopted = adopt(socket);
	bool connected = adopted && connect(socket, result->ai_addr, result->ai_addrlen) == 0;
	freeaddrinfo(result);
	if (!connected || !SendFull(socket, request, kTransferRequestSize))
		return -1;
	error->Truncate(0);
	return socket;
}


void
MakeRequest(uint8* request, uint32 ref, uint32 size, uint16 selector)
{
	memset(request, 0, kTransferRequestSize);
	memcpy(request, "HTXF", 4);
	Write32(request + 4, ref);
	Write32(request + 8, size);
	Write16(request + 12, selector);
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
	fIsDownload(true),
	fDownload(info),
	fId(info.id),
	fThread(-1),
	fSocket(-1),
	fStopped(false),
	fQueued(false),
	fLastProgress(0)
{
}


FileTransfer::FileTransfer(const UploadInfo& info)
	:
	fIsDownload(false),
	fUpload(info),
	fId(info.id),
	fThread(-1),
	fSocket(-1),
	fStopped(false),
	fQueued(false),
	fLastProgress(0)
{
}


FileTransfer::~FileTransfer()
{
	Stop();
	Wait();
}


status_t
FileTransfer::Start()
{
	if (fThread >= 0)
		return B_BUSY;
	thread_id thread = spawn_thread(_ThreadEntry, fIsDownload ? "HL:Download" : "HL:Upload",
		B_NORMAL_PRIORITY, this);
	if (thread < 0)
		return thread;
	fThread = thread;
	return resume_thread(thread);
}


void
FileTransfer::Stop()
{
	fStopped = true;
	std::lock_guard<std::mutex> lock(fSocketLock);
	if (fSocket >= 0)
		shutdown(fSocket, SHUT_RDWR);
}


void
FileTransfer::SetQueued(bool queued)
{
	fQueued = queued;
}


void
FileTransfer::Wait()
{
	if (fThread < 0)
		return;
	status_t result;
	wait_for_thread(fThread, &result);
	fThread = -1;
}


std::atomic<int32> FileTransfer::sBannerThreads(0);


status_t
FileTransfer::StartBanner(std::unique_ptr<BannerDLInfo> info)
{
	if (sBannerThreads.fetch_add(1) >= kMaxBannerThreads) {
		sBannerThreads--;
		return B_BUSY;
	}
	thread_id thread = spawn_thread(_BannerThread, "HL:BannerDL", B_LOW_PRIORITY,
		info.get());
	if (thread < 0) {
		sBannerThreads--;
		return thread;
	}
	info.release();
	return resume_thread(thread);
}


BString
FileTransfer::SafeFileName(const char* serverName)
{
	const char* leaf = serverName != nullptr ? serverName : "";
	if (const char* slash = strrchr(leaf, '/'))
		leaf = slash + 1;

	BString name;
	for (const char* c = leaf; *c != '\0'; c++) {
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
FileTransfer::_ThreadEntry(void* data)
{
	static_cast<FileTransfer*>(data)->_Run();
	return B_OK;
}


void
FileTransfer::_Run()
{
	Outcome outcome;
	if (fIsDownload)
		_Download(&outcome);
	else
		_Upload(&outcome);
	_CloseSocket();
	_Report(outcome);
}


void
FileTransfer::_Download(Outcome* outcome)
{
	const DownloadInfo& info = fDownload;
	outcome->done = info.resume ? info.resumeFrom : 0;
	outcome->total = info.resume ? info.dataSize : 0;
	outcome->localPath = info.localPath;
	if (!_Connect(0, &outcome->error))
		return;
	_Progress(outcome->done, outcome->total, false, true);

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
	_Progress(outcome->done, outcome->total, true, true);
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
		outcome->localPath = info.localPath;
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
		_Progress(outcome->done, outcome->total, true, false);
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
		ssize_t received = recv(fSocket, buffer, size, 0);
		if (received >= 0)
			return received;
		if (errno == EINTR)
			continue;
		bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
		if (timedOut && fQueued && !fStopped)
			continue;
		return timedOut ? B_TIMED_OUT : B_IO_ERROR;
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
	uint32 total = UploadObjectSize((uint64)fileSize, info.filename.String());
	if (total == 0) {
		outcome->error = "the file is too large for the protocol";
		return;
	}
	uint32 size = (uint32)fileSize;
	outcome->total = size;
	uint32 nameLength = (uint32)std::min<size_t>(info.filename.Length(),
		kMaxUploadNameLength);
	uint32 infoLength = nameLength + kInfoForkFixedSize;

	if (!_Connect(total, &outcome->error))
		return;
	_Progress(0, size, true, true);

	// Object header, information fork header and data, data fork header.
	std::vector<uint8> head(FlattenedFileReader::kObjectHeaderSize
		+ 2 * FlattenedFileReader::kForkHeaderSize + infoLength, 0);
	uint8* bytes = head.data();
	memcpy(bytes, "FILP", 4);
	Write16(bytes + 4, 1);
	Write16(bytes + 22, 2);
	bytes += FlattenedFileReader::kObjectHeaderSize;
	memcpy(bytes, "INFO", 4);
	Write32(bytes + 12, infoLength);
	bytes += FlattenedFileReader::kForkHeaderSize;
	memcpy(bytes, "AMAC????????", 12);
	Write16(bytes + 70, (uint16)nameLength);
	memcpy(bytes + 72, info.filename.String(), nameLength);
	bytes += infoLength;
	memcpy(bytes, "DATA", 4);
	Write32(bytes + 12, size);

	const char* sendError = "the connection broke while sending";
	if (!SendFull(fSocket, head.data(), head.size())) {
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
		if (!SendFull(fSocket, buffer.data(), (size_t)read)) {
			outcome->error = sendError;
			return;
		}
		outcome->done += (uint32)read;
		_Progress(outcome->done, size, true, false);
	}
	outcome->success = true;
}


void
FileTransfer::_Progress(uint32 done, uint32 total, bool moving, bool force)
{
	const BMessenger& target = fIsDownload ? fDownload.progressTarget
		: fUpload.progressTarget;
	if (!target.IsValid())
		return;
	bigtime_t now = system_time();
	if (!force && now - fLastProgress < kProgressInterval)
		return;
	fLastProgress = now;
	BMessage progress(kMsgTransferProgress);
	progress.AddInt32("id", fId);
	progress.AddInt64("done", done);
	progress.AddInt64("total", total);
	progress.AddBool("moving", moving);
	target.SendMessage(&progress);
}


// One report per transfer. A transfer stopped by its owner is "cancelled",
// unless the last byte was already in.
void
FileTransfer::_Report(const Outcome& outcome)
{
	bool cancelled = fStopped && !outcome.success;
	BMessage report(fIsDownload ? kMsgDownloadDone : kMsgUploadDone);
	report.AddString("filename", fIsDownload ? fDownload.filename : fUpload.filename);
	report.AddBool("success", outcome.success);
	report.AddInt32("id", fId);
	report.AddBool("cancelled", cancelled);
	report.AddString("error", cancelled ? BString() : outcome.error);
	report.AddString("localpath", outcome.localPath);
	report.AddString("localname", fIsDownload ? LeafOf(outcome.localPath)
		: fUpload.filename);
	report.AddInt64("done", outcome.done);
	report.AddInt64("total", outcome.total);
	(fIsDownload ? fDownload.target : fUpload.target).SendMessage(&report);
}


bool
FileTransfer::_Connect(uint32 size, BString* error)
{
	const BString& address = fIsDownload ? fDownload.address : fUpload.address;
	uint16 port = fIsDownload ? fDownload.port : fUpload.port;
	int32 timeout = fIsDownload ? fDownload.timeout : fUpload.timeout;
	uint32 ref = fIsDownload ? fDownload.ref : fUpload.ref;
	uint8 request[kTransferRequestSize];
	MakeRequest(request, ref, size, kSelectorFile);
	int socket = OpenTransfer(address.String(), port, timeout, request, [this](int socket) {
		std::lock_guard<std::mutex> lock(fSocketLock);
		fSocket = socket;
		return !fStopped;
	}, error);
	return socket >= 0;
}


void
FileTransfer::_CloseSocket()
{
	std::lock_guard<std::mutex> lock(fSocketLock);
	if (fSocket >= 0)
		close(fSocket);
	fSocket = -1;
}


status_t
FileTransfer::_BannerThread(void* data)
{
	std::unique_ptr<BannerDLInfo> info(static_cast<BannerDLInfo*>(data));
	status_t status = _FetchBanner(*info);
	sBannerThreads--;
	return status;
}


status_t
FileTransfer::_FetchBanner(const BannerDLInfo& info)
{
	if (info.size == 0 || info.size > kMaxBannerSize)
		return B_BAD_VALUE;
	uint8 request[kTransferRequestSize];
	MakeRequest(request, info.ref, 0, kSelectorBanner);
	int socket = -1;
	BString error;
	OpenTransfer(info.address.String(), info.port, info.timeout, request, [&](int opened) {
		socket = opened;
		return true;
	}, &error);
	if (!error.IsEmpty()) {
		if (socket >= 0)
			close(socket);
		return B_ERROR;
	}

	std::vector<uint8> banner(info.size);
	size_t received = 0;
	while (received < banner.size()) {
		ssize_t got = recv(socket, banner.data() + received, banner.size() - received, 0);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		received += (size_t)got;
	}
	close(socket);
	if (received == 0)
		return B_ERROR;

	BMessage message(kMsgBannerData);
	message.AddData("data", B_RAW_TYPE, banner.data(), (ssize_t)received, true);
	info.target.SendMessage(&message);
	return B_OK;
}
