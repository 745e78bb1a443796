/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_COMMAND_ROUTER_H
#define FILE_COMMAND_ROUTER_H

#include <map>

#include <Messenger.h>
#include <SupportDefs.h>

class BMessage;
class HotlineSession;

// Sends the file requests a folder window asks for (kMsgFileCommand) and
// hands each answer back to the window that asked, by the request's number. A change that
// was done has the folders it touched listed again, so that every window showing them
// follows.
class FileCommandRouter {
public:
	// True when a request went out; otherwise the window is told why not.
	bool Send(HotlineSession* session, const BMessage* command, BMessenger window);
	// True when the notification answers one of the requests sent here.
	bool Route(HotlineSession* session, BMessage* answer);
	// The connection is gone, and what waited with it.
	void Forget() { fWaiting.clear(); }

private:
	uint32 _Request(HotlineSession* session, const BMessage* command);

	std::map<uint32, BMessenger> fWaiting;
};

#endif // FILE_COMMAND_ROUTER_H
