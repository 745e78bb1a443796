/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TrackerWindow.h"

#include <cinttypes>
#include <cstring>

#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <StringView.h>
#include <View.h>

#include "ConnectWindow.h"
#include "MainShortcuts.h"

namespace {

const float kTextInset = 6;
// How long a closing window waits for its fetch to notice; a fetch still resolving a host
// name after that finishes on its own, holding only its own data.
const bigtime_t kStopWait = 1000000;
const bigtime_t kStopPoll = 5000;

const char* const kLoading = "Loading…";


// Copies at most size - 1 bytes, never splitting a UTF-8 character.
void
CopyText(char* destination, size_t size, const char* source)
{
	size_t length = strlen(source);
	if (length >= size) {
		length = size - 1;
		while (length > 0 && (source[length] & 0xC0) == 0x80)
			length--;
	}
	memcpy(destination, source, length);
	destination[length] = '\0';
}


float
LineHeight(const font_height& height)
{
	return height.ascent + height.descent + height.leading;
}

}	// namespace


ServerItem::ServerItem(const char* name, const char* desc, const char* address, uint16 port,
	uint16 users)
	:
	BStringItem(name),
	fPort(port),
	fUsers(users)
{
	CopyText(fAddress, sizeof(fAddress), address != nullptr ? address : "");
	CopyText(fDesc, sizeof(fDesc), desc != nullptr ? desc : "");
}


void
ServerItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background = IsSelected() ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)
		: owner->ViewColor();
	if (IsSelected() || complete) {
		owner->SetHighColor(background);
		owner->FillRect(frame);
	}
	owner->SetLowColor(background);

	BFont bold(be_bold_font);
	owner->SetFont(&bold);
	font_height height;
	bold.GetHeight(&height);
	float line = LineHeight(height);
	float nameBaseline = frame.top + height.ascent + 2;
	float descBaseline = nameBaseline + line + 1;
	float addressBaseline = descBaseline + line;

	rgb_color textColor = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);
	owner->SetHighColor(textColor);
	owner->DrawString(Text(), BPoint(frame.left + kTextInset, nameBaseline));

	rgb_color grey = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT);
	BFont plain(be_plain_font);
	owner->SetFont(&plain);
	BString users;
	users.SetToFormat("%u user%s", (unsigned)fUsers, fUsers == 1 ? "" : "s");
	owner->SetHighColor(grey);
	owner->DrawString(users.String(), BPoint(frame.right - kTextInset
		- owner->StringWidth(users.String()), nameBaseline));

	BString desc(fDesc);
	owner->TruncateString(&desc, B_TRUNCATE_END, frame.Width() - 2 * kTextInset);
	owner->SetHighColor(tint_color(textColor, B_LIGHTEN_1_TINT));
	owner->DrawString(desc.String(), BPoint(frame.left + kTextInset, descBaseline));

	BString address;
	address.SetToFormat("%s:%u", fAddress, (unsigned)fPort);
	owner->SetHighColor(grey);
	owner->DrawString(address.String(), BPoint(frame.left + kTextInset, addressBaseline));
}


void
ServerItem::Update(BView* owner, const BFont* font)
{
	BStringItem::Update(owner, font);
	font_height height;
	font->GetHeight(&height);
	SetHeight(3 * LineHeight(height) + 8);
}


TrackerWindow::TrackerWindow(BRect frame, BLooper* target, const char* trackerAddress)
	:
	BWindow(frame, "Tracker", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE),
	fServerList(nullptr),
	fServerScroll(nullptr),
	fStatusLabel(nullptr),
	fTarget(target),
	fTrackerAddress(trackerAddress != nullptr ? trackerAddress : "")
{
	MainShortcuts::AddTo(this);
	fServerList = new BListView("serverlist", B_SINGLE_SELECTION_LIST);
	fServerList->SetInvocationMessage(new BMessage(kMsgTrackerConnect));
	fServerScroll = new BScrollView("serverscroll", fServerList, 0, false, true,
		B_FANCY_BORDER);

	fStatusLabel = new BStringView("status", kLoading);
	fStatusLabel->SetFont(be_plain_font);
	BButton* refresh = new BButton("refresh", "Refresh", new BMessage(kMsgTrackerRefresh));

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_SMALL_SPACING)
		.SetInsets(0, 0, 0, B_USE_SMALL_INSETS)
		.Add(fServerScroll, 1.0)
		.AddGroup(B_HORIZONTAL, B_USE_SMALL_SPACING, 1.0)
			.SetInsets(B_USE_SMALL_INSETS, 0, B_USE_SMALL_INSETS, 0)
			.Add(fStatusLabel)
			.AddGlue(1.0)
			.Add(refresh)
		.End();

	BString title;
	title.SetToFormat("Tracker — %s", fTrackerAddress.String());
	SetTitle(title.String());

	_StartFetch();
}


TrackerWindow::~TrackerWindow()
{
	_StopFetch();
	_DeleteRows();
}


void
TrackerWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgTrackerAdd:
			_AddServer(message);
			break;
		case kMsgTrackerDone:
			_FetchDone();
			break;
		case kMsgTrackerError:
			_FetchFailed(message);
			break;
		case kMsgTrackerRefresh:
			_Refresh();
			break;
		case kMsgTrackerConnect:
			_Connect();
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
TrackerWindow::QuitRequested()
{
	if (fFetch != nullptr)
		fFetch->Stop();
	return true;
}


void
TrackerWindow::_StartFetch()
{
	fFetch = std::make_shared<TrackerFetch>(fTrackerAddress.String(), BMessenger(this));
	if (fFetch->Start("TrackerFetch") != B_OK)
		fFetch.reset();
}


// Tells a running fetch to stop and gives it a moment; a fetch that takes longer (stuck in
// name resolution) is left to end by itself. It touches nothing of this window.
void
TrackerWindow::_StopFetch()
{
	if (fFetch == nullptr)
		return;
	fFetch->Stop();
	bigtime_t deadline = system_time() + kStopWait;
	while (!fFetch->IsFinished() && system_time() < deadline)
		snooze(kStopPoll);
	if (fFetch->IsFinished())
		fFetch->Join();
	fFetch.reset();
}


void
TrackerWindow::_AddServer(BMessage* message)
{
	fServerList->AddItem(new ServerItem(message->GetString("name", ""),
		message->GetString("desc", ""), message->GetString("ip", ""),
		(uint16)message->GetInt16("port", 5500), (uint16)message->GetInt16("users", 0)));

	BString status;
	status.SetToFormat("%" PRId32 " servers", fServerList->CountItems());
	_SetStatus(status.String());
}


void
TrackerWindow::_FetchDone()
{
	// The fetch posted its last message and is returning: this wait is short.
	_StopFetch();
	int32 count = fServerList->CountItems();
	if (count == 0) {
		_SetStatus("No servers found");
		return;
	}
	BString status;
	status.SetToFormat("%" PRId32 " server%s", count, count == 1 ? "" : "s");
	_SetStatus(status.String());
}


void
TrackerWindow::_FetchFailed(BMessage* message)
{
	_StopFetch();
	BString status;
	status.SetToFormat("Error: %s", message->GetString("error", "Unknown error"));
	_SetStatus(status.String());
}


// While a fetch still runs, only the list is cleared: that fetch keeps adding its rows.
void
TrackerWindow::_Refresh()
{
	_DeleteRows();
	_SetStatus(kLoading);
	if (fFetch == nullptr)
		_StartFetch();
}


void
TrackerWindow::_Connect()
{
	int32 selection = fServerList->CurrentSelection();
	if (selection < 0)
		return;
	ServerItem* item = dynamic_cast<ServerItem*>(fServerList->ItemAt(selection));
	if (item == nullptr)
		return;

	BMessage request(kMsgStartConnect);
	request.AddString("address", item->Address());
	request.AddInt16("port", (int16)item->Port());
	request.AddString("login", "");
	request.AddString("password", "");
	fTarget.SendMessage(&request);
}


void
TrackerWindow::_DeleteRows()
{
	for (int32 i = fServerList->CountItems() - 1; i >= 0; i--)
		delete fServerList->RemoveItem(i);
}


void
TrackerWindow::_SetStatus(const char* text)
{
	fStatusLabel->SetText(text);
}
