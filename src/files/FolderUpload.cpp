/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FolderUpload.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <vector>

#include <Directory.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include "FileTransfer.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "TransferController.h"


namespace {

BString
Child(const BString& parent, const char* name)
{
	BString path(parent);
	if (!path.IsEmpty())
		path << '/';
	return path << name;
}


// The names in a local folder, sorted, so that the files go in an order the user can follow.
std::vector<BString>
NamesIn(const char* localPath)
{
	std::vector<BString> names;
	BDirectory folder(localPath);
	BEntry entry;
	while (folder.GetNextEntry(&entry) == B_OK) {
		BPath path;
		if (entry.GetPath(&path) == B_OK)
			names.push_back(path.Leaf());
	}
	std::sort(names.begin(), names.end(),
		[](const BString& a, const BString& b) { return strcmp(a.String(), b.String()) < 0; });
	return names;
}

} // namespace


FolderUpload::FolderUpload(TransferController& transfers)
	:
	fTransfers(transfers)
{
}


int32
FolderUpload::Start(HotlineClient* client, const char* localPath,
	const FolderPath& serverFolder)
{
	BEntry entry(localPath);
	BPath path;
	if (client == nullptr || !entry.IsDirectory() || entry.GetPath(&path) != B_OK)
		return 0;
	Tree tree;
	tree.client = client;
	tree.transfer = fTransfers.StartFolder(true, path.Leaf(), path.Path());
	tree.toMake.push_back({serverFolder, path.Leaf(), path.Path()});
	tree.folders = 1;
	int32 transfer = tree.transfer;
	fTrees[0] = std::move(tree);
	_MakeNext(0);
	return transfer;
}


bool
FolderUpload::Route(BMessage* reply)
{
	uint32 request = (uint32)reply->GetInt32("request", 0);
	auto found = fTrees.find(request);
	if (request == 0 || found == fTrees.end())
		return false;
	if (reply->what == kHLFileChanged)
		_Made(found->second, reply->GetString("name", ""));
	else
		_Refused(found->second, reply);
	_MakeNext(request);
	return true;
}


void
FolderUpload::Forget()
{
	fTrees.clear();
}


// The tree waits under the number of its next request; with none left, its row has all
// its files.
void
FolderUpload::_MakeNext(uint32 key)
{
	auto node = fTrees.extract(key);
	Tree& tree = node.mapped();
	while (!tree.toMake.empty()) {
		tree.making = tree.toMake.front();
		tree.toMake.pop_front();
		uint32 request = tree.client->NewFolder(tree.making.parent, tree.making.name.String());
		if (request != 0) {
			node.key() = request;
			fTrees.insert(std::move(node));
			return;
		}
		BString trouble;
		trouble << "the server was not asked to make " << tree.making.name << " ("
			<< tree.client->WhyNotSent(tree.making.parent) << ")";
		fTransfers.FolderTrouble(tree.transfer, trouble.String());
	}
	_Finish(tree);
}


// The server's bytes for the new folder's name are the ones the request sent, which name it
// in the requests for what goes into it.
void
FolderUpload::_Made(Tree& tree, const char* rawName)
{
	FolderPath serverPath = tree.making.parent.Child(rawName);
	for (const BString& name : NamesIn(tree.making.localPath.String())) {
		BString localPath = Child(tree.making.localPath, name.String());
		BEntry entry(localPath.String());
		if (entry.IsDirectory()) {
			if (entry.IsSymLink())
				continue;
			if (tree.folders >= kMaxFolders) {
				tree.skippedFolders++;
				continue;
			}
			tree.folders++;
			tree.toMake.push_back({serverPath, name, localPath});
			continue;
		}
		BEntry file(localPath.String(), true);
		off_t size = 0;
		if (!file.IsFile() || file.GetSize(&size) != B_OK)
			continue;
		if (FileTransfer::UploadObjectSize((uint64)size, name.String()) == 0) {
			tree.tooLarge++;
			continue;
		}
		if (tree.files >= kMaxFiles) {
			tree.skippedFiles++;
			continue;
		}
		tree.files++;
		fTransfers.AddFolderFile(tree.transfer, serverPath, name.String(),
			name.String(), (uint32)size, localPath.String());
	}
}


// What the refused folder holds is not sent: it would go elsewhere or nowhere.
void
FolderUpload::_Refused(Tree& tree, const BMessage* reply)
{
	BString trouble;
	trouble << "the server did not make " << tree.making.name << " (";
	const char* error;
	if (reply->FindString("error", &error) == B_OK)
		trouble << error << ")";
	else
		trouble << "no answer)";
	fTransfers.FolderTrouble(tree.transfer, trouble.String());
}


void
FolderUpload::_Finish(Tree& tree)
{
	BString trouble;
	if (tree.skippedFolders > 0) {
		trouble.SetToFormat("%" PRId32 " folders past the first %" PRId32 " left out",
			tree.skippedFolders, kMaxFolders);
		fTransfers.FolderTrouble(tree.transfer, trouble.String());
	}
	if (tree.skippedFiles > 0) {
		trouble.SetToFormat("%" PRId32 " files past the first %" PRId32 " left out",
			tree.skippedFiles, kMaxFiles);
		fTransfers.FolderTrouble(tree.transfer, trouble.String());
	}
	if (tree.tooLarge > 0) {
		trouble.SetToFormat("%" PRId32 " files of 4 GiB or more left out", tree.tooLarge);
		fTransfers.FolderTrouble(tree.transfer, trouble.String());
	}
	fTransfers.FolderListed(tree.transfer);
}
