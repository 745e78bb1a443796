/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomWindow.h"

#include <cstring>

#include <Button.h>
#include <Font.h>
#include <LayoutBuilder.h>
#include <ListView.h>
#include <Looper.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ChatWindow.h"
#include "MainShortcuts.h"
#include "RoomEvents.h"
#include "RoomMemberItem.h"
#include "ServerName.h"
#include "Transcript.h"

namespace {

// Shows one private chat room and turns what the user types and presses into messages for the
// target, each carrying the room's key. Messages from the target drive the display: one for
// entering the room fills the member list and unlocks the controls, later ones add lines, members
// and subjects, and one for its end locks the controls again. Sent text and subjects are not shown
// on sending; they appear when a message brings them back. All transcript text passes through one
// method, which also counts unread lines.
const char* const kTitle = "Private Chat";
// The title names this many members at most while there is no subject.
const int32 kTitleNames = 4;
const float kMembersWidth = 140;

}	// namespace


RoomWindow::RoomWindow(BRect frame, BLooper* target, int32 key, const char* name,
	const char* assetsPath)
	:
	BWindow(frame, kTitle, B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS, B_CURRENT_WORKSPACE),
	fTranscript(nullptr),
	fTranscriptScroll(nullptr),
	fInput(nullptr),
	fSubject(nullptr),
	fMembers(nullptr),
	fInviteButton(nullptr),
	fTarget(target),
	fKey(key),
	fName(name),
	fAssetsPath(assetsPath),
	fEntered(false),
	fUnread(kTitle)
{
	MainShortcuts::AddTo(this);
	fTranscript = new BTextView("roomchat", B_WILL_DRAW | B_PULSE_NEEDED);
	fTranscript->MakeEditable(false);
	fTranscript->MakeSelectable(true);
	fTranscript->SetStylable(true);
	fTranscript->SetWordWrap(true);
	fTranscriptScroll = new BScrollView("roomscroll", fTranscript, B_WILL_DRAW | B_FRAME_EVENTS,
		false, true, B_FANCY_BORDER);

	fSubject = new BTextControl("roomsubject", "Subject:", "",
		new BMessage(kMsgSubjectEntered));
	fInput = new BTextControl("roominput", nullptr, "", new BMessage(kMsgInput));
	fInput->SetAccessibleName("Private chat message");
	fMembers = new BListView("roommembers", B_SINGLE_SELECTION_LIST);
	BScrollView* membersScroll = new BScrollView("roommembersscroll", fMembers, 0, false, true,
		B_FANCY_BORDER);
	// Equal minimum and maximum widths pin the list, so the transcript takes any extra width.
	membersScroll->SetExplicitMinSize(BSize(kMembersWidth, B_SIZE_UNSET));
	membersScroll->SetExplicitMaxSize(BSize(kMembersWidth, B_SIZE_UNLIMITED));
	fInviteButton = new BButton("roominvite", "Invite…", new BMessage(kMsgInvitePressed));
	// Locked until kMsgRoomEntered arrives, since the room may still be waiting for its
	// confirmation.
	fInput->SetEnabled(false);
	fSubject->SetEnabled(false);
	fInviteButton->SetEnabled(false);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_SMALL_SPACING)
		.SetInsets(B_USE_SMALL_INSETS)
		.Add(fSubject)
		.AddGroup(B_HORIZONTAL, B_USE_SMALL_SPACING, 1.0)
			.Add(fTranscriptScroll, 1.0)
			.AddGroup(B_VERTICAL, B_USE_SMALL_SPACING, 0)
				.Add(membersScroll, 1.0)
				.Add(fInviteButton)
			.End()
		.End()
		.Add(fInput);
	// With no members or subject yet, this puts fName in the title.
	_UpdateTitle();
}


RoomWindow::~RoomWindow()
{
	// BListView does not delete its items, so they are freed here, while the list still exists:
	// the views go later, in BWindow's destructor.
	while (fMembers->CountItems() > 0)
		delete fMembers->RemoveItem(fMembers->CountItems() - 1);
}


void
RoomWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgRoomEntered:
			_Entered(message);
			break;
		case kMsgRoomMemberJoined:
			_AddMember(message, 0, true);
			_UpdateTitle();
			break;
		case kMsgRoomMemberLeft:
			_RemoveMember(message);
			_UpdateTitle();
			break;
		case kMsgRoomSubject:
			_SetSubject(message->GetString("subject", ""));
			break;
		case kMsgRoomLine:
		{
			const char* text = message->GetString("text", "");
			// Moves the line break from the front to the end, as _Append expects: "\nann: hi"
			// becomes "ann: hi\n". Only one leading break is dropped.
			if (text[0] == '\n')
				text++;
			BString line(text);
			line << "\n";
			_Append(line.String(), Transcript::kBlack, true);
			break;
		}
		case kMsgRoomNotice:
		{
			BString line;
			line.SetToFormat("*** %s ***\n", message->GetString("text", ""));
			_Append(line.String(), Transcript::kDarkGreen, false);
			break;
		}
		case kMsgRoomInviteChoices:
			_ShowInviteMenu(message);
			break;
		case kMsgRoomEnded:
			_Ended();
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
			// May come before or after the room is entered; _EnableControls works from both
			// states, so the order does not matter.
			fPrivileges = AccessPrivileges::FromMessage(message);
			_EnableControls();
			break;
		case kMsgInput:
			_SendInput();
			break;
		case kMsgSubjectEntered:
			_SendSubject();
			break;
		case kMsgInvitePressed:
		{
			BMessage ask(kMsgRoomInviteMenu);
			_ToTarget(&ask);
			break;
		}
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
RoomWindow::QuitRequested()
{
	// Tells the target before the window goes, so that it can leave the room or, while a request
	// is pending, mark it to be left later.
	BMessage closed(kMsgRoomClosed);
	_ToTarget(&closed);
	return true;
}


void
RoomWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	fUnread.Activated(this, active);
}


// The server's list of the members, ourselves among them: from now on the room is ours.
void
RoomWindow::_Entered(BMessage* message)
{
	// Set before _EnableControls, which reads it.
	fEntered = true;
	int32 count = 0;
	message->GetInfo("socket", nullptr, &count);
	for (int32 i = 0; i < count && i < RoomEvents::kMaxMembers; i++)
		_AddMember(message, i, false);
	_EnableControls();
	fInput->MakeFocus(true);
	_SetSubject(message->GetString("subject", ""));
	// Still needed after _SetSubject, which returns early for an unchanged subject, such as an
	// empty one in a new room, and would leave the new members out of the title.
	_UpdateTitle();
}


void
RoomWindow::_Ended()
{
	// A room never entered, or already ended, gets no "Connection lost" line.
	if (!fEntered)
		return;
	fEntered = false;
	_EnableControls();
	_Append("*** Connection lost ***\n", Transcript::kRed, false);
}


// Lines need the right to chat, invitations the right to open private chats.
void
RoomWindow::_EnableControls()
{
	fInput->SetEnabled(fEntered && fPrivileges.May(AccessPrivileges::kSendChat));
	fSubject->SetEnabled(fEntered);
	fInviteButton->SetEnabled(fEntered && fPrivileges.May(AccessPrivileges::kOpenChat));
}


void
RoomWindow::_AddMember(BMessage* message, int32 index, bool announce)
{
	uint16 socket = 0;
	uint16 icon = 0;
	const char* nick = "";
	message->FindUInt16("socket", index, &socket);
	message->FindUInt16("icon", index, &icon);
	message->FindString("nick", index, &nick);
	// Socket 0 stands for a missing field. A socket already listed adds neither a second row nor a
	// "joined" line, and the list stops growing at kMaxMembers.
	if (socket == 0 || _FindMember(socket) != nullptr
		|| fMembers->CountItems() >= RoomEvents::kMaxMembers)
		return;
	fMembers->AddItem(new RoomMemberItem(socket, icon, nick, fAssetsPath.String()));
	// Members from the initial list were there before us, so they are not announced.
	if (!announce)
		return;
	BString line;
	line.SetToFormat("*** %s joined ***\n", ServerName::Shown(nick).String());
	_Append(line.String(), Transcript::kDarkGreen, true);
}


void
RoomWindow::_RemoveMember(BMessage* message)
{
	int32 index = -1;
	RoomMemberItem* member = _FindMember(message->GetUInt16("socket", 0), &index);
	if (member == nullptr)
		return;
	// Built before the item is deleted, because Text() belongs to it. RemoveItem only detaches the
	// row; freeing it is up to us.
	BString line;
	line.SetToFormat("*** %s left ***\n", ServerName::Shown(member->Text()).String());
	fMembers->RemoveItem(index);
	delete member;
	_Append(line.String(), Transcript::kDarkGreen, true);
}


void
RoomWindow::_SetSubject(const char* subject)
{
	// A repeated subject adds no second line to the transcript.
	if (fSubjectText == subject)
		return;
	fSubjectText = subject;
	fSubject->SetText(subject);
	_UpdateTitle();
	// Clearing the subject brings the names back into the title but writes no line.
	if (subject[0] == '\0')
		return;
	BString line;
	line.SetToFormat("*** Subject: %s ***\n", subject);
	_Append(line.String(), Transcript::kDarkGreen, false);
}


void
RoomWindow::_SendInput()
{
	BString text(fInput->Text());
	// Returns before the field is cleared, so a line typed when the room has ended is not lost.
	if (text.IsEmpty() || !fEntered)
		return;
	fHistory.Add(text.String());
	BMessage say(kMsgRoomSay);
	say.AddString("text", text);
	_ToTarget(&say);
	fInput->SetText("");
}


// The new subject shows once the server tells the room of it.
void
RoomWindow::_SendSubject()
{
	// Compares with the last confirmed subject, so entering it unchanged sends nothing.
	if (!fEntered || fSubjectText == fSubject->Text())
		return;
	BMessage subject(kMsgRoomSetSubject);
	subject.AddString("subject", fSubject->Text());
	_ToTarget(&subject);
}


void
RoomWindow::_ToTarget(BMessage* message)
{
	// AddInt32 appends a value, so pass each message through here just once.
	message->AddInt32("key", fKey);
	fTarget.SendMessage(message);
}


void
RoomWindow::_ShowInviteMenu(BMessage* message)
{
	BPopUpMenu* menu = new BPopUpMenu("invitemenu", false, false);
	uint16 socket = 0;
	const char* nick = nullptr;
	// "socket" and "nick" are parallel lists; the loop ends at the first index where either is
	// missing.
	for (int32 i = 0; message->FindUInt16("socket", i, &socket) == B_OK
			&& message->FindString("nick", i, &nick) == B_OK; i++) {
		if (_FindMember(socket) != nullptr)
			continue;
		BMessage* invite = new BMessage(kMsgRoomInviteUser);
		// The menu item sends this message straight to fTarget, bypassing _ToTarget, so the key
		// has to be added here.
		invite->AddInt32("key", fKey);
		invite->AddUInt16("socket", socket);
		menu->AddItem(new BMenuItem(nick, invite));
	}
	// Also reached when everyone offered is already in the room.
	if (menu->CountItems() == 0) {
		BMenuItem* none = new BMenuItem("Nobody else is online", nullptr);
		none->SetEnabled(false);
		menu->AddItem(none);
	}
	// Affects only the items present now, so it follows the last AddItem.
	menu->SetTargetForItems(fTarget);
	BRect frame = fInviteButton->Bounds();
	menu->Go(fInviteButton->ConvertToScreen(BPoint(frame.left, frame.bottom)), true, false,
		true);
}


void
RoomWindow::_Append(const char* text, rgb_color color, bool incoming)
{
	// Remembers where the new text begins, so only that gets the colour: 20 bytes added to 100 are
	// styled from 100 to 120. Styling comes before trimming, which could shift these offsets, and
	// the scroll reads the length afresh afterwards.
	int32 start = fTranscript->TextLength();
	fTranscript->Insert(start, text, (int32)strlen(text));
	BFont font(be_plain_font);
	rgb_color shown = ChatWindow::ShownColor(color);
	fTranscript->SetFontAndColor(start, fTranscript->TextLength(), &font, B_FONT_ALL, &shown);
	ChatWindow::TrimTranscript(fTranscript);
	fTranscript->ScrollToOffset(fTranscript->TextLength());
	// Callers pass false for notices, subjects and the lost connection, which therefore never
	// count as unread.
	if (incoming && !IsActive())
		fUnread.Add(this, 1);
}


RoomMemberItem*
RoomWindow::_FindMember(uint16 socket, int32* index) const
{
	for (int32 i = 0; i < fMembers->CountItems(); i++) {
		// The cast holds because _AddMember alone fills the list, and only with RoomMemberItem.
		RoomMemberItem* member = static_cast<RoomMemberItem*>(fMembers->ItemAt(i));
		if (member->Socket() != socket)
			continue;
		// Left untouched when no member matches.
		if (index != nullptr)
			*index = i;
		return member;
	}
	return nullptr;
}


// "Private Chat — SUBJECT", or the members' names while there is no subject.
void
RoomWindow::_UpdateTitle()
{
	BString title(kTitle);
	// A subject wins over names; with neither, the title is just "Private Chat".
	BString names = fSubjectText.IsEmpty() ? _MemberNames() : fSubjectText;
	if (!names.IsEmpty())
		title << " \xE2\x80\x94 " << names;
	// Goes through fUnread, which also handles the unread lines, instead of setting the window's
	// title directly.
	fUnread.SetTitle(this, title.String());
}


// The name given while the server has listed nobody else.
BString
RoomWindow::_MemberNames() const
{
	// The list includes ourselves, so one entry means nobody else is here; fName also returns once
	// the others have left.
	if (fMembers->CountItems() <= 1)
		return fName;
	BString names;
	for (int32 i = 0; i < fMembers->CountItems(); i++) {
		// Reached only with a fifth member: A to E give "A, B, C, D, …", while four names get no
		// ellipsis.
		if (i == kTitleNames) {
			names << ", \xE2\x80\xA6";
			break;
		}
		if (i > 0)
			names << ", ";
		names << static_cast<RoomMemberItem*>(fMembers->ItemAt(i))->Text();
	}
	return names;
}
