/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransfersWindow.h"

#include <algorithm>

#include <Bitmap.h>
#include <Entry.h>
#include <GroupLayout.h>
#include <GroupView.h>
#include <LayoutBuilder.h>
#include <Message.h>
#include <OS.h>
#include <Path.h>
#include <Roster.h>
#include <ScrollView.h>

#include "BitmapLoader.h"
#include "MainShortcuts.h"

// Keeps one row for each transfer id and changes the rows as messages tell it to add, update or
// remove them. What the user asks of a row travels the other way: the row's message arrives here
// and is passed to the target, and the row changes only when an update comes back. Showing a
// finished file's folder is the one row command handled here. Closing the window merely hides it,
// so the rows go on being updated out of sight.
TransfersWindow::TransfersWindow(BRect frame, const BMessenger& target, const char* assetsPath)
	:
	BWindow(frame, "Transfers", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE),
	fTarget(target),
	fList(nullptr),
	fDownloadIcon(BitmapLoader::Asset(assetsPath, "210.png")),
	fUploadIcon(BitmapLoader::Asset(assetsPath, "211.png"))
{
	MainShortcuts::AddTo(this);
	fList = new BGroupView("transfers", B_VERTICAL, 0);
	// New rows are inserted before this glue, which stays last and takes the spare height, so that
	// few rows sit at the top instead of stretching.
	fList->GroupLayout()->AddGlue();
	BScrollView* scroll = new BScrollView("scroll", fList, 0, false, true, B_NO_BORDER);
	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.Add(scroll);
}


TransfersWindow::~TransfersWindow()
{
	// The rows only borrow the icons, so removing a row leaves them alone and they are freed here.
	delete fDownloadIcon;
	delete fUploadIcon;
}


void
TransfersWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgAddTransfer:
			_AddTransfer(message);
			break;
		case kMsgUpdateTransfer:
			_UpdateTransfer(message);
			break;
		case kMsgRemoveTransfer:
			_RemoveTransfer(message);
			break;
		case TransferRow::kMsgStop:
		case TransferRow::kMsgResume:
		case TransferRow::kMsgRetry:
		case TransferRow::kMsgRemove:
		case TransferRow::kMsgClearFinished:
			// Sent on unchanged, with the row's "id" where it has one.
			fTarget.SendMessage(message);
			break;
		case TransferRow::kMsgShow:
			_ShowInFolder(message);
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
	}
}


bool
TransfersWindow::QuitRequested()
{
	// Hide() nests, so a second call would need a second Show() to undo it.
	if (!IsHidden())
		Hide();
	return false;
}


TransferRow*
TransfersWindow::RowFor(int32 id) const
{
	auto found = fRows.find(id);
	return found != fRows.end() ? found->second : nullptr;
}


void
TransfersWindow::_AddTransfer(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	// A second add for a known id is ignored; another row would replace the first in fRows and
	// leave it on screen out of reach.
	if (RowFor(id) != nullptr)
		return;
	bool upload = message->GetBool("upload", false);
	TransferRow* row = new TransferRow(id, upload, message->GetString("name", ""),
		upload ? fUploadIcon : fDownloadIcon);
	row->SetProgress(0, (uint64)message->GetInt64("total", 0), system_time());
	int32 files;
	// The mere presence of "files" makes this a folder's row, even when it is 0.
	if (message->FindInt32("files", &files) == B_OK)
		row->SetFiles(0, files, "");
	// Index 0 puts the newest transfer on top.
	fList->GroupLayout()->AddView(0, row);
	fRows[id] = row;
}


void
TransfersWindow::_UpdateTransfer(BMessage* message)
{
	TransferRow* row = RowFor(message->GetInt32("id", 0));
	if (row == nullptr)
		return;
	// Each field is optional, and one that is absent leaves that part of the row as it was.
	const char* text;
	if (message->FindString("name", &text) == B_OK)
		row->SetFileName(text);
	if (message->FindString("localpath", &text) == B_OK)
		row->SetLocalPath(text);
	// The state first: a new state starts the rate's measure afresh.
	int32 state;
	// The number is checked against the first and last state before the cast, so an unknown one is
	// ignored.
	if (message->FindInt32("state", &state) == B_OK && state >= TransferRow::kWaiting
		&& state <= TransferRow::kCancelled) {
		row->SetState((TransferRow::State)state, message->GetInt32("position", 0),
			message->GetString("reason", ""));
	}
	int32 files;
	if (message->FindInt32("files", &files) == B_OK) {
		row->SetFiles(message->GetInt32("filesdone", 0), files,
			message->GetString("current", ""));
	}
	int64 done;
	if (message->FindInt64("done", &done) == B_OK) {
		int64 total = message->GetInt64("total", 0);
		// Negative values become 0 first; cast directly, -1 would turn into an enormous unsigned
		// count.
		row->SetProgress((uint64)std::max<int64>(done, 0), (uint64)std::max<int64>(total, 0),
			system_time());
	}
}


void
TransfersWindow::_ShowInFolder(BMessage* message)
{
	TransferRow* row = RowFor(message->GetInt32("id", 0));
	if (row == nullptr || row->LocalPath()[0] == '\0')
		return;
	BPath path(row->LocalPath());
	BPath folder;
	// The folder is opened, not the file: for "/a/b/notes.txt" that is "/a/b".
	if (path.GetParent(&folder) != B_OK)
		return;
	entry_ref ref(folder.Path());
	if (be_roster->Launch(&ref) == B_OK)
		return;
	BMessage failed(kMsgShowFailed);
	failed.AddString("folder", folder.Path());
	fTarget.SendMessage(&failed);
}


void
TransfersWindow::_RemoveTransfer(BMessage* message)
{
	auto found = fRows.find(message->GetInt32("id", 0));
	if (found == fRows.end())
		return;
	// A view must be detached from its window before it is deleted, and the map entry goes last
	// because found still supplies the pointer.
	found->second->RemoveSelf();
	delete found->second;
	fRows.erase(found);
}
