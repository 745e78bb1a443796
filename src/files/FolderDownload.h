/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FOLDER_DOWNLOAD_H
#define FOLDER_DOWNLOAD_H

#include <map>

#include <String.h>
#include <SupportDefs.h>

#include "FolderPath.h"

class BMessage;
class HotlineClient;
class Transcript;
class TransferController;

// Downloads a folder of the server and everything below it: the folder is listed, each folder
// in it made in the downloads folder under a safe name of its own and listed in turn, and
// each file handed to the transfer controller's row for the folder, one ordinary download
// apiece. No server name reaches above the folder it is listed in. Files past kMaxFiles and
// folders past kMaxFolders are left out, and the folder's row and last line say so.
class FolderDownload {
public:
	// A server that lists without end is not followed further than this.
	static const int32 kMaxFolders = 1000;
	static const int32 kMaxFiles = 10000;

	FolderDownload(const Transcript& transcript, TransferController& transfers);

	void Start(HotlineClient* client, const FolderPath& folder, const char* name,
		const char* rawName, const char* downloadsPath);
	// True when the reply (a listing, a refusal, no answer) is to a listing asked here.
	bool Route(BMessage* reply);
	// The connection is gone: nothing more is asked for.
	void Forget();

private:
	struct Listing {
		int32 root = 0;
		BString localPath;
	};

	struct Root {
		BString name;
		// The controller's row for the folder.
		int32 transfer = 0;
		int32 files = 0;
		int32 skippedFiles = 0;
		int32 skippedFolders = 0;
		// Listings asked for and still awaited.
		int32 listings = 0;
		int32 folders = 0;
		HotlineClient* client = nullptr;
	};

	void _List(int32 root, const FolderPath& serverPath, const char* localPath);
	void _Entries(const Listing& listing, const BMessage* reply);
	void _Listed(int32 root);
	void _Refused(int32 root, const BMessage* reply);

	const Transcript& fTranscript;
	TransferController& fTransfers;
	std::map<uint32, Listing> fWaiting;
	std::map<int32, Root> fRoots;
	int32 fNextRoot;
};

#endif // FOLDER_DOWNLOAD_H
