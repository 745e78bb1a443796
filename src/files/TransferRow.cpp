/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransferRow.h"

#include <algorithm>
#include <cinttypes>

#include <Bitmap.h>
#include <Button.h>
#include <GroupLayout.h>
#include <GroupView.h>
#include <LayoutBuilder.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <StatusBar.h>
#include <StringView.h>
#include <Window.h>

#include "ServerName.h"
#include "UnitText.h"

namespace {

// Draws one transfer as a name, a progress bar, a state line and the buttons that fit its state.
// The setters are fed from outside; most keep their values in fields, and _UpdateTexts() and
// _UpdateButtons() then rebuild what is shown from those fields alone. The rate comes from a short
// history of progress samples, which a change of state empties, so a new state should be set
// before the progress that belongs to it. Pressing a button or choosing a menu item changes
// nothing here: it only sends a message, and the row waits to be told its new state.
const float kIconSide = 16;
const float kIconInset = 6;
// The rate is shown once this much time has been measured.
const bigtime_t kMinRateSpan = 500000;
const rgb_color kMovingColor = {50, 150, 255, 255};
const rgb_color kCompleteColor = {0, 160, 0, 255};
// The bar's color for kFailed only; kCancelled has its own below.
const rgb_color kStoppedColor = {200, 0, 0, 255};
// The user's own Stop is no failure.
const rgb_color kCancelledColor = {150, 150, 150, 255};


BString
RowName(int32 id)
{
	BString name;
	name.SetToFormat("transfer %" PRId32, id);
	return name;
}


// Show() and Hide() nest: only a change calls one of them.
void
SetVisible(BView* view, bool* shown, bool visible)
{
	if (visible == *shown)
		return;
	*shown = visible;
	if (visible)
		view->Show();
	else
		view->Hide();
}

} // namespace


TransferRow::TransferRow(int32 id, bool upload, const char* name, const BBitmap* icon)
	:
	BView(RowName(id).String(), B_WILL_DRAW),
	fId(id),
	fUpload(upload),
	fIcon(icon),
	fState(kWaiting),
	fPosition(0),
	fDone(0),
	fTotal(0),
	fFilesDone(0),
	fFilesTotal(-1),
	fButtonShown{true, true, true}
{
	fNameView = new BStringView("name", ServerName::Shown(name).String());
	BFont bold(be_bold_font);
	fNameView->SetFont(&bold);
	// A long name or reason never widens the row: it is cut, and shown whole as a tooltip.
	fNameView->SetTruncation(B_TRUNCATE_MIDDLE);
	fBar = new BStatusBar("progress");
	fBar->SetBarHeight(10);
	fStateView = new BStringView("state", "");
	fStateView->SetTruncation(B_TRUNCATE_END);
	// The three buttons must exist before _NewButtonColumn() measures them in the layout below.
	fStopButton = _NewButton("stop", "Stop", kMsgStop);
	fResumeButton = _NewButton("resume", "Resume", kMsgResume);
	fShowButton = _NewButton("show", "Show in folder", kMsgShow);

	// The left inset, 6 * 2 + 16 = 28, keeps the child views clear of the icon, which is no view
	// but painted by Draw().
	BLayoutBuilder::Group<>(this, B_HORIZONTAL, B_USE_HALF_ITEM_SPACING)
		.SetInsets(kIconInset * 2 + kIconSide, B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS,
			B_USE_HALF_ITEM_INSETS)
		.AddGroup(B_VERTICAL, 2, 1.0f)
			.Add(fNameView)
			.Add(fBar)
			.Add(fStateView)
		.End()
		.Add(_NewButtonColumn(), 0);
	// fButtonShown starts all true because new views are visible; this call hides Resume and Show
	// and fills in the first texts.
	SetState(kWaiting);
}


bool
TransferRow::IsRunning() const
{
	// Waiting and queued count as running, so Stop is offered before the first byte and removal
	// only after the end.
	return fState == kWaiting || fState == kQueued || fState == kMoving;
}


void
TransferRow::SetFileName(const char* name)
{
	fNameView->SetText(ServerName::Shown(name).String());
}


void
TransferRow::SetLocalPath(const char* path)
{
	fLocalPath = path;
	_UpdateButtons();
}


void
TransferRow::SetProgress(uint64 done, uint64 total, bigtime_t now)
{
	// Fewer bytes than before means the transfer began again, and a rate measured across that step
	// would be meaningless.
	if (done < fDone)
		fSamples.clear();
	fDone = done;
	fTotal = total;
	fSamples.push_back({now, done});
	// The oldest sample goes only when the next one is itself kRateSpan old, so the history still
	// spans the full time. With samples at 0, 1, 2, 3 and 4 seconds, the one at 0 goes and the one
	// at 1 stays, leaving 3 seconds. Two samples are kept however far apart they are.
	while (fSamples.size() > 2 && now - fSamples[1].when >= kRateSpan)
		fSamples.pop_front();
	_UpdateTexts();
}


void
TransferRow::SetState(State state, int32 position, const char* reason)
{
	// Repeated reports of the same state keep the samples; time spent waiting or queued must not
	// dilute the rate of the moving bytes.
	if (state != fState)
		fSamples.clear();
	fState = state;
	fPosition = position;
	fReason = reason;
	rgb_color color = kMovingColor;
	if (state == kComplete)
		color = kCompleteColor;
	else if (state == kFailed)
		color = kStoppedColor;
	else if (state == kCancelled)
		color = kCancelledColor;
	fBar->SetBarColor(color);
	_UpdateTexts();
	_UpdateButtons();
}


void
TransferRow::SetFiles(int32 done, int32 total, const char* current)
{
	fFilesDone = done;
	// A negative total would read as a single file in IsFolder(); 0 keeps the row a folder's.
	fFilesTotal = std::max<int32>(total, 0);
	fCurrent = current != nullptr ? current : "";
	_UpdateTexts();
	// Whether a folder may be resumed depends on these counts, not on the state alone.
	_UpdateButtons();
}


const char*
TransferRow::StateText() const
{
	return fStateText.String();
}


double
TransferRow::Rate() const
{
	if (fSamples.size() < 2)
		return 0;
	const Sample& first = fSamples.front();
	const Sample& last = fSamples.back();
	bigtime_t span = last.when - first.when;
	if (span < kMinRateSpan || last.done < first.done)
		return 0;
	// Times are in microseconds: 1500000 bytes over 3000000 give 500000 bytes a second.
	return (double)(last.done - first.done) * 1000000.0 / (double)span;
}


void
TransferRow::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(tint_color(ViewColor(), B_DARKEN_2_TINT));
	StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
	if (fIcon == nullptr)
		return;
	SetDrawingMode(B_OP_ALPHA);
	DrawBitmap(fIcon, BPoint(kIconInset, kIconInset));
	SetDrawingMode(B_OP_COPY);
}


void
TransferRow::_UpdateTexts()
{
	BString bytes = UnitText::Size(fDone);
	if (fTotal > 0)
		bytes << " of " << UnitText::Size(fTotal);
	BString speed;
	double rate = Rate();
	if (fState == kMoving && rate > 0) {
		speed << UnitText::Size((uint64)rate) << "/s";
		// The test also keeps the unsigned subtraction from wrapping when more bytes came than the
		// total promised.
		if (fTotal > fDone)
			speed << ", " << UnitText::Duration((fTotal - fDone) / rate) << " left";
	}
	// With no known total the bar stays empty at 0 of 1 and only its text tells the bytes. The
	// maximum is set first because the bar limits its value to it.
	fBar->SetMaxValue(fTotal > 0 ? (float)fTotal : 1);
	fBar->SetTo(fTotal > 0 ? (float)fDone : 0, bytes.String(), speed.String());

	switch (fState) {
		case kWaiting:
			fStateText = "Waiting for the server";
			break;
		case kQueued:
			fStateText.SetToFormat("Queued at position %" PRId32, fPosition);
			break;
		case kMoving:
			fStateText = fUpload ? "Uploading" : "Downloading";
			break;
		case kComplete:
			fStateText = "Complete";
			break;
		case kFailed:
			fStateText = "Failed";
			if (!fReason.IsEmpty())
				fStateText << ": " << fReason;
			break;
		case kCancelled:
			fStateText = "Cancelled";
			break;
	}
	// Has to follow the switch, which writes the state text afresh; run on its own earlier result
	// it would add the file count twice.
	_AddFilesText();
	fStateView->SetText(fStateText.String());
}


// "Downloading: 3 of 12 files, now notes.txt"; "Failed: 10 of 12 files, REASON".
void
TransferRow::_AddFilesText()
{
	if (!IsFolder())
		return;
	BString files;
	files.SetToFormat("%" PRId32 " of %" PRId32 " %s", fFilesDone, fFilesTotal,
		fFilesTotal == 1 ? "file" : "files");
	if (fState == kMoving && !fCurrent.IsEmpty())
		files << ", now " << ServerName::Shown(fCurrent.String());
	// Only a failure carries a reason after ": ". "Failed: disk full" is cut at 6 to "Failed",
	// then the count and, from two characters past the colon, the reason are put back. Later
	// colons belong to the reason and stay.
	int32 colon = fState == kFailed ? fStateText.FindFirst(": ") : -1;
	BString state(fStateText);
	if (colon >= 0)
		state.Truncate(colon);
	state << ": " << files;
	if (colon >= 0)
		state << ", " << fStateText.String() + colon + 2;
	fStateText = state;
}


void
TransferRow::_UpdateButtons()
{
	bool hasFile = !fLocalPath.IsEmpty();
	// The three conditions exclude each other, so at most one button shows and the column needs
	// room for just one. A cancelled single upload shows none.
	SetVisible(fStopButton, &fButtonShown[0], IsRunning());
	SetVisible(fResumeButton, &fButtonShown[1], _MayResume());
	SetVisible(fShowButton, &fButtonShown[2], !fUpload && fState == kComplete && hasFile);
}


void
TransferRow::MouseDown(BPoint where)
{
	// The hook gets only the point, so the button is read from the message being handled; without
	// one the click goes to the base class.
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	int32 buttons = current != nullptr ? current->GetInt32("buttons", 0) : 0;
	if ((buttons & B_SECONDARY_MOUSE_BUTTON) == 0) {
		BView::MouseDown(where);
		return;
	}
	BuildMenu()->Go(ConvertToScreen(where), true, false, true);
}


// What can be done with the transfer in its state, and with the window's finished ones.
BPopUpMenu*
TransferRow::BuildMenu() const
{
	bool hasFile = !fLocalPath.IsEmpty();
	// The conditions for Stop, Resume and Show repeat those of _UpdateButtons() and must change
	// together with them. Retry also serves a failed single upload, which has no Resume.
	const struct {
		const char* label;
		uint32 what;
		bool enabled;
	} commands[] = {
		{"Stop", kMsgStop, IsRunning()},
		{"Resume", kMsgResume, _MayResume()},
		{"Retry", kMsgRetry, fState == kFailed && (!IsFolder() || _MayResume())},
		{"Show in Folder", kMsgShow, !fUpload && fState == kComplete && hasFile},
		{"Remove from List", kMsgRemove, !IsRunning()}
	};
	BPopUpMenu* menu = new BPopUpMenu("transfermenu", false, false);
	for (const auto& command : commands) {
		BMessage* message = new BMessage(command.what);
		message->AddInt32("id", fId);
		BMenuItem* item = new BMenuItem(command.label, message);
		item->SetEnabled(command.enabled);
		menu->AddItem(item);
	}
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem("Clear Finished", new BMessage(kMsgClearFinished)));
	// Reaches only items already in the menu, so it comes after the last AddItem().
	menu->SetTargetForItems(Window());
	return menu;
}


// A single file's download from its partial file; a folder's transfer from the files it
// still has to move.
bool
TransferRow::_MayResume() const
{
	if (fState != kFailed && fState != kCancelled)
		return false;
	// A folder that failed with 12 of 12 files done has nothing left to take up.
	if (IsFolder())
		return fFilesDone < fFilesTotal;
	return !fUpload && !fLocalPath.IsEmpty();
}


// One width for the buttons whichever shows, so that every row's bar has the same length.
BView*
TransferRow::_NewButtonColumn()
{
	BGroupView* column = new BGroupView("buttons", B_HORIZONTAL, 0);
	float width = 0;
	for (BButton* button : {fStopButton, fResumeButton, fShowButton}) {
		column->GroupLayout()->AddView(button);
		width = std::max(width, button->PreferredSize().Width());
	}
	// Hidden buttons take no space in the layout, so the width of the widest is fixed for the
	// column itself.
	column->SetExplicitMinSize(BSize(width, B_SIZE_UNSET));
	column->SetExplicitMaxSize(BSize(width, B_SIZE_UNLIMITED));
	return column;
}


// No target is set: a control without one sends to its window once attached.
BButton*
TransferRow::_NewButton(const char* name, const char* label, uint32 what)
{
	BMessage* message = new BMessage(what);
	message->AddInt32("id", fId);
	return new BButton(name, label, message);
}
