/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFERS_WINDOW_H
#define TRANSFERS_WINDOW_H

#include <map>

#include <Messenger.h>
#include <Window.h>

#include "TransferRow.h"
#include "WindowMessages.h"

class BBitmap;
class BGroupView;

// The downloads and uploads of this run, newest first, one TransferRow each, fed by the
// transfer controller. Stop, Resume, Retry and Remove go to the target with the transfer's
// "id", Clear Finished without one; Show opens the folder of a finished download in the
// desktop's file manager. Closing the window only hides it. The controller keeps at most
// kMaxRows and says which rows go.
class TransfersWindow : public BWindow {
public:
	enum {
		// To the target: "id".
		kMsgStopTransfer = TransferRow::kMsgStop,
		kMsgResumeTransfer = TransferRow::kMsgResume,
		kMsgRetryTransfer = TransferRow::kMsgRetry,
		kMsgRemoveFromList = TransferRow::kMsgRemove,
		kMsgClearFinished = TransferRow::kMsgClearFinished
	};

	static constexpr int32 kMaxRows = 200;

	TransfersWindow(BRect frame, const BMessenger& target, const char* assetsPath);
	~TransfersWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	TransferRow* RowFor(int32 id) const;
	int32 CountRows() const { return (int32)fRows.size(); }

private:
	void _AddTransfer(BMessage* message);
	void _UpdateTransfer(BMessage* message);
	void _ShowInFolder(BMessage* message);
	void _RemoveTransfer(BMessage* message);

	BMessenger fTarget;
	BGroupView* fList;
	BBitmap* fDownloadIcon;
	BBitmap* fUploadIcon;
	std::map<int32, TransferRow*> fRows;
};

#endif // TRANSFERS_WINDOW_H
