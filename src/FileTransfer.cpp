/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTransfer.h"

#include <algorithm>
#include <cinttypes>
#include <cerrno>
#include <cstring>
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

const size_t kDataPiece = 16384;
const uint32 kTransferRequestSize = 16;
// Leaves room for " 999" and the extension within the 255 bytes of a name.
const int32 kMaxLocalNameLength = 200;
const int32 kMaxNumberedCopies = 999;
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


ssize_t
ReceiveSome(int socket, void* buffer, size_t size)
{
	for (;;) {
		ssize_t received = recv(socket, buffer, size, 0);
		if (received >= 0 || errno != EINTR)
			return received;
	}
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


void
SetTimeouts(int socket, int32 seconds)
{
	timeval value = {};
	value.tv_sec = seconds;
	setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
	setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof(value));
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


void
Report(const BMessenger& target, uint32 what, const BString& filename, bool success)
{
	BMessage report(what);
	report.AddString("filename", filename);
	report.AddBool("success", success);
	target.SendMessage(&report);
}

}


status_t
FileTransfer::StartDownload(std::unique_ptr<DownloadInfo> info)
{
	thread_id thread = spawn_thread(_DownloadThread, "HL:Download", B_NORMAL_PRIORITY,
		info.get());
	if (thread < 0)
		return thread;
	info.release();
	return resume_thread(thread);
}


status_t
FileTransfer::StartUpload(std::unique_ptr<UploadInfo> info)
{
	thread_id thread = spawn_thread(_UploadThread, "HL:Upload", B_NORMAL_PRIORITY,
		info.get());
	if (thread < 0)
		return thread;
	info.release();
	return resume_thread(thread);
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
FileTransfer::_DownloadThread(void* data)
{
	std::unique_ptr<DownloadInfo> info(static_cast<DownloadInfo*>(data));
	_Download(*info);
	return B_OK;
}


// Failures before the data fork begins end the download without a report:
// nothing was written and the announcing line stays the last word.
bool
FileTransfer::_Download(const DownloadInfo& info)
{
	int socket = _Connect(info.address.String(), info.port, info.timeout, info.ref, 0);
	if (socket < 0)
		return false;

	FlattenedFileReader reader([socket](void* buffer, size_t size) {
		return ReceiveSome(socket, buffer, size);
	}, info.size);
	if (reader.ReadHeaders() != B_OK) {
		close(socket);
		return false;
	}

	// Never replaces a file: the first free "name", "name 2"... is created
	// anew, which also refuses a link planted under that name.
	BFile file;
	status_t status = B_FILE_EXISTS;
	for (int32 number = 1; number <= kMaxNumberedCopies && status == B_FILE_EXISTS;
			number++) {
		status = file.SetTo(NumberedPath(info.localPath.String(), number).String(),
			B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
	}
	if (status != B_OK) {
		close(socket);
		return false;
	}

	std::vector<uint8> buffer(kDataPiece);
	bool written = true;
	while (written && reader.Remaining() > 0) {
		ssize_t received = reader.ReadData(buffer.data(), buffer.size());
		if (received <= 0)
			break;
		written = file.Write(buffer.data(), (size_t)received) == received;
	}
	close(socket);
	file.Unset();

	bool success = written && reader.Remaining() == 0;
	Report(info.target, kMsgDownloadDone, info.filename, success);
	return success;
}


status_t
FileTransfer::_UploadThread(void* data)
{
	std::unique_ptr<UploadInfo> info(static_cast<UploadInfo*>(data));
	bool success = _Upload(*info);
	Report(info->target, kMsgUploadDone, info->filename, success);
	return B_OK;
}


bool
FileTransfer::_Upload(const UploadInfo& info)
{
	BFile file(info.localPath.String(), B_READ_ONLY);
	off_t fileSize = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&fileSize) != B_OK || fileSize < 0)
		return false;
	uint32 total = UploadObjectSize((uint64)fileSize, info.filename.String());
	if (total == 0)
		return false;
	uint32 size = (uint32)fileSize;
	uint32 nameLength = (uint32)std::min<size_t>(info.filename.Length(),
		kMaxUploadNameLength);
	uint32 infoLength = nameLength + kInfoForkFixedSize;

	int socket = _Connect(info.address.String(), info.port, info.timeout, info.ref, total);
	if (socket < 0)
		return false;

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

	bool success = SendFull(socket, head.data(), head.size());
	std::vector<uint8> buffer(kDataPiece);
	uint32 remaining = size;
	while (success && remaining > 0) {
		ssize_t read = file.Read(buffer.data(), std::min<size_t>(remaining, buffer.size()));
		success = read > 0 && SendFull(socket, buffer.data(), (size_t)read);
		if (success)
			remaining -= (uint32)read;
	}
	close(socket);
	return success;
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
	int socket = _Connect(info.address.String(), info.port, info.timeout, info.ref, 0);
	if (socket < 0)
		return B_ERROR;

	std::vector<uint8> banner(info.size);
	size_t received = 0;
	while (received < banner.size()) {
		ssize_t got = ReceiveSome(socket, banner.data() + received, banner.size() - received);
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


// Connects to the transfer port and sends the "HTXF" request; the socket, or
// -1 with nothing left open.
int
FileTransfer::_Connect(const char* address, uint16 port, int32 timeout, uint32 ref,
	uint32 size)
{
	if (port == UINT16_MAX)
		return -1;
	BString service;
	service << (uint32)port + 1;
	addrinfo hints = {};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* result = nullptr;
	if (getaddrinfo(address, service.String(), &hints, &result) != 0 || result == nullptr)
		return -1;

	int socket = ::socket(result->ai_family, result->ai_socktype, result->ai_protocol);
	if (socket < 0) {
		freeaddrinfo(result);
		return -1;
	}
	// The send time-out also bounds the connect.
	SetTimeouts(socket, timeout);
	bool connected = connect(socket, result->ai_addr, result->ai_addrlen) == 0;
	freeaddrinfo(result);

	uint8 request[kTransferRequestSize] = {'H', 'T', 'X', 'F'};
	Write32(request + 4, ref);
	Write32(request + 8, size);
	if (!connected || !SendFull(socket, request, sizeof(request))) {
		close(socket);
		return -1;
	}
	return socket;
}
