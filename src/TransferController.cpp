/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransferController.h"

#include <algorithm>
#include <cstring>

#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <Path.h>

#include "FileTransfer.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "Transcript.h"
#include "TransferRow.h"
#include "TransfersWindow.h"

namespace {

// The path the client files a download request under, and names in its answer.
BString
TaskPath(const char* folder, const char* name)
{
	// A null or empty folder gives the bare name with no leading slash, so "Games" and "a.zip"
	// make "Games/a.zip" while an empty folder makes "a.zip". _TakePending() compares this text
	// exactly, so it has to be built the same way for each request.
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
	// The part after the last slash: "a/b.txt" gives "b.txt", a text without a slash comes back
	// whole, and one that ends in a slash gives an empty string.
	const char* slash = strrchr(path, '/');
	return BString(slash != nullptr ? slash + 1 : path);
}


bool
Exists(const BString& path)
{
	return !path.IsEmpty() && BEntry(path.String()).Exists();
}


// The folder a saved file is in, for the completion line.
BString
FolderOf(const BString& path)
{
	BPath folder;
	// "/boot/home/a.txt" gives "/boot/home". When no parent can be worked out, the whole path
	// stands in for it, so the transcript line still names a place.
	if (BPath(path.String()).GetParent(&folder) != B_OK)
		return path;
	return folder.Path();
}

} // namespace


// The transcript is kept by reference and has to outlive the controller. Ids start at 1 because
// StartUpload() returns 0 for "none started" and message handlers read a lacking "id" as 0, which
// matches no entry.
TransferController::TransferController(const Transcript& transcript,
	const BMessenger& mainWindow)
	:
	fTranscript(transcript),
	fMainWindow(mainWindow),
	fWindow(nullptr),
	fNextId(1)
{
}


TransferController::~TransferController()
{
	// All the workers are told to stop before the first one is destroyed, so they wind down side
	// by side instead of one after another.
	for (auto& [id, entry] : fEntries) {
		if (entry.worker != nullptr)
			entry.worker->Stop();
	}
	fEntries.clear();
}


void
TransferController::SetWindow(TransfersWindow* window)
{
	// Both forms are kept on purpose: the pointer is for showing the window under its lock, the
	// messenger for row updates, which need no lock.
	fWindow = window;
	fWindowMessenger = BMessenger(window);
}


void
TransferController::ShowWindow()
{
	// The window runs its own thread, so its state may be read and changed only under its lock.
	// Show() is called only when hidden because the calls to Show() and Hide() are counted.
	if (fWindow == nullptr || !fWindow->Lock())
		return;
	if (fWindow->IsHidden())
		fWindow->Show();
	fWindow->Unlock();
}


void
TransferController::RequestDownload(HotlineClient* client, const char* folder,
	const char* name, const char* rawName)
{
	int32 id = _AddRow(false, name, 0);
	Entry& entry = fEntries[id];
	entry.folder = folder;
	entry.rawName = rawName;
	entry.name = name;
	// Filed before the request goes out, so an answer always finds it. The key uses rawName, the
	// name the request carries, while the row shows the readable name.
	fPending.push_back({TaskPath(folder, rawName), id, 0, false});
	client->RequestDownload(folder, rawName);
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
	// An answer that matches no request still gets a row of its own. An answer without "path" is
	// looked up by its file name.
	if (!_TakePending(ready->GetString("path", filename), &pending)) {
		pending.id = _AddRow(false, filename, 0);
		fEntries[pending.id].name = filename;
		fEntries[pending.id].rawName = filename;
	}
	Entry& entry = fEntries[pending.id];
	// A resumed entry still holds the values of its earlier run. Queued() finds a download by ref
	// and ignores one that is moving, so with the old values news of the queue would miss this
	// run.
	entry.ref = ref;
	entry.moving = false;

	FileTransfer::DownloadInfo info;
	info.address = ready->GetString("address", "");
	info.port = ready->GetUInt16("port", kDefaultPort);
	info.ref = ref;
	info.size = ready->GetUInt32("size", 0);
	info.filename = filename;
	info.target = fMainWindow;
	info.id = pending.id;
	// A resume writes to the path it already has and so needs no downloads folder. Only a fresh
	// download can fail for lack of one.
	if (pending.resume) {
		info.resume = true;
		info.localPath = entry.localPath;
		info.resumeFrom = pending.resumeFrom;
		info.dataSize = entry.dataSize;
	} else if (downloadsPath == nullptr || downloadsPath[0] == '\0') {
		_UpdateRow(pending.id, TransferRow::kFailed, "there is no downloads folder");
		fTranscript.TransferDone(true, false, entry.name.String(),
			"there is no downloads folder");
		return;
	} else {
		info.localPath.SetToFormat("%s/%s", downloadsPath,
			FileTransfer::SafeFileName(filename).String());
	}
	uint16 waiting = ready->GetUInt16("waiting", 0);
	if (_Start(pending.id, std::make_unique<FileTransfer>(info)) != B_OK)
		return;
	// The entry owns the worker only once _Start() has succeeded. _Start() also posts kWaiting, so
	// the queued update has to follow it or the row would end up showing the wrong state.
	entry.worker->SetQueued(waiting > 0);
	if (waiting > 0)
		_UpdateRow(pending.id, TransferRow::kQueued, nullptr, waiting);
	fTranscript.Downloading(filename, info.size);
}


int32
TransferController::StartUpload(BMessage* ready)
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
	info.target = fMainWindow;
	// The row is made while the info is being filled in, because the worker gets its copy of the
	// id when it is built and its reports are matched by that id.
	info.id = _AddRow(true, info.filename.String(), 0);
	Entry& entry = fEntries[info.id];
	entry.upload = true;
	entry.name = info.filename;
	entry.localPath = localPath;
	entry.ref = ref;
	if (_Start(info.id, std::make_unique<FileTransfer>(info)) != B_OK)
		return 0;
	fTranscript.Uploading(info.filename.String());
	return info.id;
}


void
TransferController::Queued(BMessage* message)
{
	uint32 ref = message->GetUInt32("ref", 0);
	uint16 waiting = message->GetUInt16("waiting", 0);
	for (auto& [id, entry] : fEntries) {
		// The message is matched by ref alone. An ended transfer keeps its ref but has no worker,
		// so it is passed over, and uploads take no part in this queue.
		if (entry.worker == nullptr || entry.ref != ref || entry.upload)
			continue;
		if (entry.moving)
			return;
		entry.worker->SetQueued(waiting > 0);
		// A place of 0 means the queue is behind it, and the row goes back to waiting until the
		// first bytes come.
		_UpdateRow(id, waiting > 0 ? TransferRow::kQueued : TransferRow::kWaiting, nullptr,
			waiting);
		return;
	}
}


// Progress before the first byte ("moving" false) leaves a queued row queued.
void
TransferController::Progress(BMessage* progress)
{
	int32 id = progress->GetInt32("id", 0);
	auto found = fEntries.find(id);
	// Done() clears the worker, so progress that arrives after the end is dropped here and can't
	// turn a finished row back to moving.
	if (found == fEntries.end() || found->second.worker == nullptr)
		return;
	Entry& entry = found->second;
	bool moving = progress->GetBool("moving", false);
	entry.localPath = progress->GetString("localpath", entry.localPath.String());
	BMessage update(TransfersWindow::kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt64("done", progress->GetInt64("done", 0));
	update.AddInt64("total", progress->GetInt64("total", 0));
	// Only moving progress carries a state. For a download the row also takes the name of the
	// local file, which may differ from the server's, and the total is kept for a later Resume().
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


void
TransferController::Done(BMessage* report)
{
	int32 id = report->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker == nullptr)
		return;
	Entry& entry = found->second;
	// An entry without a worker counts as ended. A second report for the same id stops at the
	// check above, so the transcript gets one line, and Resume() may now start the download again.
	entry.worker.reset();

	bool download = !entry.upload;
	bool success = report->GetBool("success", false);
	bool cancelled = report->GetBool("cancelled", false);
	const char* error = report->GetString("error", "");
	// Named as saved: "Welcome 2.txt" when "Welcome.txt" was taken.
	BString name = report->GetString("localname", report->GetString("filename", ""));
	if (download)
		entry.localPath = report->GetString("localpath", entry.localPath.String());
	int64 total = report->GetInt64("total", 0);
	// A report without a total leaves the earlier size in place; Resume() needs one above 0 to
	// continue a partial file.
	if (download && total > 0)
		entry.dataSize = (uint32)total;

	BMessage update(TransfersWindow::kMsgUpdateTransfer);
	update.AddInt32("id", id);
	update.AddInt64("done", report->GetInt64("done", 0));
	update.AddInt64("total", total);
	// The path is sent only when something exists there, since a row offers Resume or Show only
	// when it has a local path.
	if (Exists(entry.localPath))
		update.AddString("localpath", entry.localPath);
	int32 state = success ? TransferRow::kComplete
		: cancelled ? TransferRow::kCancelled : TransferRow::kFailed;
	update.AddInt32("state", state);
	update.AddString("reason", error);
	_SendToWindow(&update);

	if (cancelled)
		fTranscript.TransferCancelled(download, name.String());
	else if (download && success)
		fTranscript.DownloadSaved(name.String(), FolderOf(entry.localPath).String());
	else
		fTranscript.TransferDone(download, success, name.String(), error);
	// This comes last: the entry just ended has no worker any more and may itself be erased, which
	// would leave the reference to it dangling.
	_DropOldEntries();
}


void
TransferController::RequestRefused(BMessage* error)
{
	// Only downloads are filed in fPending, so a refusal of any other task has no row to fail.
	if (error->GetInt32("task", 0) != HotlineClient::kTaskDownload)
		return;
	Pending pending;
	if (!_TakePending(error->GetString("path", ""), &pending))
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
	if (_TakePending(noAnswer->GetString("path", ""), &pending))
		_UpdateRow(pending.id, TransferRow::kFailed, "the server did not answer");
}


// The transfers already under way have connections of their own and go on.
void
TransferController::ConnectionEnded()
{
	for (const Pending& pending : fPending) {
		_UpdateRow(pending.id, TransferRow::kFailed,
			"the connection ended before the server answered");
	}
	// Resume() turns away an id that is still pending, so leaving these here would block those
	// rows from being asked for again after a reconnect.
	fPending.clear();
}


// The connection goes at once and the worker is joined here. A report the worker could
// no longer post is posted for it, so that every end takes the same road; one already on
// its way comes by itself.
void
TransferController::Stop(BMessage* message)
{
	auto found = fEntries.find(message->GetInt32("id", 0));
	if (found == fEntries.end() || found->second.worker == nullptr)
		return;
	FileTransfer* worker = found->second.worker.get();
	worker->Stop();
	// Join() blocks the main window's thread until the worker is finished. Reported() is asked
	// only afterwards, when its answer can no longer change.
	worker->Join();
	if (worker->Reported())
		return;
	// The report is posted instead of handled in place, and the entry keeps its worker until
	// Done() receives it; without a worker Done() would ignore the report.
	BMessage report(worker->EndReport());
	fMainWindow.SendMessage(&report);
}


// The bytes already held go in the request; the worker appends to them, or starts the
// file over when the server sends it all again.
void
TransferController::Resume(BMessage* message, HotlineClient* client)
{
	int32 id = message->GetInt32("id", 0);
	auto found = fEntries.find(id);
	if (found == fEntries.end() || found->second.worker != nullptr || found->second.upload)
		return;
	Entry& entry = found->second;
	// One request for an id at a time: a second would file it twice, and two answers would then
	// start two workers for one entry.
	for (const Pending& pending : fPending) {
		if (pending.id == id)
			return;
	}
	if (client == nullptr) {
		_UpdateRow(id, TransferRow::kFailed, "not connected to the server");
		return;
	}
	off_t held = 0;
	BFile partial(entry.localPath.String(), B_READ_ONLY);
	bool resume = entry.dataSize > 0 && partial.InitCheck() == B_OK
		&& partial.GetSize(&held) == B_OK;
	// With a known size of 1000, a file of 400 bytes asks from 400 and one of 1200 is held to
	// 1000. If the file can't be opened or the size is unknown, resume is false and the answer is
	// treated as a fresh download.
	uint32 from = resume ? (uint32)std::clamp<off_t>(held, 0, entry.dataSize) : 0;
	fPending.push_back({TaskPath(entry.folder.String(), entry.rawName.String()), id, from,
		resume});
	_UpdateRow(id, TransferRow::kWaiting);
	fTranscript.DownloadRequested(entry.name.String());
	client->RequestDownload(entry.folder.String(), entry.rawName.String(), from);
}


int32
TransferController::CountRunning() const
{
	int32 count = (int32)fPending.size();
	for (const auto& [id, entry] : fEntries) {
		if (entry.worker != nullptr)
			count++;
	}
	return count;
}


int32
TransferController::_AddRow(bool upload, const char* name, uint64 total)
{
	// Ids only grow and are not reused, so the order of the map is also the order of age, which
	// _DropOldEntries() relies on.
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
	// The default of -1 leaves the position out of the message; 0 is a real value and is sent.
	if (position >= 0)
		update.AddInt32("position", position);
	_SendToWindow(&update);
}


void
TransferController::_SendToWindow(BMessage* message)
{
	fWindowMessenger.SendMessage(message);
}


// The oldest request for that path; an answer without a path of its own is matched by the
// file's name.
bool
TransferController::_TakePending(const char* taskPath, Pending* out)
{
	// The full path is tried first so that equal names in different folders stay apart. With
	// "A/x.txt" and "B/x.txt" pending, the answer "B/x.txt" takes the second, while a bare "x.txt"
	// takes the first.
	auto found = std::find_if(fPending.begin(), fPending.end(),
		[&](const Pending& pending) { return pending.taskPath == taskPath; });
	if (found == fPending.end()) {
		found = std::find_if(fPending.begin(), fPending.end(), [&](const Pending& pending) {
			return LeafOf(pending.taskPath.String()) == LeafOf(taskPath);
		});
	}
	if (found == fPending.end())
		return false;
	*out = *found;
	// Each answer uses up one request, so when the same path was asked for twice, the next answer
	// gets the later row.
	fPending.erase(found);
	return true;
}


status_t
TransferController::_Start(int32 id, std::unique_ptr<FileTransfer> worker)
{
	status_t status = worker->Start();
	// On failure the worker is destroyed on return and the entry is left without one, so the row
	// counts as ended.
	if (status != B_OK) {
		_UpdateRow(id, TransferRow::kFailed, "no thread could be started");
		fTranscript.TransferDone(!fEntries[id].upload, false, fEntries[id].name.String(),
			"no thread could be started");
		return status;
	}
	// Storing the worker after its start loses no report: reports are handled on this same thread,
	// so none is looked at before this call returns.
	fEntries[id].worker = std::move(worker);
	_UpdateRow(id, TransferRow::kWaiting);
	return B_OK;
}


// Finished transfers past the window's bound are forgotten, oldest first.
void
TransferController::_DropOldEntries()
{
	// Running and pending entries are skipped, so the map can stay above the bound for a while.
	// Were the bound 3, with ids 1 to 4 and 1 still running, 2 would go.
	for (auto entry = fEntries.begin(); entry != fEntries.end()
			&& (int32)fEntries.size() > TransfersWindow::kMaxRows;) {
		bool pending = std::any_of(fPending.begin(), fPending.end(),
			[&](const Pending& request) { return request.id == entry->first; });
		if (entry->second.worker != nullptr || pending) {
			entry++;
			continue;
		}
		entry = fEntries.erase(entry);
	}
}
