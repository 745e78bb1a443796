/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UserListWindow.h"

#include <cinttypes>

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <List.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>
#include <ScrollView.h>
#include <StringView.h>
#include <View.h>

#include "AccessPrivileges.h"
#include "AppFolders.h"
#include "BitmapLoader.h"
#include "HotlineProtocol.h"
#include "MainShortcuts.h"
#include "MessageWindow.h"
#include "RoomsController.h"
#include "TextEncoding.h"
#include "UserItem.h"
#include "UserListView.h"


// Keeps the list of online users in step with messages from the main window and sends the commands
// chosen for a user back to it. Each row is held twice, in the list view for display and in fUsers
// for lookup by socket, and the two must change together. The window owns the rows as well as the
// icon pictures, which the rows ask for through IconForID while drawing. Runs of queued user
// messages are handled so that the title and count are refreshed once at their end.
UserListWindow::UserListWindow(BRect frame, BLooper* target)
	:
	BWindow(frame, "Users Online", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS),
	fUserList(nullptr),
	fUserScroll(nullptr),
	fCountLabel(nullptr),
	fTarget(target),
	fIconCache(),
	fIconCacheCount(0),
	fAssetsDir(AppFolders().AssetsFolder())
{
	MainShortcuts::AddTo(this);
	fUserList = new UserListView("userlist", kMsgUserInvoked);
	// A double click thus sends the same command as the menu's "Send Private Message", and both
	// end in _UserInvoked.
	fUserList->SetInvocationMessage(new BMessage(kMsgUserInvoked));
	fUserScroll = new BScrollView("userscroll", fUserList, 0, false, true, B_FANCY_BORDER);

	fCountLabel = new BStringView("countlabel", "0 users online");
	fCountLabel->SetFont(be_bold_font);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_SMALL_SPACING)
		.SetInsets(0, 0, 0, B_USE_SMALL_INSETS)
		.Add(fUserScroll, 1.0)
		.AddGroup(B_HORIZONTAL, 0, 1.0)
			.SetInsets(B_USE_SMALL_INSETS, 0, B_USE_SMALL_INSETS, 0)
			.Add(fCountLabel)
			.AddGlue(1.0)
		.End();
}


UserListWindow::~UserListWindow()
{
	// BListView does not delete its items, so the rows are freed here, while the view still
	// exists; the base class destroys it afterwards. The cached pictures follow. An entry for a
	// missing picture is null, which delete accepts, and fUncachedIcon frees itself as it is never
	// in the cache.
	_DeleteRows();
	for (int32 i = 0; i < fIconCacheCount; i++)
		delete fIconCache[i].bitmap;
}


void
UserListWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgAddUser:
			_AddUsers(message);
			_UpdateTitleAfterBatch();
			break;
		case kMsgRemoveUser:
			_RemoveUser(message);
			_UpdateTitleAfterBatch();
			break;
		case kMsgRemoveAll:
			_RemoveAll();
			_UpdateTitleAfterBatch();
			break;
		case kMsgUserInvoked:
			// The list's own command is swapped for the one the main window is sent, here and for
			// the invitation below; the other user commands pass on unchanged.
			_UserInvoked(kMsgOpenPM);
			break;
		case UserListView::kMsgInviteToChat:
			_UserInvoked(kMsgInviteToRoom);
			break;
		case kMsgUserGetInfo:
		case kMsgUserDisconnect:
		case kMsgUserBan:
			_UserInvoked(message->what);
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
			fUserList->SetPrivileges(AccessPrivileges::FromMessage(message));
			break;
		case TextEncoding::kMsgChoiceChanged:
			_ReadNamesAgain(message->GetInt32("encoding", TextEncoding::kAutomatic));
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


// The users window lives as long as the main window; closing it only tucks it away.
bool
UserListWindow::QuitRequested()
{
	Minimize(true);
	return false;
}


BBitmap*
UserListWindow::IconForID(uint16 id)
{
	for (int32 i = 0; i < fIconCacheCount; i++) {
		if (fIconCache[i].id == id)
			return fIconCache[i].bitmap;
	}

	BBitmap* bitmap = BitmapLoader::UserIcon(fAssetsDir.String(), id);
	// Checked before storing, as index 256 would lie past the array. From then on a new id gets a
	// picture that lives only until the next uncached one replaces it, so a caller must draw it at
	// once and not keep the pointer.
	if (fIconCacheCount >= kMaxCachedIcons) {
		fUncachedIcon.reset(bitmap);
		return bitmap;
	}

	// A miss is cached too, so a missing file is looked for once.
	fIconCache[fIconCacheCount].id = id;
	fIconCache[fIconCacheCount].bitmap = bitmap;
	fIconCacheCount++;
	return bitmap;
}


// The adds queued behind this one come along: new rows join the list in one go.
void
UserListWindow::_AddUsers(BMessage* first)
{
	BList added;
	_AddUser(first, &added);
	std::unique_ptr<BMessage> next;
	// Stops at the first message of another kind. An add, a removal and another add are therefore
	// handled in that order, and the removal finds its row already in the list.
	while (_TakeQueued(kMsgAddUser, &next))
		_AddUser(next.get(), &added);
	fUserList->AddList(&added);
}


// Each nickname from its bytes, in the encoding now chosen.
void
UserListWindow::_ReadNamesAgain(int32 choice)
{
	TextEncoding encoding((TextEncoding::Choice)choice);
	// Decoding starts from the raw bytes and not from the shown text, so switching between
	// encodings loses nothing. A row without raw bytes keeps its nickname.
	for (const auto& [socket, item] : fUsers) {
		const BString& raw = item->RawNick();
		if (raw.IsEmpty())
			continue;
		item->SetNick(encoding.Decode(raw.String(), raw.Length(), kMaxNickBytes).String());
		int32 index = fUserList->IndexOf(item);
		if (index >= 0)
			fUserList->InvalidateItem(index);
	}
}


void
UserListWindow::_AddUser(BMessage* message, BList* added)
{
	uint16 socket = message->GetUInt16("socket", 0);
	uint16 icon = message->GetUInt16("icon", 0);
	uint16 color = message->GetUInt16("color", 0);
	const char* nick = message->GetString("nick", "???");

	UserItem* item = _FindUser(socket);
	if (item == nullptr) {
		item = new UserItem(socket, icon, color, nick, this);
		item->SetRawNick(message->GetString("rawnick", nick));
		added->AddItem(item);
		// Registered before the row is in the list view, so a second message for the same socket
		// in one batch updates this row and does not create another.
		fUsers[socket] = item;
		return;
	}
	item->SetNick(nick);
	item->SetRawNick(message->GetString("rawnick", nick));
	item->SetIcon(icon);
	item->SetColor(color);
	// A row still waiting in `added` is drawn when it joins the list.
	int32 index = fUserList->IndexOf(item);
	if (index >= 0)
		fUserList->InvalidateItem(index);
}


bool
UserListWindow::_TakeQueued(uint32 what, std::unique_ptr<BMessage>* next)
{
	// Looks at the head of the queue without removing it, so a message of another kind stays in
	// its place. The cast selects the overload that takes an index and not a message code.
	// NextMessage then removes the message and hands over its ownership, which next takes.
	BMessage* queued = MessageQueue()->FindMessage((int32)0);
	if (queued == nullptr || queued->what != what)
		return false;
	next->reset(MessageQueue()->NextMessage());
	return true;
}


// The title and count change once for a run of user messages queued together.
void
UserListWindow::_UpdateTitleAfterBatch()
{
	// With three removals queued in a row, the first two see another one waiting and return; the
	// third finds none and updates. No update is lost, as the waiting message ends up here too.
	BMessage* queued = MessageQueue()->FindMessage((int32)0);
	if (queued != nullptr && (queued->what == kMsgAddUser || queued->what == kMsgRemoveUser
			|| queued->what == kMsgRemoveAll))
		return;
	_UpdateTitle();
}


void
UserListWindow::_RemoveUser(BMessage* message)
{
	UserItem* item = _FindUser(message->GetUInt16("socket", 0));
	if (item != nullptr) {
		// The socket is read from the item, so the map entry goes first and the delete last.
		// RemoveItem only takes the row out of the list. A socket that is not known changes
		// nothing.
		fUsers.erase(item->Socket());
		fUserList->RemoveItem(item);
		delete item;
	}
}


void
UserListWindow::_RemoveAll()
{
	_DeleteRows();
}


void
UserListWindow::_DeleteRows()
{
	// The map is emptied first so that it holds no pointers to deleted rows. Going from the last
	// row down keeps the remaining indexes valid.
	fUsers.clear();
	for (int32 i = fUserList->CountItems() - 1; i >= 0; i--)
		delete fUserList->RemoveItem(i);
}


void
UserListWindow::_UserInvoked(uint32 what)
{
	// Nothing may be selected by the time the command arrives, and then it is dropped.
	int32 selection = fUserList->CurrentSelection();
	if (selection < 0)
		return;

	UserItem* item = dynamic_cast<UserItem*>(fUserList->ItemAt(selection));
	if (item == nullptr)
		return;

	BMessage invoked(what);
	invoked.AddUInt16("socket", item->Socket());
	// This is the nickname as stored, not the ServerName::Shown form that the row draws.
	invoked.AddString("nick", item->Text());
	fTarget.SendMessage(&invoked);
}


UserItem*
UserListWindow::_FindUser(uint16 socket) const
{
	auto found = fUsers.find(socket);
	return found != fUsers.end() ? found->second : nullptr;
}


void
UserListWindow::_UpdateTitle()
{
	// Counts the rows in the list view, so new rows must have joined it before this runs.
	int32 count = fUserList->CountItems();
	BString title;
	title.SetToFormat("Users Online (%" PRId32 ")", count);
	SetTitle(title.String());

	BString label;
	label.SetToFormat("%" PRId32 " user%s online", count, count == 1 ? "" : "s");
	fCountLabel->SetText(label.String());
}
