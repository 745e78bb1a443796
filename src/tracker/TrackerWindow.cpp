/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TrackerWindow.h"

#include <cinttypes>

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
#include "ServerItem.h"

namespace {

// How long a closing window waits for its fetch to notice; a fetch still resolving a host
// name after that finishes on its own, holding only its own data.
const bigtime_t kStopWait = 1000000;
const bigtime_t kStopPoll = 5000;

const char* const kLoading = "Loading…";

}	// namespace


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
