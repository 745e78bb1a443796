/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileInfoWindow.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <ctime>

#include <Button.h>
#include <Font.h>
#include <GroupView.h>
#include <LayoutBuilder.h>
#include <StringView.h>
#include <TextControl.h>

#include "FileItem.h"
#include "UnitText.h"
#include "ServerName.h"


namespace {

// Shows a server's answer about one entry as labelled rows with two editable fields, and reports
// edits to the folder window. The constructor builds everything from the answer and keeps the
// starting texts of both fields. _Save compares the fields with those texts, sends the differences
// and closes the window.
const float kMinLabelWidth = 80;

} // namespace


FileInfoWindow::FileInfoWindow(const BMessage& info, int32 items, bool mayRename,
	bool mayComment, BMessenger folderWindow)
	:
	BWindow(BRect(0, 0, 360, 240), "Info", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE, B_CURRENT_WORKSPACE),
	fName(nullptr),
	fComment(nullptr),
	fSave(nullptr),
	fFolderWindow(folderWindow),
	fPath(FolderPath::From(info, "path")),
	fRawName(info.GetString("name", "")),
	fShownName(info.GetString("infoname", "")),
	fShownComment(info.GetString("comment", ""))
{
	// When the answer has no "infoname", the name from "name" is shown, so that field and title
	// have something to show.
	if (fShownName.IsEmpty())
		fShownName = fRawName;
	BString title;
	title.SetToFormat("Info — %s", ServerName::Shown(fShownName.String()).String());
	SetTitle(title.String());

	// The field gets the name unaltered, while the title uses ServerName's form; _Save can then
	// compare the field with fShownName directly.
	fName = new BTextControl("name", "Name:", fShownName.String(), nullptr);
	fName->SetEnabled(mayRename);
	fComment = new BTextControl("comment", "Comment:", fShownComment.String(), nullptr);
	fComment->SetEnabled(mayComment);
	fSave = new BButton("save", "Save", new BMessage(kMsgSaveButton));
	fSave->SetEnabled(mayRename || mayComment);
	SetDefaultButton(fSave);

	BGroupView* rows = new BGroupView(B_VERTICAL, B_USE_HALF_ITEM_SPACING);
	const char* const labels[] = {"Kind:", "Creator:", "Size:", "Created:", "Modified:"};
	float labelWidth = kMinLabelWidth;
	// 80 is the least width; a larger font widens the column to the longest label, rounded up to a
	// whole number.
	for (const char* label : labels)
		labelWidth = std::max(labelWidth, std::ceil(be_plain_font->StringWidth(label)));
	_AddRow(rows, labels[0], info.GetString("kind", ""), "kind", labelWidth);
	_AddRow(rows, labels[1], info.GetString("creator", ""), "creator", labelWidth);
	_AddRow(rows, labels[2], _SizeText(info, items).String(), "size", labelWidth);
	_AddRow(rows, labels[3], DateText(info, "created").String(), "created", labelWidth);
	_AddRow(rows, labels[4], DateText(info, "modified").String(), "modified", labelWidth);

	BStringView* note = new BStringView("note", info.GetBool("missing", false)
		? "The server answered with size 0 and no dates: it may have no such file." : "");

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(fName)
		.Add(rows)
		.Add(fComment)
		.Add(note)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING)
			.AddGlue(1.0)
			.Add(new BButton("close", "Close", new BMessage(B_QUIT_REQUESTED)))
			.Add(fSave)
		.End();
	CenterOnScreen();
}


void
FileInfoWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgSaveButton) {
		_Save();
		return;
	}
	BWindow::MessageReceived(message);
}


// The server's local time, as it sends it; "—" when it sent none.
BString
FileInfoWindow::DateText(const BMessage& info, const char* field)
{
	// Tested by presence, not by value: a stored 0 is still formatted as a date.
	if (!info.HasInt64(field))
		return BString("—");
	time_t when = (time_t)info.GetInt64(field, 0);
	struct tm local = {};
	localtime_r(&when, &local);
	// The format gives 19 characters for a four-digit year, so 64 leaves ample room.
	char text[64];
	strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
	return BString(text);
}


void
FileInfoWindow::_AddRow(BGroupView* parent, const char* label, const char* value,
	const char* name, float labelWidth)
{
	BString labelName(name);
	labelName << "label";
	BStringView* labelView = new BStringView(labelName.String(), label);
	// Every label as wide as the widest, so that the values start in one column.
	labelView->SetExplicitMinSize(BSize(labelWidth, B_SIZE_UNSET));
	labelView->SetExplicitMaxSize(BSize(labelWidth, B_SIZE_UNSET));
	BLayoutBuilder::Group<>(parent->GroupLayout())
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING)
			.Add(labelView)
			.Add(new BStringView(name, value))
			.AddGlue(1.0)
		.End();
}


BString
FileInfoWindow::_SizeText(const BMessage& info, int32 items) const
{
	BString text;
	if (info.GetBool("folder", false)) {
		// A negative count is an unknown one; 0 gives "0 items" and 1 gives "1 item".
		if (items < 0)
			return BString("—");
		text.SetToFormat("%" PRId32 " item%s", items, items == 1 ? "" : "s");
		return text;
	}
	uint64 size = (uint64)info.GetInt64("size", 0);
	text = UnitText::Size(size);
	// From 1,024 up, the size in units is followed by the exact count, as in "(1536 bytes)".
	if (size >= 1024)
		text << " (" << (int64)size << " bytes)";
	return text;
}


// Only what the user changed is sent; an emptied name is not a name.
void
FileInfoWindow::_Save()
{
	BMessage save(kMsgSaveInfo);
	fPath.AddTo(&save, "path");
	// The raw name tells which entry is meant, even if the user has typed a new one.
	save.AddString("name", fRawName);
	bool changed = false;
	if (fName->IsEnabled() && fShownName != fName->Text() && fName->Text()[0] != '\0') {
		save.AddString("newname", fName->Text());
		changed = true;
	}
	// Unlike the name, an emptied comment counts as a change and is sent as an empty string.
	if (fComment->IsEnabled() && fShownComment != fComment->Text()) {
		save.AddString("comment", fComment->Text());
		changed = true;
	}
	if (changed)
		fFolderWindow.SendMessage(&save);
	// Quit called from the window's own thread does not return, so it must come last. It closes
	// the window even when nothing changed.
	Quit();
}
