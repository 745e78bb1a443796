/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsDesk.h"

#include <Message.h>
#include <Window.h>

#include "HotlineProtocol.h"
#include "HotlineSession.h"
#include "NewsReplies.h"
#include "NewsRequest.h"
#include "NewsWindow.h"
#include "WindowPlacement.h"


namespace {

const BRect kNewsFrame(180, 120, 900, 640);

}	// namespace


NewsDesk::NewsDesk()
	:
	fWindow(nullptr)
{
}


void
NewsDesk::Open(BWindow* mainWindow, const AccessPrivileges& privileges)
{
	fPrivileges = privileges;
	if (!fMessenger.IsValid()) {
		fTokens.clear();
		fWindow = new NewsWindow(WindowPlacement::Below(kNewsFrame, mainWindow),
			BMessenger(mainWindow));
		fMessenger = BMessenger(fWindow);
		SetPrivileges(privileges);
	}
	if (fWindow->Lock()) {
		fWindow->Open();
		fWindow->Unlock();
	}
}


void
NewsDesk::ConnectionEnded()
{
	fTokens.clear();
	fMessenger.SendMessage(kMsgNewsGone);
	fMessenger = BMessenger();
	fWindow = nullptr;
}


void
NewsDesk::Quit()
{
	if (fMessenger.IsValid() && fWindow->Lock())
		fWindow->Quit();
	fMessenger = BMessenger();
	fWindow = nullptr;
}


void
NewsDesk::SetPrivileges(const AccessPrivileges& privileges)
{
	fPrivileges = privileges;
	BMessage message(AccessPrivileges::kMsgPrivilegesChanged);
	privileges.AddTo(&message);
	fMessenger.SendMessage(&message);
}


// A bundle's name gets its ending zero byte unless the server's privileges can be believed:
// the server whose privileges cannot be does not end the name itself, and the other keeps
// the byte as part of it.
void
NewsDesk::Ask(BMessage* ask, HotlineSession* session)
{
	BMessage request(*ask);
	if (request.GetInt32("command", 0) == kCmdNewsNewBundle)
		request.AddBool("terminated", !fPrivileges.IsBelieved());
	uint32 number = session != nullptr ? session->AskNews(request) : 0;
	int32 token = ask->GetInt32("token", 0);
	if (number != 0) {
		fTokens[number] = token;
		return;
	}
	BMessage error(kHLTaskError);
	error.AddString("error", session != nullptr ? "The request could not be sent."
		: "Not connected.");
	error.AddInt32("token", token);
	fMessenger.SendMessage(&error);
}


bool
NewsDesk::Route(BMessage* notification)
{
	if (notification->what == kHLNewsPosted) {
		fMessenger.SendMessage(notification);
		return true;
	}
	auto found = fTokens.find((uint32)notification->GetInt32("request", 0));
	if (found == fTokens.end())
		return false;
	BMessage reply(*notification);
	reply.AddInt32("token", found->second);
	fTokens.erase(found);
	fMessenger.SendMessage(&reply);
	return true;
}
