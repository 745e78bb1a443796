/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "OptionsWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <Button.h>
#include <CheckBox.h>
#include <Directory.h>
#include <Entry.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <ScrollView.h>
#include <SeparatorView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "BitmapLoader.h"
#include "IconCell.h"
#include "IconGrid.h"
#include "MainShortcuts.h"

namespace {

// The longest name before ".png" that is taken as an icon id.
const size_t kMaxIdChars = 15;
// Files read at most, so that a folder full of broken pictures is given up on in time.
const size_t kMaxIconFiles = 2048;

// One candidate picture, from FindIconFiles to _LoadIcons. The id is not 0 here, since 0 stands
// for a name without an id.
struct IconFile {
	uint16 id;
	std::string path;
};

// The icon id a file name stands for, or 0 when the name does not name one. The number is
// read as atoi reads it (blanks, a sign, leading digits), without overflowing.
uint16
IconIDFromName(const char* name)
{
	// Matched from the last dot and in exact case, so "12.PNG" and "12.png.bak" give no id.
	const char* dot = strrchr(name, '.');
	if (dot == nullptr || strcmp(dot, ".png") != 0)
		return 0;
	size_t length = dot - name;
	if (length < 1 || length > kMaxIdChars)
		return 0;

	const char* c = name;
	while (c < dot && isspace((unsigned char)*c))
		c++;
	bool negative = false;
	if (c < dot && (*c == '+' || *c == '-')) {
		negative = *c == '-';
		c++;
	}
	uint32 value = 0;
	// The first character that is no digit ends the number: "128 copy.png" gives 128, and
	// "icon.png" gives 0.
	for (; c < dot && isdigit((unsigned char)*c); c++) {
		value = value * 10 + (*c - '0');
		// Checked after each digit, so value cannot pass 655359 and uint32 does not overflow.
		// "65537.png" is refused here; the cast at the end would turn it into 1.
		if (value > 65535)
			return 0;
	}
	// value holds the digits without their sign, so "-5.png" would otherwise pass as 5.
	if (negative)
		return 0;
	return (uint16)value;
}

// The regular files of the folder whose names are icon ids, by id; files with the same id
// stay in the order the folder lists them.
std::vector<IconFile>
FindIconFiles(const char* folderPath)
{
	std::vector<IconFile> files;
	BDirectory folder(folderPath);
	// A folder that cannot be opened gives the same empty list as one without icons.
	if (folder.InitCheck() != B_OK)
		return files;

	BEntry entry;
	// With false, links are not followed, so a symbolic link fails IsFile below and is skipped.
	while (folder.GetNextEntry(&entry, false) == B_OK) {
		const char* name = entry.Name();
		if (name == nullptr || !entry.IsFile())
			continue;
		uint16 id = IconIDFromName(name);
		BPath path;
		if (id == 0 || entry.GetPath(&path) != B_OK)
			continue;
		files.push_back({id, path.Path()});
	}
	// The order matters twice: _LoadIcons cuts the list from the end, which keeps the lowest ids,
	// and IndexOf finds the first of several cells with one id, which is the one the folder listed
	// first.
	std::stable_sort(files.begin(), files.end(),
		[](const IconFile& a, const IconFile& b) { return a.id < b.id; });
	return files;
}

}


// Builds the controls, then loads the icons, then fills in the label. The grid needs its selection
// message before _LoadIcons, which already selects the current icon, and _UpdateIconLabel finds a
// picture to show only once the grid has its cells. A null or empty assetsPath leaves the grid
// empty; the icon id is still shown and saved.
OptionsWindow::OptionsWindow(BRect frame, BLooper* target, const char* nickname,
	uint16 iconID, const char* trackerAddress, const char* assetsPath)
	:
	BWindow(frame, "Options", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE),
	fNickField(nullptr),
	fTrackerField(nullptr),
	fRefuseMessages(nullptr),
	fRefuseChat(nullptr),
	fAutoReply(nullptr),
	fIconGrid(nullptr),
	fIconScroll(nullptr),
	fIconLabel(nullptr),
	fIconPicture(nullptr),
	fTarget(target),
	fSelectedIcon(iconID)
{
	MainShortcuts::AddTo(this);
	BStringView* header = new BStringView("header", "Settings");
	header->SetFont(be_bold_font);

	fNickField = new BTextControl("nick", "Username:", nickname, nullptr);
	fNickField->TextView()->SetMaxBytes(kMaxNickBytes);
	fTrackerField = new BTextControl("tracker", "Tracker:", trackerAddress, nullptr);

	// Not kept: for the running program only.
	fRefuseMessages = new BCheckBox("refusemessages", "Refuse private messages", nullptr);
	fRefuseChat = new BCheckBox("refusechat", "Refuse private chat invitations", nullptr);
	fAutoReply = new BTextControl("autoreply", "Automatic reply:", "", nullptr);
	fAutoReply->SetToolTip("Sent to whoever sends a private message, where the server does so");

	BStringView* iconHeader = new BStringView("iconheader", "User Icon");
	iconHeader->SetFont(be_bold_font);
	fIconLabel = new BStringView("iconlabel", "");
	float cell = IconGrid::kCellSize;
	// The index is -1 because this cell lies in the window's layout and not in an IconGrid:
	// IconCell::MouseDown finds no grid there, so a click does nothing.
	fIconPicture = new IconCell(BRect(0, 0, cell - 1, cell - 1), -1, fSelectedIcon, nullptr,
		"");
	fIconPicture->SetName("currenticon");
	fIconPicture->SetExplicitMinSize(BSize(cell - 1, cell - 1));
	fIconPicture->SetExplicitMaxSize(BSize(cell - 1, cell - 1));

	fIconGrid = new IconGrid("icongrid");
	fIconGrid->SetSelectionMessage(new BMessage(kMsgIconSelected));
	fIconScroll = new BScrollView("iconscroll", fIconGrid, 0, false, true, B_FANCY_BORDER);

	BButton* saveButton = new BButton("save", "Save", new BMessage(kMsgOptionsSave));
	// Goes to this window like a press of the close box, so it closes without passing through
	// _Save.
	BButton* cancelButton = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));
	SetDefaultButton(saveButton);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(header)
		.Add(fNickField)
		.Add(fTrackerField)
		.Add(fRefuseMessages)
		.Add(fRefuseChat)
		.Add(fAutoReply)
		.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
		.Add(iconHeader)
		.AddGroup(B_HORIZONTAL, B_USE_SMALL_SPACING, 0.0)
			.Add(fIconLabel, 0.0)
			.Add(fIconPicture, 0.0)
			.AddGlue(1.0)
		.End()
		.Add(fIconScroll, 1.0)
		.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.AddGlue(1.0)
			.Add(cancelButton)
			.Add(saveButton)
		.End();

	// One label column, so the two entry boxes line up.
	float divider = fNickField->StringWidth("Automatic reply:") + 8;
	fNickField->SetDivider(divider);
	fTrackerField->SetDivider(divider);
	fAutoReply->SetDivider(divider);

	_LoadIcons(assetsPath);
	_UpdateIconLabel();
	CenterOnScreen();
}


void
OptionsWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgIconSelected:
			_IconSelected();
			break;
		case kMsgShowCurrentIcon:
			_ShowCurrentIcon();
			break;
		case kMsgOptionsSave:
			_Save();
			break;
		default:
			// What is not handled here is offered to the shortcuts first, with the target, and
			// reaches BWindow only if Forward returns false.
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
OptionsWindow::QuitRequested()
{
	// Closes without asking about unsaved edits. After Save, the settings have already been sent
	// by the time this runs.
	return true;
}


BString
OptionsWindow::CleanNickname(const char* nickname)
{
	BString clean;
	if (nickname == nullptr)
		return clean;
	for (const char* c = nickname; *c != '\0'; c++) {
		unsigned char byte = (unsigned char)*c;
		// Bytes from 0x80 up are kept, so UTF-8 characters come through whole. Dropping happens
		// before the length is measured, so control characters do not use up the limit.
		if (byte >= 0x20 && byte != 0x7F)
			clean.Append(c, 1);
	}
	if (clean.Length() <= kMaxNickBytes)
		return clean;

	// The byte at cut is the first one dropped. While it is a UTF-8 continuation byte (10xxxxxx),
	// the cut lies inside a character and moves back. A two-byte character at 62 and 63 moves it
	// from 63 to 62, and the whole character goes.
	int32 cut = kMaxNickBytes;
	while (cut > 0 && ((unsigned char)clean.String()[cut] & 0xC0) == 0x80)
		cut--;
	return clean.Truncate(cut);
}


void
OptionsWindow::_LoadIcons(const char* assetsPath)
{
	if (assetsPath == nullptr || assetsPath[0] == '\0')
		return;

	std::vector<IconFile> files = FindIconFiles(assetsPath);
	// This limits the files tried, while kMaxIcons below limits the cells made. A file that does
	// not load uses up a try but no cell, so both limits are needed.
	if (files.size() > kMaxIconFiles)
		files.resize(kMaxIconFiles);
	for (const IconFile& file : files) {
		if (fIconGrid->CountIcons() >= kMaxIcons)
			break;
		BBitmap* bitmap = BitmapLoader::IconFile(file.path.c_str());
		if (bitmap != nullptr)
			fIconGrid->AddIcon(file.id, bitmap, file.path.c_str());
	}
	_SelectCurrent();
}


void
OptionsWindow::_SelectCurrent()
{
	// If no cell has the id, IndexOf gives -1 and Select ignores it. fSelectedIcon then stays as
	// it was given, and Save sends it unchanged.
	fIconGrid->Select(fIconGrid->IndexOf(fSelectedIcon));
	// The grid scrolls once the window is laid out, when this message arrives.
	PostMessage(kMsgShowCurrentIcon);
}


void
OptionsWindow::_ShowCurrentIcon()
{
	// Read when the message arrives, so the grid scrolls to whatever is selected by then. Index 23
	// lies in row 2 and scrolls to 56.
	int32 selection = fIconGrid->CurrentSelection();
	if (selection >= 0)
		fIconGrid->ScrollTo(BPoint(0, fIconGrid->CellFrame(selection).top));
}


void
OptionsWindow::_UpdateIconLabel()
{
	BString label;
	label.SetToFormat("Current icon: %u", (unsigned)fSelectedIcon);
	fIconLabel->SetText(label.String());
	// IndexOf may give -1, for which CellAt returns null, so an icon without a cell shows its
	// number and no picture.
	IconCell* cell = fIconGrid->CellAt(fIconGrid->IndexOf(fSelectedIcon));
	if (cell == nullptr || cell->Bitmap() == nullptr) {
		fIconPicture->SetIcon(fSelectedIcon, nullptr, "");
		return;
	}
	// Each IconCell deletes its own bitmap, so the picture needs a copy; sharing the grid's would
	// delete it twice.
	fIconPicture->SetIcon(fSelectedIcon, new BBitmap(*cell->Bitmap()), cell->PicturePath());
}


void
OptionsWindow::_IconSelected()
{
	// The message has no index, so the selection is read from the grid. If several are queued,
	// each takes the newest selection.
	IconCell* cell = fIconGrid->CellAt(fIconGrid->CurrentSelection());
	if (cell == nullptr)
		return;
	fSelectedIcon = cell->IconID();
	_UpdateIconLabel();
}


void
OptionsWindow::SetRefusals(bool messages, bool chat, const char* autoReply)
{
	// These controls were made without messages, so setting them notifies nobody; the values are
	// read again in _Save.
	fRefuseMessages->SetValue(messages ? B_CONTROL_ON : B_CONTROL_OFF);
	fRefuseChat->SetValue(chat ? B_CONTROL_ON : B_CONTROL_OFF);
	fAutoReply->SetText(autoReply);
}


void
OptionsWindow::_Save()
{
	BMessage settings(kMsgOptionsSave);
	settings.AddString("nick", fNickField->Text());
	settings.AddString("tracker", fTrackerField->Text());
	settings.AddUInt16("icon", fSelectedIcon);
	settings.AddBool("refusemessages", fRefuseMessages->Value() == B_CONTROL_ON);
	settings.AddBool("refusechat", fRefuseChat->Value() == B_CONTROL_ON);
	settings.AddString("autoreply", fAutoReply->Text());
	// Sent before the close is posted. The messenger sends a copy, so the message can live on the
	// stack.
	fTarget.SendMessage(&settings);
	// Posted, not closed directly, so that the window goes the usual way through QuitRequested
	// after this handler returns.
	PostMessage(B_QUIT_REQUESTED);
}

