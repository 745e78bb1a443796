/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "MessageWindow.h"

#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <Message.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "AccessPrivileges.h"
#include "ChatWindow.h"
#include "MainShortcuts.h"
#include "UserListWindow.h"
#include "ReadableColor.h"
#include "RoomsController.h"
#include "ServerName.h"

namespace {

const rgb_color kIncomingColor = {180, 0, 0, 255};
const rgb_color kOutgoingColor = {0, 0, 180, 255};
// The lines that say what happened to the conversation.
const rgb_color kEventColor = {110, 110, 110, 255};
// The input line's least width, in widths of an "m" of its font: room for a sentence beside
// the two buttons, however large the desktop's font.
const float kInputMinEms = 30;

}


MessageWindow::MessageWindow(BRect frame, BLooper* target, uint16 socket, const char* nick)
	:
	BWindow(frame, "Message", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fChatView(nullptr),
	fChatScroll(nullptr),
	fInput(nullptr),
	fInviteButton(nullptr),
	fInfoButton(nullptr),
	fTarget(target),
	fSocket(socket),
	fNick(nick),
	fUnread("Message"),
	fEnded(false)
{
	MainShortcuts::AddTo(this);
	SetNick(nick);

	fChatView = new BTextView("pmchat", B_WILL_DRAW | B_PULSE_NEEDED);
	fChatView->MakeEditable(false);
	fChatView->MakeSelectable(true);
	fChatView->SetStylable(true);
	fChatView->SetWordWrap(true);

	fChatScroll = new BScrollView("pmscroll", fChatView, B_WILL_DRAW | B_FRAME_EVENTS,
		false, true, B_FANCY_BORDER);

	fInput = new BTextControl("pminput", nullptr, "", new BMessage(kMsgPMSend),
		B_WILL_DRAW | B_NAVIGABLE);
	_NameInput();
	fInput->SetExplicitMinSize(BSize(fInput->StringWidth("m") * kInputMinEms, B_SIZE_UNSET));

	fInviteButton = new BButton("pminvite", "Invite to Private Chat",
		new BMessage(kMsgInvitePressed));

	fInfoButton = new BButton("getinfo", "Get Info", new BMessage(kMsgPMGetInfo));
	fInfoButton->SetToolTip("What the server says about this user");

	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.Add(fChatScroll, 1.0)
		.AddGroup(B_HORIZONTAL, B_USE_SMALL_SPACING, 1.0)
			.SetInsets(B_USE_SMALL_INSETS)
			.Add(fInput)
			.Add(fInviteButton)
			.Add(fInfoButton)
		.End();

	fInput->MakeFocus(true);
}


void
MessageWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgPMReceived:
			_Received(message);
			break;
		case kMsgPMSend:
			_Send();
			break;
		case kMsgConversationEnded:
			_End("*** %s ***\n", message->GetString("why", ""));
			break;
		case kMsgNotSent:
			_End("*** Not sent: %s ***\n", message->GetString("why", ""));
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
		{
			AccessPrivileges privileges = AccessPrivileges::FromMessage(message);
			fInput->SetEnabled(!fEnded && privileges.May(AccessPrivileges::kSendMessages));
			fInviteButton->SetEnabled(!fEnded && privileges.May(AccessPrivileges::kOpenChat));
			fInfoButton->SetEnabled(!fEnded && privileges.May(AccessPrivileges::kGetUserInfo));
			break;
		}
		case kMsgInvitePressed:
			_InviteToRoom();
			break;
		case kMsgPMGetInfo:
			_GetInfo();
			break;
		case B_KEY_DOWN:
			if (!fHistory.HandleKey(message, fInput))
				BWindow::MessageReceived(message);
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
MessageWindow::QuitRequested()
{
	BMessage closed(kMsgPMWinClosed);
	closed.AddUInt16("socket", fSocket);
	fTarget.SendMessage(&closed);
	return true;
}


void
MessageWindow::SetNick(const char* nick)
{
	fNick.SetTo(nick);
	BString title;
	title.SetToFormat("Message \xE2\x80\x94 %s", ServerName::Shown(fNick.String()).String());
	fUnread.SetTitle(this, title.String());
	_NameInput();
}


void
MessageWindow::_NameInput()
{
	if (fInput == nullptr)
		return;
	BString name;
	name.SetToFormat("Message to %s", fNick.String());
	fInput->SetAccessibleName(name.String());
}


void
MessageWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	fUnread.Activated(this, active);
}


void
MessageWindow::AppendIncoming(const char* nick, const char* text)
{
	_AppendStyled(ServerName::Shown(nick).String(), kIncomingColor, text);
}


void
MessageWindow::AppendOutgoing(const char* text)
{
	_AppendStyled("You", kOutgoingColor, text);
}


void
MessageWindow::_Received(BMessage* message)
{
	BString nick(message->GetString("nick", fNick.String()));
	BString text(message->GetString("text", ""));
	AppendIncoming(nick.String(), text.String());
	// A window the user put away comes back, but no message takes the focus from wherever
	// the user is typing.
	if (IsMinimized())
		Minimize(false);
	if (!IsActive())
		fUnread.Add(this, 1);
}


void
MessageWindow::_Send()
{
	BString text(fInput->Text());
	if (text.IsEmpty())
		return;

	// The line is shown at once; the controller says when it did not go.
	fHistory.Add(text.String());
	AppendOutgoing(text.String());
	BMessage send(kMsgPMSend);
	send.AddUInt16("socket", fSocket);
	send.AddPointer("window", this);
	send.AddString("text", text);
	fTarget.SendMessage(&send);
	fInput->SetText("");
}


void
MessageWindow::_AppendStyled(const char* prefix, rgb_color prefixColor, const char* text)
{
	BString safePrefix(prefix);
	BString line;
	line.SetToFormat("%s: %s\n", safePrefix.String(), text != nullptr ? text : "");

	int32 start = fChatView->TextLength();
	fChatView->Insert(start, line.String(), line.Length());

	int32 prefixLength = safePrefix.Length() + 2;
	BFont bold(be_bold_font);
	rgb_color shownPrefix = ReadableColor::On(prefixColor,
		ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	fChatView->SetFontAndColor(start, start + prefixLength, &bold, B_FONT_ALL, &shownPrefix);

	BFont plain(be_plain_font);
	rgb_color textColor = ui_color(B_DOCUMENT_TEXT_COLOR);
	fChatView->SetFontAndColor(start + prefixLength, start + line.Length(), &plain, B_FONT_ALL,
		&textColor);
	ChatWindow::TrimTranscript(fChatView);
	fChatView->ScrollToOffset(fChatView->TextLength());
}


// The format holds one %s, for why.
void
MessageWindow::_End(const char* format, const char* why)
{
	fEnded = true;
	// The id may name someone else by now: nothing more goes out for it.
	fInput->SetEnabled(false);
	fInviteButton->SetEnabled(false);
	fInfoButton->SetEnabled(false);
	BString line;
	line.SetToFormat(format, why);
	int32 start = fChatView->TextLength();
	fChatView->Insert(start, line.String(), line.Length());
	BFont plain(be_plain_font);
	rgb_color shown = ReadableColor::On(kEventColor, ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	fChatView->SetFontAndColor(start, fChatView->TextLength(), &plain, B_FONT_ALL, &shown);
	fChatView->ScrollToOffset(fChatView->TextLength());
}


void
MessageWindow::_InviteToRoom()
{
	BMessage invite(kMsgInviteToRoom);
	invite.AddUInt16("socket", fSocket);
	invite.AddString("nick", fNick);
	fTarget.SendMessage(&invite);
}


void
MessageWindow::_GetInfo()
{
	BMessage info(kMsgUserGetInfo);
	info.AddUInt16("socket", fSocket);
	info.AddString("nick", fNick);
	fTarget.SendMessage(&info);
}
