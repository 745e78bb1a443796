/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRACKER_WINDOW_H
#define TRACKER_WINDOW_H

#include <memory>

#include <Messenger.h>
#include <OS.h>
#include <StringItem.h>
#include <String.h>
#include <Window.h>

#include "TrackerFetch.h"

class BListView;
class BLooper;
class BScrollView;
class BStringView;

// One server of a tracker's listing: the name in bold with the user count at the right, the
// description below it, the address and port on the third line.
class ServerItem : public BStringItem {
public:
	ServerItem(const char* name, const char* desc, const char* address, uint16 port,
		uint16 users);

	const char* Address() const { return fAddress; }
	uint16 Port() const { return fPort; }
	uint16 Users() const { return fUsers; }
	const char* Description() const { return fDesc; }

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;

private:
	char fAddress[64];
	char fDesc[256];
	uint16 fPort;
	uint16 fUsers;
};

// One tracker's listing, fetched on a thread of its own; a double click on a row asks the
// main window to connect to that server.
class TrackerWindow : public BWindow {
public:
	enum {
		kMsgTrackerConnect = 'trco',
		kMsgTrackerRefresh = 'trrf'
	};

	TrackerWindow(BRect frame, BLooper* target, const char* trackerAddress);
	virtual ~TrackerWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void _StartFetch();
	void _StopFetch();
	void _AddServer(BMessage* message);
	void _FetchDone();
	void _FetchFailed(BMessage* message);
	void _Refresh();
	void _Connect();
	void _DeleteRows();
	void _SetStatus(const char* text);

	BListView* fServerList;
	BScrollView* fServerScroll;
	BStringView* fStatusLabel;
	BMessenger fTarget;
	BString fTrackerAddress;
	// The running fetch, shared with its thread, which keeps it when given up.
	std::shared_ptr<TrackerFetch> fFetch;
};

#endif // TRACKER_WINDOW_H
