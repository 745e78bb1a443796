/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFER_ROW_H
#define TRANSFER_ROW_H

#include <deque>

#include <String.h>
#include <View.h>

class BBitmap;
class BButton;
class BPopUpMenu;
class BStatusBar;
class BStringView;

// One download or upload in the transfers window: its picture and file name, a progress bar
// with the bytes done of the total, the rate over the last few seconds and the time left,
// its state, and the buttons that fit the state: Stop while it runs, Resume for a download
// that stopped or failed with a partial file, Show for a finished download, in a column of
// one width. A folder's row also tells its files done of the total and the file moving now,
// and Resume takes up a folder, download or upload, that has files still to go. The buttons and the row's context menu post kMsgStop, kMsgResume, kMsgShow,
// kMsgRetry and kMsgRemove with "id", and kMsgClearFinished, to the window.
class TransferRow : public BView {
public:
	enum {
		kMsgStop = 'xfsp',
		kMsgResume = 'xfrs',
		kMsgShow = 'xfsh',
		kMsgRetry = 'xfrt',
		kMsgRemove = 'xfrv',
		// No "id": every finished row goes.
		kMsgClearFinished = 'xfcf'
	};

	enum State {
		kWaiting,
		kQueued,
		kMoving,
		kComplete,
		kFailed,
		kCancelled
	};

	// The rate is the bytes of this span of time over its length.
	static constexpr bigtime_t kRateSpan = 3000000;

	// The icon stays the caller's.
	TransferRow(int32 id, bool upload, const char* name, const BBitmap* icon);

	int32 Id() const { return fId; }
	bool IsUpload() const { return fUpload; }
	State TransferState() const { return fState; }
	bool IsRunning() const;
	bool IsFolder() const { return fFilesTotal >= 0; }
	const char* LocalPath() const { return fLocalPath.String(); }

	void SetFileName(const char* name);
	void SetLocalPath(const char* path);
	// Bytes done of total (0: not known), at the time given (system_time()).
	void SetProgress(uint64 done, uint64 total, bigtime_t now);
	// The position counts for kQueued, the reason for kFailed.
	void SetState(State state, int32 position = 0, const char* reason = nullptr);
	// Makes the row a folder's: files done of total, and the one moving now (may be empty).
	void SetFiles(int32 done, int32 total, const char* current);

	// What the state line and the bar's texts say.
	const char* StateText() const;
	// Bytes a second over the last kRateSpan, 0 while not known.
	double Rate() const;

	void Draw(BRect updateRect) override;
	// A secondary click opens BuildMenu().
	void MouseDown(BPoint where) override;
	// Stop, Resume, Retry, Show in Folder, Remove from List, Clear Finished, for the row's
	// window; the caller owns it.
	BPopUpMenu* BuildMenu() const;

private:
	struct Sample {
		bigtime_t when;
		uint64 done;
	};

	void _UpdateTexts();
	void _AddFilesText();
	void _UpdateButtons();
	bool _MayResume() const;
	BButton* _NewButton(const char* name, const char* label, uint32 what);
	BView* _NewButtonColumn();

	const int32 fId;
	const bool fUpload;
	const BBitmap* fIcon;
	BStringView* fNameView;
	BStatusBar* fBar;
	BStringView* fStateView;
	BButton* fStopButton;
	BButton* fResumeButton;
	BButton* fShowButton;
	BString fLocalPath;
	BString fStateText;
	BString fReason;
	State fState;
	int32 fPosition;
	uint64 fDone;
	uint64 fTotal;
	int32 fFilesDone;
	// -1: the row is a single file's.
	int32 fFilesTotal;
	BString fCurrent;
	std::deque<Sample> fSamples;
	// Stop, Resume, Show.
	bool fButtonShown[3];
};

#endif // TRANSFER_ROW_H
