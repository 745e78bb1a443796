/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FOLDER_UPLOAD_H
#define FOLDER_UPLOAD_H

#include <deque>
#include <map>

#include <String.h>
#include <SupportDefs.h>

#include "FolderPath.h"

class BMessage;
class HotlineClient;
class TransferController;

// Uploads a local folder and everything below it into a folder of the server: the folder and
// each one below it are made on the server (new folder), one at a time and parents first, and
// once a folder is made its files are handed to the transfer controller's row for the upload,
// one ordinary upload apiece. Links to folders are not followed, so that a loop of links
// ends; past kMaxFolders folders and kMaxFiles files the rest is left out, and the row and
// its last line say so, as they say which folders the server refused.
class FolderUpload {
public:
	static const int32 kMaxFolders = 1000;
	static const int32 kMaxFiles = 10000;

	explicit FolderUpload(TransferController& transfers);

	// serverFolder: the folder it goes into. The row's id, 0 when the local folder cannot be
	// read or nothing could be asked.
	int32 Start(HotlineClient* client, const char* localPath, const FolderPath& serverFolder);
	// True when the reply (made, refused, no answer) is to a folder asked for here.
	bool Route(BMessage* reply);
	// The connection is gone: nothing more is asked for.
	void Forget();

private:
	struct Folder {
		// Where it goes on the server, as the server names it.
		FolderPath parent;
		// The local name, which the server is asked to give it.
		BString name;
		BString localPath;
	};

	struct Tree {
		int32 transfer = 0;
		HotlineClient* client = nullptr;
		// Folders found and not yet made, parents before their children.
		std::deque<Folder> toMake;
		Folder making;
		int32 folders = 0;
		int32 files = 0;
		int32 skippedFolders = 0;
		int32 skippedFiles = 0;
		int32 tooLarge = 0;
	};

	void _MakeNext(uint32 key);
	void _Made(Tree& tree, const char* rawName);
	void _Refused(Tree& tree, const BMessage* reply);
	void _Finish(Tree& tree);

	TransferController& fTransfers;
	// By the number of the new-folder request each waits for.
	std::map<uint32, Tree> fTrees;
};

#endif // FOLDER_UPLOAD_H
