/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransferController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <Path.h>

#include "BannerTransfer.h"
#include "DownloadTransfer.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "HotlineSession.h"
#include "Transcript.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UploadTransfer.h"

namespace {

// A local file's name, without its folder.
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
Hex(const std::string& bytes)
{
	BString hex;
	for (char byte : bytes) {
		char digits[3];
		snprintf(digits, sizeof(digits), "%02x", (uint8)byte);
		hex << digits;
	}
	return hex;
}


// A folder's names in hexadecimal, with "/" between them, which no digit can be.
BString
Hex(const FolderPath& folder)
{
	BString hex;
	for (int32 i = 0; i < folder.CountNames(); i++) {
		if (i > 0)
			hex << "/";
		hex << Hex(folder.NameAt(i));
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
	fFolderFiles(0),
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
		case kMsgShowFailed:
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
TransferController::SetClient(HotlineSession* client)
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
TransferController::RequestDownload(HotlineSession* client, const FolderPath& folder,
	const char* name, const char* rawName, uint32 listedSize, const char* localFolder)
{
	fClient = client;
	if (localFolder != nullptr) {
		_RequestNew(folder, name, rawName, listedSize)->localFolder = localFolder;
		return;
	}
	for (auto& [id, entry] : fEntries) {
		if (entry.upload || entry.group != 0 || entry.worker != nullptr
			|| _FindPending(id) != nullptr
			|| entry.folder != folder || entry.rawName != rawName || !_MayResume(entry)) {
			continue;
		}
		entry.listedSize = listedSize;
		_Request(id, (uint32)entry.partial.size, true);
		return;
	}
	if (_AdoptPart(client, folder, name, rawName, listedSize) > 0)
		return;
	_RequestNew(folder, name, rawName, listedSize);
}


TransferController::Entry*
TransferController::_RequestNew(const FolderPath& folder, const char* name,
	const char* rawName, uint32 listedSize)
{
	int32 id = _AddRow(false, name, listedSize);
	Entry& entry = fEntries[id];
	entry.folder = folder;
	entry.rawName = rawName;
	entry.name = name;
	entry.listedSize = listedSize;
	_Request(id, 0, false);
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
	if (!_TakePending(ready, &pending)) {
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
		if (entry.group != 0)
			_FileEnded(entry, pending.id);
		else {
			fTranscript.TransferDone(true, false, entry.name.String(),
				"there is no downloads folder");
		}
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
	if (entry.group == 0)
		fTranscript.Downloading(filename, fileSize);
}


int32
TransferController::StartUpload(BMessage* ready, const FolderPath& folder)
{
	if (ready->GetUInt32("ref", 0) == 0 || ready->GetString("localpath", "")[0] == '\0')
		return 0;
	int32 id = _AddRow(true, ready->GetString("filename", ""), 0);
	Entry& entry = fEntries[id];
	entry.upload = true;
	entry.folder = folder;
	entry.name = ready->GetString("filename", "");
	entry.localPath = ready->GetString("localpath", "");
	if (_StartUpload(id, ready) != B_OK)
		return 0;
	fTranscript.Uploading(entry.name.String());
	return id;
}


bool
TransferController::StartFolderUpload(BMessage* ready)
{
	int32 number;
	if (ready->FindInt32("request", &number) != B_OK)
		return false;
	auto found = std::find_if(fPending.begin(), fPending.end(), [&](const Pending& pending) {
		return pending.request == (uint32)number && _IsFolderFile(pending.id);
	});
	if (found == fPending.end())
		return false;
	Pending pending = *found;
	fPending.erase(found);
	if (pending.stopped)
		return true;
	if (ready->GetUInt32("ref", 0) != 0) {
		// A worker that cannot start has said so and ended the file.
		_StartUpload(pending.id, ready);
		return true;
	}
	_UpdateRow(pending.id, TransferRow::kFailed, "the server sent no transfer");
	_FileEnded(fEntries[pending.id], pending.id);
	return true;
}


status_t
TransferController::_StartUpload(int32 id, BMessage* ready)
{
	Entry& entry = fEntries[id];
	FileTransfer::UploadInfo info;
	info.address = ready->GetString("address", "");
	info.port = ready->GetUInt16("port", kDefaultPort);
	info.ref = ready->GetUInt32("ref", 0);
	info.localPath = entry.localPath;
	info.filename = ready->GetString("filename", "");
	info.serverName = ready->GetString("servername", "");
	info.target = BMessenger(this);
	info.id = id;
	entry.ref = info.ref;
	entry.stopped = false;
	return _Start(id, std::make_shared<UploadTransfer>(info));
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


bool
TransferController::RequestRefused(BMessage* error)
{
	BString reason("the server refused: ");
	reason << error->GetString("error", "no reason given");
	if (_FileUnanswered(error, reason.String()))
		return true;
	if (error->GetInt32("task", 0) != HotlineSession::kTaskDownload)
		return false;
	Pending pending;
	if (!_TakePending(error, &pending) || pending.stopped)
		return false;
	_UpdateRow(pending.id, TransferRow::kFailed, reason.String());
	return false;
}


void
TransferController::RequestUnanswered(BMessage* noAnswer)
{
	if (_FileUnanswered(noAnswer, "the server did not answer")
		|| noAnswer->GetInt32("task", 0) != HotlineSession::kTaskDownload)
		return;
	Pending pending;
	if (_TakePending(noAnswer, &pending) && !pending.stopped)
		_UpdateRow(pending.id, TransferRow::kFailed, "the server did not answer");
}


// The transfers already under way have connections of their own and go on.
void
TransferController::ConnectionEnded()
{
	fClient = nullptr;
	std::vector<Pending> pending;
	pending.swap(fPending);
	for (const Pending& request : pending) {
		if (request.stopped)
			continue;
		_UpdateRow(request.id, TransferRow::kFailed,
			"the connection ended before the server answered");
		if (fEntries[request.id].group != 0)
			_FileEnded(fEntries[request.id], request.id);
	}
	for (auto& [id, banner] : fBanners)
		banner->Stop();
	fBanners.clear();
	std::vector<int32> folders;
	for (const auto& [id, folder] : fFolders)
		folders.push_back(id);
	for (int32 id : folders)
		_FillFolder(id);
}


// Progress before the first byte ("moving" false) leaves a queued row queued. The file's
// name is kept after Stop too: a Stop handled before the worker's first news still leaves a
// part, which Resume completes under that name.
void
TransferController::_Progress(BMessage* progress)
{
	int32 id = progress->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker == nullptr)
		return;
	Entry& entry = found->second;
	entry.localPath = progress->GetString("localpath", entry.localPath.String());
	if (entry.stopped)
		return;
	bool moving = progress->GetBool("moving", false);
	BMessage update(kMsgUpdateTransfer);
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

	BMessage update(kMsgUpdateTransfer);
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
	if (entry.group != 0) {
		entry.stopped = false;
		_FileEnded(entry, id);
		return;
	}
	if (!download) {
		BMessage ended(kMsgUploadEnded);
		ended.AddInt32("id", id);
		ended.AddBool("success", success);
		fMainWindow.SendMessage(&ended);
	}
	bool stopped = entry.stopped;
	bool resumeOwed = entry.resumeOwed;
	entry.stopped = false;
	entry.resumeOwed = false;
	if (stopped && resumeOwed && !success)
		_ResumeDownload(id);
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
	if (fFolders.count(id) != 0) {
		_StopFolder(id);
		return;
	}
	auto found = fEntries.find(id);
	if (found == fEntries.end())
		return;
	Entry& entry = found->second;
	if (entry.resumeOwed) {
		entry.resumeOwed = false;
		_UpdateRow(id, TransferRow::kCancelled);
		return;
	}
	if (entry.stopped || !_StopFile(id))
		return;
	_UpdateRow(id, TransferRow::kCancelled);
	fTranscript.TransferCancelled(!entry.upload, entry.name.String());
}


// Its request, when the answer has not come, or its worker: false when neither runs.
bool
TransferController::_StopFile(int32 id)
{
	Pending* pending = _FindPending(id);
	if (pending != nullptr) {
		pending->stopped = true;
		return true;
	}
	Entry& entry = fEntries[id];
	if (entry.worker == nullptr)
		return false;
	entry.worker->Stop();
	entry.stopped = true;
	return true;
}


// A stopped download whose worker is still ending waits for it, in the row as waiting for
// the server: only then is the part it leaves known.
void
TransferController::_Resume(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	if (fFolders.count(id) != 0) {
		_ResumeFolder(id);
		return;
	}
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.upload || _FindPending(id) != nullptr)
		return;
	Entry& entry = found->second;
	if (entry.worker != nullptr) {
		if (!entry.stopped || entry.resumeOwed)
			return;
		entry.resumeOwed = true;
		_UpdateRow(id, TransferRow::kWaiting);
		return;
	}
	_ResumeDownload(id);
}


// A partial file is taken up only while it is the one the last attempt left, of the same
// server and folder; otherwise the download starts over in a new file.
void
TransferController::_ResumeDownload(int32 id)
{
	if (fClient == nullptr) {
		_UpdateRow(id, TransferRow::kFailed, "not connected to the server");
		return;
	}
	const Entry& entry = fEntries[id];
	fTranscript.DownloadRequested(entry.name.String());
	if (_MayResume(entry))
		_Request(id, (uint32)entry.partial.size, true);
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
	if (!found->second.upload || fFolders.count(id) != 0) {
		_Resume(message);
		return;
	}
	Entry& entry = found->second;
	off_t size = 0;
	if (BEntry(entry.localPath.String()).GetSize(&size) != B_OK)
		size = 0;
	BMessage upload(kMsgUploadFile);
	entry.folder.AddTo(&upload, "path");
	upload.AddString("name", entry.name);
	upload.AddString("localpath", entry.localPath);
	upload.AddInt64("size", (int64)size);
	_Remove(id);
	fMainWindow.SendMessage(&upload);
}


void
TransferController::_Remove(int32 id)
{
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.group != 0 || _IsRunning(id))
		return;
	_Forget(id);
}


// The row goes, and a folder's files with it.
void
TransferController::_Forget(int32 id)
{
	auto folder = fFolders.find(id);
	if (folder != fFolders.end()) {
		for (int32 file : folder->second.files)
			fEntries.erase(file);
		fFolderFiles -= folder->second.files.size();
		fFolders.erase(folder);
	}
	fEntries.erase(id);
	BMessage remove(kMsgRemoveTransfer);
	remove.AddInt32("id", id);
	_SendToWindow(&remove);
}


void
TransferController::_ClearFinished()
{
	std::vector<int32> finished;
	for (const auto& [id, entry] : fEntries) {
		if (entry.group == 0 && !_IsRunning(id))
			finished.push_back(id);
	}
	for (int32 id : finished)
		_Remove(id);
}


bool
TransferController::_IsRunning(int32 id)
{
	auto folder = fFolders.find(id);
	if (folder != fFolders.end())
		return !folder->second.stopped && !folder->second.ended;
	auto found = fEntries.find(id);
	return found != fEntries.end()
		&& ((found->second.worker != nullptr
				&& (!found->second.stopped || found->second.resumeOwed))
			|| _FindPending(id) != nullptr);
}


// A download that starts over takes the place of an empty part its last attempt left, which
// would only stand beside the new file. A request stopped while its answer was still to come
// is taken up again when it asks for the same bytes: its answer starts the download, and the
// server, which may count an answered request as one of the user's downloads, is not asked
// twice.
bool
TransferController::_Request(int32 id, uint32 from, bool resume)
{
	Entry& entry = fEntries[id];
	FileTransfer::PartialFile now;
	if (!resume && entry.partial.IsKnown() && entry.partial.size == 0
		&& now.Read(entry.partial.path.String()) && now == entry.partial) {
		unlink(entry.partial.path.String());
	}
	auto stopped = std::find_if(fPending.begin(), fPending.end(), [&](const Pending& pending) {
		return pending.id == id && pending.stopped && pending.resume == resume
			&& pending.resumeFrom == from;
	});
	if (stopped != fPending.end()) {
		stopped->stopped = false;
		_UpdateRow(id, TransferRow::kWaiting);
		return true;
	}
	uint32 request = fClient->RequestDownload(entry.folder, entry.rawName.String(), from);
	if (request == 0) {
		_NotSent(id);
		return false;
	}
	fPending.push_back({entry.folder, entry.rawName, request, id, from, resume, false});
	_UpdateRow(id, TransferRow::kWaiting);
	if (!resume)
		entry.partial = FileTransfer::PartialFile();
	return true;
}


// A request that did not go out ends its row at once, with why; a folder's file is left to
// its folder, whose row and last line count it.
void
TransferController::_NotSent(int32 id)
{
	Entry& entry = fEntries[id];
	const char* reason = fClient->WhyNotSent(entry.folder);
	_UpdateRow(id, TransferRow::kFailed, reason);
	if (entry.group == 0)
		fTranscript.TransferDone(!entry.upload, false, entry.name.String(), reason);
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
	// A folder that runs is one transfer, however many of its files move.
	int32 count = (int32)std::count_if(fPending.begin(), fPending.end(),
		[this](const Pending& pending) { return !pending.stopped && !_IsFolderFile(pending.id); });
	for (const auto& [id, entry] : fEntries) {
		if (entry.worker != nullptr && entry.group == 0)
			count++;
	}
	for (const auto& [id, folder] : fFolders) {
		if (!folder.stopped && !folder.ended)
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
		<< Hex(std::string(entry.rawName.String())) << '\n' << entry.dataSize << '\n'
		<< entry.partial.size << '\n' << entry.partial.modified;
	BFile part(entry.partial.path.String(), B_READ_WRITE);
	part.WriteAttrString(kPartAttribute, &label);
}


// A part of the file in the downloads folder that an earlier run left, labelled as coming
// from this server and folder and untouched since: its download goes on from it, in a new
// row. The row's id, or 0 when there is none to take up.
int32
TransferController::_AdoptPart(HotlineSession* client, const FolderPath& folder,
	const char* name, const char* rawName, uint32 listedSize)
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
		|| fields[1] != (BString() << client->Port()) || fields[2] != Hex(folder)
		|| fields[3] != Hex(std::string(rawName)) || !now.Read(partPath.String())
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
TransferController::_AddRow(bool upload, const char* name, uint64 total, int32 files)
{
	_DropOldEntries();
	int32 id = fNextId++;
	fEntries[id].upload = upload;
	BMessage add(kMsgAddTransfer);
	add.AddInt32("id", id);
	add.AddBool("upload", upload);
	add.AddString("name", name);
	add.AddInt64("total", (int64)total);
	if (files >= 0)
		add.AddInt32("files", files);
	_SendToWindow(&add);
	ShowWindow();
	return id;
}


void
TransferController::_UpdateRow(int32 id, int32 state, const char* reason, int32 position)
{
	BMessage update(kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt32("state", state);
	if (reason != nullptr)
		update.AddString("reason", reason);
	if (position >= 0)
		update.AddInt32("position", position);
	_SendToWindow(&update);
}


// A folder's file has no row: what it tells goes into its folder's.
void
TransferController::_SendToWindow(BMessage* message)
{
	auto found = fEntries.find(message->GetInt32("id", 0));
	if (message->what == kMsgUpdateTransfer && found != fEntries.end()
		&& found->second.group != 0) {
		_FileUpdate(found->second, message);
		return;
	}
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
// numbers nothing) is matched by the folder and the name, and then by the name.
bool
TransferController::_TakePending(const BMessage* reply, Pending* out)
{
	int32 number;
	auto found = fPending.end();
	if (reply->FindInt32("request", &number) == B_OK) {
		found = std::find_if(fPending.begin(), fPending.end(),
			[&](const Pending& pending) { return pending.request == (uint32)number; });
	} else {
		FolderPath folder = FolderPath::From(*reply, "path");
		BString name = reply->GetString("name", reply->GetString("filename", ""));
		found = std::find_if(fPending.begin(), fPending.end(),
			[&](const Pending& pending) {
				return pending.folder == folder && pending.name == name;
			});
		if (found == fPending.end()) {
			found = std::find_if(fPending.begin(), fPending.end(),
				[&](const Pending& pending) { return pending.name == name; });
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
		if (fEntries[id].group != 0)
			_FileEnded(fEntries[id], id);
		else {
			fTranscript.TransferDone(!fEntries[id].upload, false, fEntries[id].name.String(),
				"no thread could be started");
		}
		return status;
	}
	fEntries[id].worker = std::move(worker);
	_UpdateRow(id, TransferRow::kWaiting);
	return B_OK;
}


// Finished transfers past the window's bound are forgotten, oldest first, and their rows go
// with them: the window keeps no count of its own. A folder's files are no rows.
void
TransferController::_DropOldEntries()
{
	size_t rows = fEntries.size() - fFolderFiles;
	std::vector<int32> old;
	for (auto entry = fEntries.begin(); entry != fEntries.end()
			&& rows - old.size() >= (size_t)TransfersWindow::kMaxRows; entry++) {
		bool busy = fFolders.count(entry->first) != 0 ? _IsRunning(entry->first)
			: entry->second.worker != nullptr || _FindPending(entry->first) != nullptr;
		if (entry->second.group == 0 && !busy)
			old.push_back(entry->first);
	}
	for (int32 id : old)
		_Forget(id);
}


// #pragma mark - folders


int32
TransferController::StartFolder(bool upload, const char* name, const char* localPath)
{
	int32 id = _AddRow(upload, name, 0, 0);
	Entry& entry = fEntries[id];
	entry.name = name;
	entry.localPath = localPath;
	fFolders[id];
	return id;
}


void
TransferController::AddFolderFile(int32 folder, const FolderPath& serverFolder,
	const char* name, const char* rawName, uint32 size, const char* localPath)
{
	auto found = fFolders.find(folder);
	if (found == fFolders.end() || found->second.ended)
		return;
	int32 id = fNextId++;
	Entry& entry = fEntries[id];
	entry.upload = fEntries[folder].upload;
	entry.folder = serverFolder;
	entry.name = name;
	entry.rawName = rawName;
	entry.listedSize = size;
	if (entry.upload)
		entry.localPath = localPath;
	else
		entry.localFolder = localPath;
	entry.group = folder;
	entry.shownState = TransferRow::kWaiting;
	entry.shownTotal = size;
	fFolderFiles++;
	found->second.files.push_back(id);
	found->second.waiting.push_back(id);
	found->second.total += size;
	_FillFolder(folder);
	_UpdateFolderRow(folder);
}


void
TransferController::FolderListed(int32 folder)
{
	auto found = fFolders.find(folder);
	if (found == fFolders.end())
		return;
	found->second.listed = true;
	_FillFolder(folder);
}


// A server that refuses a thousand listings is told of once.
void
TransferController::FolderTrouble(int32 folder, const char* reason)
{
	auto found = fFolders.find(folder);
	if (found == fFolders.end() || found->second.trouble.FindFirst(reason) >= 0)
		return;
	BString& trouble = found->second.trouble;
	if (trouble.Length() > 200)
		return;
	if (!trouble.IsEmpty())
		trouble << "; ";
	trouble << reason;
}


// The sums are kept as the files change, so that a folder of many files costs no more per
// update than one of few.
void
TransferController::_FileUpdate(Entry& entry, const BMessage* update)
{
	auto found = fFolders.find(entry.group);
	if (found == fFolders.end())
		return;
	Folder& folder = found->second;
	int32 state;
	if (update->FindInt32("state", &state) == B_OK && state != entry.shownState) {
		folder.whole += (state == TransferRow::kComplete)
			- (entry.shownState == TransferRow::kComplete);
		folder.failed += (state == TransferRow::kFailed)
			- (entry.shownState == TransferRow::kFailed);
		entry.shownState = state;
		if (state == TransferRow::kFailed)
			folder.lastFailure = update->GetString("reason", "");
		if (state == TransferRow::kMoving)
			folder.moved = true;
	}
	int64 total = update->GetInt64("total", 0);
	if (total > 0) {
		folder.total = folder.total - entry.shownTotal + (uint64)total;
		entry.shownTotal = (uint64)total;
	}
	uint64 done = entry.shownDone;
	int64 reported;
	if (update->FindInt64("done", &reported) == B_OK)
		done = std::min((uint64)std::max<int64>(reported, 0), entry.shownTotal);
	if (entry.shownState == TransferRow::kComplete)
		done = entry.shownTotal;
	folder.done = folder.done - entry.shownDone + done;
	entry.shownDone = done;
	if (entry.shownState == TransferRow::kMoving)
		folder.current = update->GetString("name", entry.name.String());
	_UpdateFolderRow(entry.group);
}


void
TransferController::_UpdateFolderRow(int32 id)
{
	auto found = fFolders.find(id);
	if (found == fFolders.end())
		return;
	const Folder& folder = found->second;
	const Entry& entry = fEntries[id];
	bool whole = folder.whole == (int32)folder.files.size() && folder.trouble.IsEmpty();
	int32 state = TransferRow::kWaiting;
	if (folder.stopped)
		state = TransferRow::kCancelled;
	else if (folder.ended)
		state = whole ? TransferRow::kComplete : TransferRow::kFailed;
	else if (folder.moved)
		state = TransferRow::kMoving;
	BMessage update(kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt32("state", state);
	if (state == TransferRow::kFailed)
		update.AddString("reason", _FolderReason(folder));
	update.AddInt64("done", (int64)folder.done);
	update.AddInt64("total", (int64)folder.total);
	update.AddInt32("filesdone", folder.whole);
	update.AddInt32("files", (int32)folder.files.size());
	update.AddString("current", state == TransferRow::kMoving ? folder.current : BString());
	if (!entry.upload && folder.whole > 0)
		update.AddString("localpath", entry.localPath);
	fWindowMessenger.SendMessage(&update);
}


// Starts files while fewer than kFolderParallel are under way; a file whose last attempt
// still ends waits in its place. The folder ends when nothing is under way and nothing more
// can start.
void
TransferController::_FillFolder(int32 id)
{
	auto found = fFolders.find(id);
	if (found == fFolders.end() || found->second.stopped || found->second.ended)
		return;
	Folder& folder = found->second;
	size_t next = 0;
	while (fClient != nullptr && next < folder.waiting.size()
		&& (int32)folder.active.size() < kFolderParallel) {
		int32 file = folder.waiting[next];
		if (fEntries[file].worker != nullptr || _FindPending(file) != nullptr) {
			next++;
			continue;
		}
		folder.waiting.erase(folder.waiting.begin() + (ptrdiff_t)next);
		if (_StartFile(file))
			folder.active.insert(file);
	}
	if (!folder.active.empty())
		return;
	if (fClient != nullptr && (!folder.listed || !folder.waiting.empty()))
		return;
	_EndFolder(id);
}


// False when the request could not be sent, and the file has failed.
bool
TransferController::_StartFile(int32 id)
{
	Entry& entry = fEntries[id];
	if (!entry.upload) {
		bool resume = _MayResume(entry);
		return _Request(id, resume ? (uint32)entry.partial.size : 0, resume);
	}
	uint32 request = fClient->RequestUpload(entry.folder, entry.name.String(),
		entry.listedSize, entry.localPath.String());
	if (request == 0) {
		_NotSent(id);
		return false;
	}
	fPending.push_back({entry.folder, entry.name, request, id, 0, false, false});
	_UpdateRow(id, TransferRow::kWaiting);
	return true;
}


bool
TransferController::_IsFolderFile(int32 id) const
{
	auto found = fEntries.find(id);
	return found != fEntries.end() && found->second.group != 0;
}


void
TransferController::_FileEnded(const Entry& entry, int32 id)
{
	auto found = fFolders.find(entry.group);
	if (found == fFolders.end())
		return;
	found->second.active.erase(id);
	_FillFolder(entry.group);
}


// A refusal or silence for a folder's file, found by the request's number.
bool
TransferController::_FileUnanswered(const BMessage* reply, const char* reason)
{
	int32 number;
	if (reply->FindInt32("request", &number) != B_OK)
		return false;
	auto found = std::find_if(fPending.begin(), fPending.end(), [&](const Pending& pending) {
		return pending.request == (uint32)number && _IsFolderFile(pending.id);
	});
	if (found == fPending.end())
		return false;
	Pending pending = *found;
	fPending.erase(found);
	if (!pending.stopped) {
		_UpdateRow(pending.id, TransferRow::kFailed, reason);
		_FileEnded(fEntries[pending.id], pending.id);
	}
	return true;
}


void
TransferController::_EndFolder(int32 id)
{
	Folder& folder = fFolders[id];
	const Entry& entry = fEntries[id];
	folder.ended = true;
	_UpdateFolderRow(id);
	bool whole = folder.whole == (int32)folder.files.size() && folder.trouble.IsEmpty();
	fTranscript.FolderDone(!entry.upload, entry.name.String(), folder.whole,
		(int32)folder.files.size(), whole ? nullptr : _FolderReason(folder).String(),
		entry.localPath.String());
	if (!entry.upload)
		return;
	BMessage ended(kMsgUploadEnded);
	ended.AddInt32("id", id);
	ended.AddBool("success", folder.whole > 0);
	ended.AddBool("folder", true);
	fMainWindow.SendMessage(&ended);
}


// The files under way stop as a file's Stop stops them; the others are not asked for. The
// listing goes on, and what it finds waits for Resume.
void
TransferController::_StopFolder(int32 id)
{
	Folder& folder = fFolders[id];
	const Entry& entry = fEntries[id];
	if (folder.stopped || folder.ended)
		return;
	folder.stopped = true;
	for (int32 file : folder.active) {
		_StopFile(file);
		_UpdateRow(file, TransferRow::kCancelled);
	}
	folder.active.clear();
	_UpdateFolderRow(id);
	fTranscript.FolderCancelled(!entry.upload, entry.name.String(), folder.whole,
		(int32)folder.files.size());
}


// Every file not yet whole is asked for again, a download from its partial file when the
// resume rules allow it; the whole ones are not.
void
TransferController::_ResumeFolder(int32 id)
{
	Folder& folder = fFolders[id];
	const Entry& entry = fEntries[id];
	if ((!folder.stopped && !folder.ended) || folder.whole == (int32)folder.files.size())
		return;
	if (fClient == nullptr) {
		_UpdateRow(id, TransferRow::kFailed, "not connected to the server");
		return;
	}
	folder.stopped = false;
	folder.ended = false;
	folder.moved = false;
	folder.waiting.clear();
	for (int32 file : folder.files) {
		if (fEntries[file].shownState != TransferRow::kComplete)
			folder.waiting.push_back(file);
	}
	if (entry.upload)
		fTranscript.UploadRequested(entry.name.String());
	else
		fTranscript.DownloadRequested(entry.name.String());
	_UpdateFolderRow(id);
	_FillFolder(id);
}


// "2 files failed (the server refused: File exists); 3 not done; REASON".
BString
TransferController::_FolderReason(const Folder& folder) const
{
	BString reason;
	if (folder.failed > 0) {
		reason << folder.failed << (folder.failed == 1 ? " file" : " files") << " failed";
		if (!folder.lastFailure.IsEmpty())
			reason << " (" << folder.lastFailure << ")";
	}
	int32 left = (int32)folder.files.size() - folder.whole - folder.failed;
	if (left > 0)
		reason << (reason.IsEmpty() ? "" : "; ") << left << " not done";
	if (!folder.trouble.IsEmpty())
		reason << (reason.IsEmpty() ? "" : "; ") << folder.trouble;
	return reason;
}
