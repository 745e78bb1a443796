/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileTransfer.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include <Entry.h>

#include "HotlineProtocol.h"
#include "ServerName.h"

namespace {

const uint32 kTransferRequestSize = 16;
// Leaves room for " 999", the extension and ".part" within the 255 bytes of a name.
const int32 kMaxLocalNameLength = 200;
const char* const kFallbackName = "download";
// How long the end report waits for room in its target's queue.
const bigtime_t kReportWait = 2000000;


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

} // namespace


bool
FileTransfer::PartialFile::Read(const char* filePath)
{
	struct stat info;
	path = filePath;
	size = -1;
	if (BEntry(filePath).GetStat(&info) != B_OK || !S_ISREG(info.st_mode))
		return false;
	size = info.st_size;
	modified = (int64)info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
	device = (int64)info.st_dev;
	node = (int64)info.st_ino;
	return true;
}


bool
FileTransfer::PartialFile::operator==(const PartialFile& other) const
{
	return path == other.path && size == other.size && modified == other.modified
		&& device == other.device && node == other.node;
}


void
FileTransfer::PartialFile::AddTo(BMessage* message) const
{
	message->AddString("partpath", path);
	message->AddInt64("partsize", size);
	message->AddInt64("partmodified", modified);
	message->AddInt64("partdevice", device);
	message->AddInt64("partnode", node);
}


void
FileTransfer::PartialFile::ReadFrom(const BMessage* message)
{
	path = message->GetString("partpath", "");
	size = message->GetInt64("partsize", -1);
	modified = message->GetInt64("partmodified", 0);
	device = message->GetInt64("partdevice", 0);
	node = message->GetInt64("partnode", 0);
}


FileTransfer::FileTransfer(const BMessenger& target, const char* address, uint16 port,
	uint32 ref, int32 timeout, int32 id)
	:
	NetWorker(target),
	fAddress(address),
	fPort(port),
	fRef(ref),
	fTimeout(timeout),
	fId(id),
	fTarget(target)
{
}


void
FileTransfer::SetQueued(bool)
{
}


BString
FileTransfer::SafeFileName(const char* serverName)
{
	BString cleaned = ServerName::Saved(serverName != nullptr ? serverName : "");
	BString name;
	for (const char* c = cleaned.String(); *c != '\0'; c++) {
		uint8 byte = (uint8)*c;
		bool unsafe = byte < 0x20 || byte == 0x7F || byte == '/' || byte == '\\'
			|| byte == ':';
		name << (unsafe ? '_' : *c);
	}
	CutUtf8(&name, kMaxLocalNameLength);
	// The cut may leave only what shows nothing.
	if (ServerName::IsBlank(name.String()))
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


bool
FileTransfer::Connect(uint32 size, Selector selector, BString* error)
{
	*error = "the server's transfer port cannot be reached";
	if (fPort == UINT16_MAX)
		return false;
	NetSocket& socket = Socket();
	bigtime_t timeout = fTimeout * kSecond;
	socket.SetTimeouts(timeout);
	status_t status = socket.Connect(fAddress.String(), (uint16)(fPort + 1), timeout);
	if (status == B_NAME_NOT_FOUND)
		*error = "the server's address cannot be resolved";
	if (status != B_OK)
		return false;

	uint8 request[kTransferRequestSize] = {'H', 'T', 'X', 'F'};
	HotlineWrite32(request + 4, fRef);
	HotlineWrite32(request + 8, size);
	HotlineWrite16(request + 12, (uint16)selector);
	HotlineWrite16(request + 14, 0);
	if (socket.SendAll(request, sizeof(request)) != B_OK)
		return false;
	error->Truncate(0);
	return true;
}


// Past Post(): a stopped worker reports too, so that its owner learns how it ended without
// waiting for its thread.
void
FileTransfer::Report(BMessage* report)
{
	report->AddInt32("id", fId);
	fTarget.SendMessage(report, nullptr, kReportWait);
}
