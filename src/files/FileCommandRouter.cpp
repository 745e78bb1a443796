/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileCommandRouter.h"

#include <cstring>

#include <Message.h>

#include "HotlineProtocol.h"
#include "HotlineSession.h"


bool
FileCommandRouter::Send(HotlineSession* session, const BMessage* command, BMessenger window)
{
	uint32 request = _Request(session, command);
	if (request == 0)
		return false;
	fWaiting[request] = window;
	return true;
}


bool
FileCommandRouter::Route(HotlineSession* session, BMessage* answer)
{
	auto waiting = fWaiting.find((uint32)answer->GetInt32("request", 0));
	if (waiting == fWaiting.end())
		return false;
	BMessenger window = waiting->second;
	fWaiting.erase(waiting);
	if (answer->what == kHLFileChanged) {
		session->RequestFileList(answer->GetString("path", ""));
		const char* destination;
		if (answer->FindString("destination", &destination) == B_OK
			&& strcmp(destination, answer->GetString("path", "")) != 0)
			session->RequestFileList(destination);
	}
	window.SendMessage(answer);
	return true;
}


uint32
FileCommandRouter::_Request(HotlineSession* session, const BMessage* command)
{
	const char* path = command->GetString("path", "");
	const char* name = command->GetString("name", "");
	const char* destination = command->GetString("destination", "");
	switch (command->GetInt32("command", 0)) {
		case kCmdGetFileInfo:
			return session->GetFileInfo(path, name);
		case kCmdSetFileInfo:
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
