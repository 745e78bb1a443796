/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileCommandRouter.h"

#include <Message.h>

#include "FolderPath.h"
#include "HotlineProtocol.h"
#include "HotlineSession.h"
#include "WindowMessages.h"


// Turns a window's command message into a call on the session and remembers the window under the
// request number that comes back. When an answer arrives, Route finds the window by that number,
// forgets it and passes the answer on. Number 0 means nothing was sent and is never stored.
bool
FileCommandRouter::Send(HotlineSession* session, const BMessage* command, BMessenger window)
{
	uint32 request = _Request(session, command);
	if (request != 0) {
		fWaiting[request] = window;
		return true;
	}
	BMessage notSent(kMsgFileNotSent);
	notSent.AddString("error", session->NotSentSentence(FolderPath::From(*command, "path"),
		FolderPath::From(*command, "destination")));
	window.SendMessage(&notSent);
	return false;
}


bool
FileCommandRouter::Route(HotlineSession* session, BMessage* answer)
{
	// An answer without a number looks up 0, finds nothing and is left to the caller.
	auto waiting = fWaiting.find((uint32)answer->GetInt32("request", 0));
	if (waiting == fWaiting.end())
		return false;
	BMessenger window = waiting->second;
	// The messenger is copied out first, as erasing ends the iterator.
	fWaiting.erase(waiting);
	if (answer->what == kHLFileChanged) {
		FolderPath path = FolderPath::From(*answer, "path");
		FolderPath destination = FolderPath::From(*answer, "destination");
		int32 command = answer->GetInt32("command", 0);
		session->RequestFileList(path);
		// An alias made beside its original has equal paths, and its folder is listed once.
		if ((command == kCmdMoveFile || command == kCmdMakeAlias) && destination != path)
			session->RequestFileList(destination);
	}
	window.SendMessage(answer);
	return true;
}


uint32
FileCommandRouter::_Request(HotlineSession* session, const BMessage* command)
{
	FolderPath path = FolderPath::From(*command, "path");
	const char* name = command->GetString("name", "");
	FolderPath destination = FolderPath::From(*command, "destination");
	switch (command->GetInt32("command", 0)) {
		case kCmdGetFileInfo:
			return session->GetFileInfo(path, name);
		case kCmdSetFileInfo:
			// Null stands for a field left alone, an empty string for one cleared.
			return session->SetFileInfo(path, name, command->GetString("newname", nullptr),
				command->GetString("comment", nullptr));
		case kCmdDeleteFile:
			return session->DeleteFile(path, name);
		case kCmdMakeDir:
			return session->NewFolder(path, name);
		case kCmdMoveFile:
			return session->MoveFile(path, name, destination);
		case kCmdMakeAlias:
			return session->MakeAlias(path, name, destination,
				command->GetString("newname", nullptr));
		default:
			return 0;
	}
}
