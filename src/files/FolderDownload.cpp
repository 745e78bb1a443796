/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FolderDownload.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <sys/stat.h>

#include <Message.h>

#include "FileTransfer.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "ServerName.h"
#include "Transcript.h"
#include "TransferController.h"


namespace {

// "name 2", "name 3"... beside a folder of the name that is there already.
const int32 kMaxNameTries = 1000;


// A new folder in parent for the server's name, its path; empty when none could be made.
BString
MakeFolder(const char* parent, const char* serverName)
{
	BString leaf = FileTransfer::SafeFileName(serverName);
	for (int32 i = 1; i <= kMaxNameTries; i++) {
		BString path;
		path << parent << '/' << leaf;
		if (i > 1)
			path << ' ' << i;
		// mkdir both tests for the name and claims it, so two folders whose safe names come out
		// equal get separate directories: with Docs there already, the next try is "Docs 2".
		if (mkdir(path.String(), 0755) == 0)
			return path;
		// Another number helps only when the name is taken; a missing parent or a full disk would
		// fail the same way on each try.
		if (errno != EEXIST)
			break;
	}
	return BString();
}

} // namespace


FolderDownload::FolderDownload(const Transcript& transcript, TransferController& transfers)
	:
	fTranscript(transcript),
	fTransfers(transfers),
	fNextRoot(1)
{
}


void
FolderDownload::Start(HotlineClient* client, const FolderPath& folder, const char* name,
	const char* rawName, const char* downloadsPath)
{
	BString localPath = MakeFolder(downloadsPath, name);
	if (localPath.IsEmpty()) {
		fTranscript.DownloadFolderFailed(name, downloadsPath);
		return;
	}
	int32 root = fNextRoot++;
	Root& tree = fRoots[root];
	tree.name = name;
	tree.client = client;
	// False marks a download; FolderUpload::Start passes true.
	tree.transfer = fTransfers.StartFolder(false, name, localPath.String());
	// _List returns nothing, so the count of awaited listings tells whether the request went out.
	_List(root, folder.Child(rawName), localPath.String());
	if (tree.listings > 0)
		return;
	// With no reply to wait for, _Listed would never run for this root, so its row is completed
	// and its entry dropped here.
	fTransfers.FolderListed(tree.transfer);
	fRoots.erase(root);
}


bool
FolderDownload::Route(BMessage* reply)
{
	// A reply without a request number looks up 0, which _List never stores.
	auto waiting = fWaiting.find((uint32)reply->GetInt32("request", 0));
	if (waiting == fWaiting.end())
		return false;
	// Copied, because the erase destroys the entry while the listing is still needed below.
	Listing listing = waiting->second;
	fWaiting.erase(waiting);
	if (reply->what == kHLFileListReceived)
		_Entries(listing, reply);
	else
		_Refused(listing.root, reply);
	// Counted off only after _Entries has asked for the sub-folders. A folder with two of them
	// goes from 1 to 3 and then to 2; counting off first would reach 0 and drop the root too
	// early.
	_Listed(listing.root);
	return true;
}


void
FolderDownload::Forget()
{
	fWaiting.clear();
	fRoots.clear();
}


void
FolderDownload::_List(int32 root, const FolderPath& serverPath, const char* localPath)
{
	Root& folder = fRoots[root];
	uint32 request = folder.client->RequestFileList(serverPath);
	if (request == 0) {
		BString trouble("a folder could not be listed (");
		trouble << folder.client->WhyNotSent(serverPath) << ")";
		fTransfers.FolderTrouble(folder.transfer, trouble.String());
		return;
	}
	// The top folder counts too, so at most 999 of the 1000 folders lie below it.
	folder.listings++;
	folder.folders++;
	fWaiting[request] = {root, localPath};
}


// Every entry is named in the request by the server's own bytes, and on disk by a safe
// leaf of its shown name inside the listing's folder.
void
FolderDownload::_Entries(const Listing& listing, const BMessage* reply)
{
	Root& root = fRoots[listing.root];
	FolderPath path = FolderPath::From(*reply, "path");
	const char* name;
	for (int32 i = 0; reply->FindString("name", i, &name) == B_OK; i++) {
		const char* rawName = name;
		reply->FindString("rawname", i, &rawName);
		const char* type = "";
		reply->FindString("type", i, &type);
		if (strcmp(type, "fldr") != 0) {
			int32 size = 0;
			reply->FindInt32("size", i, &size);
			if (root.files >= kMaxFiles) {
				root.skippedFiles++;
				continue;
			}
			root.files++;
			// The size travels as a signed int32 and the cast restores the upper half of the
			// range: 3000000000 arrives as -1294967296 and becomes 3000000000 again.
			fTransfers.AddFolderFile(root.transfer, path, name, rawName, (uint32)size,
				listing.localPath.String());
			continue;
		}
		// Tested before MakeFolder, so a folder left out leaves no empty directory on disk.
		if (root.folders >= kMaxFolders) {
			root.skippedFolders++;
			continue;
		}
		BString localPath = MakeFolder(listing.localPath.String(), name);
		if (localPath.IsEmpty()) {
			fTranscript.DownloadFolderFailed(name, listing.localPath.String());
			fTransfers.FolderTrouble(root.transfer, "a folder could not be made");
			continue;
		}
		_List(listing.root, path.Child(rawName), localPath.String());
	}
}


void
FolderDownload::_Listed(int32 root)
{
	auto folder = fRoots.find(root);
	// Each answered listing is counted off here, and only the last one goes on to the summary.
	if (folder == fRoots.end() || --folder->second.listings > 0)
		return;
	const Root& done = folder->second;
	BString left;
	// With 10250 files listed this reads "250 more files left out, past the first 10000".
	if (done.skippedFiles > 0) {
		left.SetToFormat("%" PRId32 " more %s left out, past the first %" PRId32,
			done.skippedFiles, done.skippedFiles == 1 ? "file" : "files", kMaxFiles);
	}
	if (done.skippedFolders > 0) {
		BString folders;
		folders.SetToFormat("%" PRId32 " more %s left out, past the first %" PRId32,
			done.skippedFolders, done.skippedFolders == 1 ? "folder" : "folders", kMaxFolders);
		left << (left.IsEmpty() ? "" : "; ") << folders;
	}
	fTranscript.FolderListed(done.name.String(), done.files,
		left.IsEmpty() ? nullptr : left.String());
	if (!left.IsEmpty())
		fTransfers.FolderTrouble(done.transfer, left.String());
	fTransfers.FolderListed(done.transfer);
	// Last, because done refers into this entry.
	fRoots.erase(folder);
}


// The folder's files that the listing would have named are missing from the whole.
void
FolderDownload::_Refused(int32 root, const BMessage* reply)
{
	BString trouble("a folder could not be listed");
	const char* error;
	if (reply->FindString("error", &error) == B_OK)
		trouble << " (" << error << ")";
	else if (reply->what == kHLNoAnswer)
		trouble << " (the server did not answer)";
	// The root stays: Route counts this listing off next, and the other folders go on.
	fTransfers.FolderTrouble(fRoots[root].transfer, trouble.String());
}
