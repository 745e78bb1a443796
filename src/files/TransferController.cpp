/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransferController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <Path.h>

#include "BannerTransfer.h"
#include "DownloadTransfer.h"
#include "FileListWindow.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "Transcript.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UploadTransfer.h"

namespace {

// The path the client files a download request under, and names in its answer.
BString
TaskPath(const char* folder, const char* name)
{
	BString path;
	if (folder != nullptr && folder[0] != '\0')
		path.SetToFormat("%s/%s", folder, name);
	else
		path = name;
	return path;
}


BString
LeafOf(const char* path)
{
	const char* slash = strrchr(path, '/');
	return BString(slash != nullptr ? slash + 1 : path);
}


// Names the attribute a part's origin is kept in.
const char* const kPartAttribute = "Quillfen:part";


// Bytes of any value as two hexadecimal digits each, for one line of the part's label.
BString
Hex(const BString& bytes)
{
	BString hex;
	for (int32 i = 0; i < bytes.Length(); i++) {
		char digits[3];
		snprintf(digits, sizeof(digits), "%02x", (uint8)bytes.String()[i]);
		hex << digits;
	}
	return hex;
}


// The folder a saved file is in, for the completion line.
BString
FolderOf(const BString& path)
{
	BPath folder;
	if (BPath(path.String()).GetParent(&folder) != B_OK)
		return path;
	return folder.Path();
}

} // namespace


TransferController::TransferController(const Transcript& transcript,
	const BMessenger& mainWindow)
	:
	BHandler("transfers"),
	fTranscript(transcript),
	fMainWindow(mainWindow),
	fWindow(nullptr),
	fClient(nullptr),
	fNextId(1)
{
}


TransferController::~TransferController()
{
	for (auto& [id, entry] : fEntries) {
		if (entry.worker != nullptr)
			entry.worker->Stop();
	}
	for (auto& [id, banner] : fBanners)
		banner->Stop();
}


void
TransferController::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case FileTransfer::kMsgTransferProgress:
			_Progress(message);
			break;
		case FileTransfer::kMsgDownloadDone:
		case FileTransfer::kMsgUploadDone:
			_Done(message);
			break;
		case FileTransfer::kMsgBannerData:
			_BannerDone(message);
			break;
		case TransfersWindow::kMsgStopTransfer:
			_Stop(message);
			break;
		case TransfersWindow::kMsgResumeTransfer:
			_Resume(message);
			break;
		case TransfersWindow::kMsgRetryTransfer:
			_Retry(message);
			break;
		case TransfersWindow::kMsgRemoveFromList:
			_Remove(message->GetInt32("id", 0));
			break;
		case TransfersWindow::kMsgClearFinished:
			_ClearFinished();
			break;
		case TransfersWindow::kMsgShowFailed:
			fTranscript.ShowFolderFailed(message->GetString("folder", ""));
			break;
		default:
			BHandler::MessageReceived(message);
	}
}


void
TransferController::SetWindow(TransfersWindow* window)
{
	fWindow = window;
	fWindowMessenger = BMessenger(window);
}


void
TransferController::ShowWindow()
{
	if (fWindow == nullptr || !fWindow->Lock())
		return;
	if (fWindow->IsHidden())
		fWindow->Show();
	fWindow->Unlock();
}


void
TransferController::SetClient(HotlineClient* client)
{
	fClient = client;
}


void
TransferController::SetDownloadsFolder(const char* path)
{
	fDownloadsPath = path;
}


// A partial file this run left for the same file of the same server is taken up again, in
// its own row, through the same checks as Resume.
void
TransferController::RequestDownload(HotlineClient* client, const char* folder,
	const char* name, const char* rawName, uint32 listedSize, const char* localFolder)
{
	fClient = client;
	if (localFolder != nullptr) {
		_RequestNew(client, folder, name, rawName, listedSize)->localFolder = localFolder;
		return;
	}
	for (auto& [id, entry] : fEntries) {
		if (entry.upload || entry.worker != nullptr || _FindPending(id) != nullptr
			|| entry.folder != folder || entry.rawName != rawName || !_MayResume(entry)) {
			continue;
		}
		entry.listedSize = listedSize;
		_Request(id, (uint32)entry.partial.size, true);
		return;
	}
	if (_AdoptPart(client, folder, name, rawName, listedSize) > 0)
		return;
	_RequestNew(client, folder, name, rawName, listedSize);
}


TransferController::Entry*
TransferController::_RequestNew(HotlineClient* client, const char* folder, const char* name,
	const char* rawName, uint32 listedSize)
{
	int32 id = _AddRow(false, name, listedSize);
	Entry& entry = fEntries[id];
	entry.folder = folder;
	entry.rawName = rawName;
	entry.name = name;
	entry.listedSize = listedSize;
	uint32 request = client->RequestDownload(folder, rawName);
	fPending.push_back({TaskPath(folder, rawName), request, id, 0, false, false});
	return &entry;
}


// The server's name is not trusted as a local one: only a safe leaf of it goes into the
// downloads folder, and a file already there is kept. A resumed download goes on in its
// own partial file.
void
TransferController::StartDownload(BMessage* ready, const char* downloadsPath)
{
	uint32 ref = ready->GetUInt32("ref", 0);
	const char* filename = ready->GetString("filename", "");
	if (ref == 0 || filename[0] == '\0')
		return;

	Pending pending;
	if (!_TakePending(ready, ready->GetString("path", filename), &pending)) {
		pending.id = _AddRow(false, filename, 0);
		fEntries[pending.id].name = filename;
		fEntries[pending.id].rawName = filename;
	}
	if (pending.stopped)
		return;
	Entry& entry = fEntries[pending.id];
	entry.ref = ref;
	entry.moving = false;
	entry.stopped = false;
	entry.address = ready->GetString("address", "");
	entry.port = ready->GetUInt16("port", kDefaultPort);

	FileTransfer::DownloadInfo info;
	info.address = entry.address;
	info.port = entry.port;
	info.ref = ref;
	info.size = ready->GetUInt32("size", 0);
	info.fileSize = ready->GetUInt32("filesize", 0);
	info.filename = filename;
	info.target = BMessenger(this);
	info.id = pending.id;
	uint32 fileSize = info.fileSize != 0 ? info.fileSize : entry.listedSize;
	if (pending.resume) {
		info.resume = true;
		info.localPath = entry.localPath;
		info.partial = entry.partial;
		info.resumeFrom = pending.resumeFrom;
		info.dataSize = entry.dataSize;
		fileSize = entry.dataSize;
	} else if (downloadsPath == nullptr || downloadsPath[0] == '\0') {
		_UpdateRow(pending.id, TransferRow::kFailed, "there is no downloads folder");
		fTranscript.TransferDone(true, false, entry.name.String(),
			"there is no downloads folder");
		return;
	} else {
		info.localPath.SetToFormat("%s/%s", entry.localFolder.IsEmpty() ? downloadsPath
			: entry.localFolder.String(), FileTransfer::SafeFileName(filename).String());
		if (info.fileSize == 0)
			info.fileSize = entry.listedSize;
	}
	uint16 waiting = ready->GetUInt16("waiting", 0);
	if (_Start(pending.id, std::make_shared<DownloadTransfer>(info)) != B_OK)
		return;
	entry.worker->SetQueued(waiting > 0);
	if (waiting > 0)
		_UpdateRow(pending.id, TransferRow::kQueued, nullptr, waiting);
	fTranscript.Downloading(filename, fileSize);
}


int32
TransferController::StartUpload(BMessage* ready, const char* folder)
{
	uint32 ref = ready->GetUInt32("ref", 0);
	const char* localPath = ready->GetString("localpath", "");
	if (ref == 0 || localPath[0] == '\0')
		return 0;

	FileTransfer::UploadInfo info;
	info.address = ready->GetString("address", "");
	info.port = ready->GetUInt16("port", kDefaultPort);
	info.ref = ref;
	info.localPath = localPath;
	info.filename = ready->GetString("filename", "");
	info.serverName = ready->GetString("servername", "");
	info.target = BMessenger(this);
	info.id = _AddRow(true, info.filename.String(), 0);
	Entry& entry = fEntries[info.id];
	entry.upload = true;
	entry.folder = folder;
	entry.name = info.filename;
	entry.localPath = localPath;
	entry.ref = ref;
	if (_Start(info.id, std::make_shared<UploadTransfer>(info)) != B_OK)
		return 0;
	fTranscript.Uploading(info.filename.String());
	return info.id;
}


// At most FileTransfer::kMaxBannerThreads at once: a server that keeps announcing banners
// cannot pile up threads and buffers.
void
TransferController::StartBanner(BMessage* ready)
{
	uint32 ref = ready->GetUInt32("ref", 0);
	uint32 size = ready->GetUInt32("size", 0);
	if (ref == 0 || size == 0 || size > FileTransfer::kMaxBannerSize)
		return;
	FileTransfer::BannerDLInfo info;
	info.address = ready->GetString("address", "");
	info.port = ready->GetUInt16("port", kDefaultPort);
	info.ref = ref;
	info.size = size;
	info.target = BMessenger(this);
	info.id = fNextId++;
	auto banner = std::make_shared<BannerTransfer>(info);
	if (banner->Start() == B_OK)
		fBanners[info.id] = banner;
}


void
TransferController::Queued(BMessage* message)
{
	uint32 ref = message->GetUInt32("ref", 0);
	uint16 waiting = message->GetUInt16("waiting", 0);
	for (auto& [id, entry] : fEntries) {
		if (entry.worker == nullptr || entry.ref != ref || entry.upload || entry.stopped)
			continue;
		if (entry.moving)
			return;
		entry.worker->SetQueued(waiting > 0);
		_UpdateRow(id, waiting > 0 ? TransferRow::kQueued : TransferRow::kWaiting, nullptr,
			waiting);
		return;
	}
}


void
TransferController::RequestRefused(BMessage* error)
{
	if (error->GetInt32("task", 0) != HotlineClient::kTaskDownload)
		return;
	Pending pending;
	if (!_TakePending(error, error->GetString("path", ""), &pending) || pending.stopped)
		return;
	BString reason("the server refused: ");
	reason << error->GetString("error", "no reason given");
	_UpdateRow(pending.id, TransferRow::kFailed, reason.String());
}


void
TransferController::RequestUnanswered(BMessage* noAnswer)
{
	if (noAnswer->GetInt32("task", 0) != HotlineClient::kTaskDownload)
		return;
	Pending pending;
	if (_TakePending(noAnswer, noAnswer->GetString("path", ""), &pending) && !pending.stopped)
		_UpdateRow(pending.id, TransferRow::kFailed, "the server did not answer");
}


// The transfers already under way have connections of their own and go on.
void
TransferController::ConnectionEnded()
{
	for (const Pending& pending : fPending) {
		if (!pending.stopped) {
			_UpdateRow(pending.id, TransferRow::kFailed,
				"the connection ended before the server answered");
		}
	}
	fPending.clear();
	for (auto& [id, banner] : fBanners)
		banner->Stop();
	fBanners.clear();
	fClient = nullptr;
}


// Progress before the first byte ("moving" false) leaves a queued row queued.
void
TransferController::_Progress(BMessage* progress)
{
	int32 id = progress->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker == nullptr || found->second.stopped)
		return;
	Entry& entry = found->second;
	bool moving = progress->GetBool("moving", false);
	entry.localPath = progress->GetString("localpath", entry.localPath.String());
	BMessage update(TransfersWindow::kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt64("done", progress->GetInt64("done", 0));
	update.AddInt64("total", progress->GetInt64("total", 0));
	if (moving) {
		entry.moving = true;
		entry.worker->SetQueued(false);
		update.AddInt32("state", TransferRow::kMoving);
		if (!entry.upload) {
			update.AddString("name", LeafOf(entry.localPath.String()));
			entry.dataSize = (uint32)progress->GetInt64("total", 0);
		}
	}
	_SendToWindow(&update);
}


// After Stop the row and the transcript have said "cancelled" already: the report only
// tells what the download left, unless its last byte was in.
void
TransferController::_Done(BMessage* report)
{
	int32 id = report->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker == nullptr)
		return;
	Entry& entry = found->second;
	entry.worker.reset();

	bool download = !entry.upload;
	bool success = report->GetBool("success", false);
	bool cancelled = entry.stopped || report->GetBool("cancelled", false);
	const char* error = report->GetString("error", "");
	// Named as saved: "Welcome 2.txt" when "Welcome.txt" was taken.
	BString name = report->GetString("localname", report->GetString("filename", ""));
	const char* where = report->GetString("localpath", "");
	if (download) {
		entry.partial.ReadFrom(report);
		if (success)
			entry.localPath = where;
	}
	if (download && !success && entry.partial.IsKnown())
		_LabelPart(entry);
	int64 total = report->GetInt64("total", 0);
	if (download && total > 0)
		entry.dataSize = (uint32)total;

	BMessage update(TransfersWindow::kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt64("done", report->GetInt64("done", 0));
	update.AddInt64("total", total);
	if (where[0] != '\0' && (success || entry.partial.IsKnown()))
		update.AddString("localpath", where);
	if (download && success)
		update.AddString("name", name);
	if (success || !entry.stopped) {
		int32 state = success ? TransferRow::kComplete
			: cancelled ? TransferRow::kCancelled : TransferRow::kFailed;
		update.AddInt32("state", state);
		update.AddString("reason", error);
	}
	_SendToWindow(&update);
	if (!download) {
		BMessage ended(kMsgUploadEnded);
		ended.AddInt32("id", id);
		ended.AddBool("success", success);
		fMainWindow.SendMessage(&ended);
	}
	bool stopped = entry.stopped;
	entry.stopped = false;
	if (stopped && !success)
		return;
	if (cancelled && !success)
		fTranscript.TransferCancelled(download, name.String());
	else if (download && success)
		fTranscript.DownloadSaved(name.String(), FolderOf(entry.localPath).String());
	else
		fTranscript.TransferDone(download, success, name.String(), error);
	_DropOldEntries();
}


// A banner of a connection that has ended was dropped with it.
void
TransferController::_BannerDone(BMessage* message)
{
	if (fBanners.erase(message->GetInt32("id", 0)) == 0)
		return;
	BMessage show(*message);
	show.what = kMsgShowBanner;
	fMainWindow.SendMessage(&show);
}


// Returns at once: the row and the transcript say "cancelled" now, the worker's thread ends
// by itself, and a download not yet answered starts nothing when its answer comes.
void
TransferController::_Stop(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.stopped)
		return;
	Entry& entry = found->second;
	Pending* pending = _FindPending(id);
	if (pending != nullptr)
		pending->stopped = true;
	else if (entry.worker != nullptr) {
		entry.worker->Stop();
		entry.stopped = true;
	} else
		return;
	_UpdateRow(id, TransferRow::kCancelled);
	fTranscript.TransferCancelled(!entry.upload, entry.name.String());
}


// A partial file is taken up only while it is the one the last attempt left, of the same
// server and folder; otherwise the download starts over in a new file.
void
TransferController::_Resume(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker != nullptr || found->second.upload
		|| _FindPending(id) != nullptr) {
		return;
	}
	if (fClient == nullptr) {
		_UpdateRow(id, TransferRow::kFailed, "not connected to the server");
		return;
	}
	fTranscript.DownloadRequested(found->second.name.String());
	if (_MayResume(found->second))
		_Request(id, (uint32)found->second.partial.size, true);
	else
		_Request(id, 0, false);
}


// A failed download is asked for again as Resume does; a failed upload is asked for anew
// through the main window, in a row of its own that takes this one's place.
void
TransferController::_Retry(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || _IsRunning(id))
		return;
	if (!found->second.upload) {
		_Resume(message);
		return;
	}
	Entry& entry = found->second;
	off_t size = 0;
	if (BEntry(entry.localPath.String()).GetSize(&size) != B_OK)
		size = 0;
	BMessage upload(FileListWindow::kMsgUploadFile);
	upload.AddString("path", entry.folder);
	upload.AddString("name", entry.name);
	upload.AddString("localpath", entry.localPath);
	upload.AddInt64("size", (int64)size);
	_Remove(id);
	fMainWindow.SendMessage(&upload);
}


void
TransferController::_Remove(int32 id)
{
	if (fEntries.count(id) == 0 || _IsRunning(id))
		return;
	fEntries.erase(id);
	BMessage remove(TransfersWindow::kMsgRemoveTransfer);
	remove.AddInt32("id", id);
	_SendToWindow(&remove);
}


void
TransferController::_ClearFinished()
{
	std::vector<int32> finished;
	for (const auto& [id, entry] : fEntries) {
		if (!_IsRunning(id))
			finished.push_back(id);
	}
	for (int32 id : finished)
		_Remove(id);
}


bool
TransferController::_IsRunning(int32 id)
{
	auto found = fEntries.find(id);
	return found != fEntries.end()
		&& ((found->second.worker != nullptr && !found->second.stopped)
			|| _FindPending(id) != nullptr);
}


void
TransferController::_Request(int32 id, uint32 from, bool resume)
{
	Entry& entry = fEntries[id];
	uint32 request = fClient->RequestDownload(entry.folder.String(), entry.rawName.String(),
		from);
	fPending.push_back({TaskPath(entry.folder.String(), entry.rawName.String()), request, id,
		from, resume, false});
	_UpdateRow(id, TransferRow::kWaiting);
	if (!resume)
		entry.partial = FileTransfer::PartialFile();
}


bool
TransferController::_MayResume(const Entry& entry) const
{
	if (fClient == nullptr || !entry.partial.IsKnown() || entry.dataSize == 0
		|| entry.partial.size <= 0 || (uint64)entry.partial.size >= entry.dataSize) {
		return false;
	}
	if (entry.address != fClient->Address() || entry.port != fClient->Port())
		return false;
	FileTransfer::PartialFile now;
	return now.Read(entry.partial.path.String()) && now == entry.partial;
}


int32
TransferController::CountRunning() const
{
	// A request stopped before its answer is over for the user, though its answer may come.
	int32 count = (int32)std::count_if(fPending.begin(), fPending.end(),
		[](const Pending& pending) { return !pending.stopped; });
	for (const auto& [id, entry] : fEntries) {
		if (entry.worker != nullptr)
			count++;
	}
	return count;
}


// A part carries where it came from as an attribute of its own, so that a later run can
// take it up through the same checks; the attribute leaves its modification time alone.
void
TransferController::_LabelPart(const Entry& entry) const
{
	BString label;
	label << entry.address << '\n' << entry.port << '\n' << Hex(entry.folder) << '\n'
		<< Hex(entry.rawName) << '\n' << entry.dataSize << '\n' << entry.partial.size << '\n'
		<< entry.partial.modified;
	BFile part(entry.partial.path.String(), B_READ_WRITE);
	part.WriteAttrString(kPartAttribute, &label);
}


// A part of the file in the downloads folder that an earlier run left, labelled as coming
// from this server and folder and untouched since: its download goes on from it, in a new
// row. The row's id, or 0 when there is none to take up.
int32
TransferController::_AdoptPart(HotlineClient* client, const char* folder, const char* name,
	const char* rawName, uint32 listedSize)
{
	if (fDownloadsPath.IsEmpty())
		return 0;
	BString localPath;
	localPath << fDownloadsPath << '/' << FileTransfer::SafeFileName(name);
	BString partPath = DownloadTransfer::PartPath(localPath.String());
	BString label;
	if (BFile(partPath.String(), B_READ_ONLY).ReadAttrString(kPartAttribute, &label) != B_OK)
		return 0;
	std::vector<BString> fields(1);
	for (int32 i = 0; i < label.Length(); i++) {
		if (label.String()[i] == '\n')
			fields.emplace_back();
		else
			fields.back() << label.String()[i];
	}
	FileTransfer::PartialFile now;
	if (fields.size() != 7 || fields[0] != client->Address()
		|| fields[1] != (BString() << client->Port()) || fields[2] != Hex(BString(folder))
		|| fields[3] != Hex(BString(rawName)) || !now.Read(partPath.String())
		|| fields[5] != (BString() << now.size) || fields[6] != (BString() << now.modified)) {
		return 0;
	}
	uint32 dataSize = (uint32)strtoul(fields[4].String(), nullptr, 10);
	if (now.size <= 0 || (uint64)now.size >= dataSize)
		return 0;
	int32 id = _AddRow(false, name, dataSize);
	Entry& entry = fEntries[id];
	entry.folder = folder;
	entry.rawName = rawName;
	entry.name = name;
	entry.listedSize = listedSize;
	entry.localPath = localPath;
	entry.address = client->Address();
	entry.port = client->Port();
	entry.dataSize = dataSize;
	entry.partial = now;
	fClient = client;
	_Request(id, (uint32)now.size, true);
	return id;
}


int32
TransferController::_AddRow(bool upload, const char* name, uint64 total)
{
	_DropOldEntries();
	int32 id = fNextId++;
	fEntries[id].upload = upload;
	BMessage add(TransfersWindow::kMsgAddTransfer);
	add.AddInt32("id", id);
	add.AddBool("upload", upload);
	add.AddString("name", name);
	add.AddInt64("total", (int64)total);
	_SendToWindow(&add);
	ShowWindow();
	return id;
}


void
TransferController::_UpdateRow(int32 id, int32 state, const char* reason, int32 position)
{
	BMessage update(TransfersWindow::kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt32("state", state);
	if (reason != nullptr)
		update.AddString("reason", reason);
	if (position >= 0)
		update.AddInt32("position", position);
	_SendToWindow(&update);
}


void
TransferController::_SendToWindow(BMessage* message)
{
	fWindowMessenger.SendMessage(message);
}


// A request stopped before its answer no longer counts: the row may ask again.
TransferController::Pending*
TransferController::_FindPending(int32 id)
{
	auto found = std::find_if(fPending.begin(), fPending.end(),
		[id](const Pending& pending) { return pending.id == id && !pending.stopped; });
	return found != fPending.end() ? &*found : nullptr;
}


// The request the reply answers, by its number; a reply without one (from a client that
// numbers nothing) is matched by the path, and then by the file's name.
bool
TransferController::_TakePending(const BMessage* reply, const char* taskPath, Pending* out)
{
	int32 number;
	auto found = fPending.end();
	if (reply->FindInt32("request", &number) == B_OK) {
		found = std::find_if(fPending.begin(), fPending.end(),
			[&](const Pending& pending) { return pending.request == (uint32)number; });
	} else {
		found = std::find_if(fPending.begin(), fPending.end(),
			[&](const Pending& pending) { return pending.taskPath == taskPath; });
		if (found == fPending.end()) {
			found = std::find_if(fPending.begin(), fPending.end(),
				[&](const Pending& pending) {
					return LeafOf(pending.taskPath.String()) == LeafOf(taskPath);
				});
		}
	}
	if (found == fPending.end())
		return false;
	*out = *found;
	fPending.erase(found);
	return true;
}


status_t
TransferController::_Start(int32 id, std::shared_ptr<FileTransfer> worker)
{
	status_t status = worker->Start();
	if (status != B_OK) {
		_UpdateRow(id, TransferRow::kFailed, "no thread could be started");
		fTranscript.TransferDone(!fEntries[id].upload, false, fEntries[id].name.String(),
			"no thread could be started");
		return status;
	}
	fEntries[id].worker = std::move(worker);
	_UpdateRow(id, TransferRow::kWaiting);
	return B_OK;
}


// Finished transfers past the window's bound are forgotten, oldest first, and their rows go
// with them: the window keeps no count of its own.
void
TransferController::_DropOldEntries()
{
	for (auto entry = fEntries.begin(); entry != fEntries.end()
			&& (int32)fEntries.size() >= TransfersWindow::kMaxRows;) {
		if (entry->second.worker != nullptr || _FindPending(entry->first) != nullptr) {
			entry++;
			continue;
		}
		BMessage remove(TransfersWindow::kMsgRemoveTransfer);
		remove.AddInt32("id", entry->first);
		_SendToWindow(&remove);
		entry = fEntries.erase(entry);
	}
}
