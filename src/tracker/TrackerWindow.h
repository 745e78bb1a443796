/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRACKER_WINDOW_H
#define TRACKER_WINDOW_H

#include <memory>

#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <Window.h>

#include "TrackerFetch.h"

class BListView;
class BLooper;
class BScrollView;
class BStringView;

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
