/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AdminController.h"

#include <Alert.h>
#include <Invoker.h>
#include <Message.h>
#include <String.h>
#include <Window.h>

#include "AccountsWindow.h"
#include "BroadcastWindow.h"
#include "HotlineAccount.h"
#include "HotlineProtocol.h"
#include "HotlineSession.h"
#include "UserInfoWindow.h"
#include "UserListWindow.h"
#include "WindowPlacement.h"

namespace {

const int32 kConfirmButton = 1;

}	// namespace


AdminController::AdminController(BWindow* mainWindow)
	:
	fMainWindow(mainWindow),
	fAccounts(nullptr)
{
}


bool
AdminController::Handle(BMessage* message, HotlineSession* session)
{
	switch (message->what) {
		case kMsgUserGetInfo:
			if (session != nullptr)
				session->GetUserInfo(message->GetUInt16("socket", 0));
			return true;
		case kHLUserInfo:
			_ShowUserInfo(message);
			return true;
		case kMsgUserDisconnect:
		case kMsgUserBan:
			_AskDisconnect(message, message->what == kMsgUserBan);
			return true;
		case kMsgDisconnectAnswer:
			_Disconnect(message, session);
			return true;
		case kMsgShowBroadcast:
			(new BroadcastWindow(WindowPlacement::Below(BRect(200, 200, 560, 280),
				fMainWindow), fMainWindow))->Show();
			return true;
		case kMsgSendBroadcast:
			if (session != nullptr)
				session->Broadcast(message->GetString("text", ""));
			return true;
		case kMsgShowAccounts:
			_ShowAccounts();
			return true;
		case kMsgListAccounts:
		case kMsgReadAccount:
		case kMsgCreateAccount:
		case kMsgModifyAccount:
		case kMsgDeleteAccount:
			_AccountRequest(message, session);
			return true;
		case kMsgAccountsClosed:
			fAccountsWindow = BMessenger();
			fAccountRequests.clear();
			return true;
		case kHLAccountList:
		case kHLAccount:
		case kHLRequestDone:
		case kHLTaskError:
			return _AccountReply(message);
		default:
			return false;
	}
}


void
AdminController::SetPrivileges(const AccessPrivileges& privileges)
{
	fPrivileges = privileges;
	BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
	fPrivileges.AddTo(&changed);
	fAccountsWindow.SendMessage(&changed);
}


void
AdminController::ConnectionEnded()
{
	fAccountsWindow.SendMessage(B_QUIT_REQUESTED);
	fAccountsWindow = BMessenger();
	fAccountRequests.clear();
}


// The question names the user, as a kick cannot be taken back.
void
AdminController::_AskDisconnect(BMessage* message, bool ban)
{
	const char* nick = message->GetString("nick", "???");
	BString question;
	question.SetToFormat(ban ? "Ban %s from the server?" : "Disconnect %s from the server?",
		nick);
	BAlert* alert = new BAlert(ban ? "Ban" : "Disconnect", question.String(), "Cancel",
		ban ? "Ban" : "Disconnect", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	BMessage* answer = new BMessage(kMsgDisconnectAnswer);
	answer->AddUInt16("socket", message->GetUInt16("socket", 0));
	answer->AddString("nick", nick);
	answer->AddBool("ban", ban);
	alert->Go(new BInvoker(answer, BMessenger(fMainWindow)));
}


void
AdminController::_Disconnect(BMessage* answer, HotlineSession* session)
{
	uint16 socket = answer->GetUInt16("socket", 0);
	if (answer->GetInt32("which", 0) != kConfirmButton || session == nullptr || socket == 0)
		return;
	session->DisconnectUser(socket, answer->GetBool("ban", false));
}


void
AdminController::_ShowUserInfo(BMessage* message)
{
	BRect frame = WindowPlacement::Below(BRect(220, 160, 620, 480), fMainWindow);
	(new UserInfoWindow(frame, message->GetString("nick", "???"),
		message->GetString("text", "")))->Show();
}


void
AdminController::_ShowAccounts()
{
	// The pointer is used only while the messenger's lock holds the window.
	if (fAccountsWindow.LockTarget()) {
		fAccounts->Activate();
		fAccounts->Unlock();
		return;
	}
	AccountsWindow* window = new AccountsWindow(
		WindowPlacement::Below(BRect(180, 120, 820, 600), fMainWindow), fMainWindow);
	fAccounts = window;
	fAccountsWindow = BMessenger(window);
	SetPrivileges(fPrivileges);
	window->Show();
}


void
AdminController::_AccountRequest(BMessage* message, HotlineSession* session)
{
	if (session == nullptr)
		return;
	HotlineAccount account = HotlineAccount::FromMessage(message);
	const char* login = message->GetString("login", "");
	const char* password = nullptr;
	message->FindString("newpassword", &password);
	uint32 number = 0;
	switch (message->what) {
		case kMsgListAccounts:
			number = session->ListAccounts();
			break;
		case kMsgReadAccount:
			number = session->ReadAccount(login);
			break;
		case kMsgCreateAccount:
			number = session->CreateAccount(account, password);
			break;
		case kMsgModifyAccount:
			number = session->ModifyAccount(account, password);
			break;
		case kMsgDeleteAccount:
			number = session->DeleteAccount(login);
			break;
	}
	if (number != 0)
		fAccountRequests[(int32)number] = message->what;
}


// Replies to the accounts window's requests go to it alone; any other is not ours.
bool
AdminController::_AccountReply(BMessage* message)
{
	auto request = fAccountRequests.find(message->GetInt32("request", 0));
	if (request == fAccountRequests.end())
		return message->what != kHLTaskError;
	BMessage reply(*message);
	reply.AddUInt32("kind", request->second);
	fAccountRequests.erase(request);
	fAccountsWindow.SendMessage(&reply);
	return true;
}
