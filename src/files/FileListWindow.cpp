/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileListWindow.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <strings.h>

#include <Bitmap.h>
#include <Button.h>
#include <Entry.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <List.h>
#include <ListView.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <ScrollView.h>
#include <StringView.h>
#include <View.h>

#include "BitmapLoader.h"
#include "FileColumnHeader.h"
#include "FileInfoWindow.h"
#include "FileItem.h"
#include "FileListView.h"
#include "HotlineProtocol.h"
#include "MainShortcuts.h"
#include "PromptWindow.h"
#include "TextEncoding.h"
#include "ServerName.h"


// Shows one folder of the server and turns what the user does there into messages for the target
// looper; answers come back to MessageReceived. Listings arrive whole and replace the rows. fPath
// holds the server's own bytes and builds requests, while fTitlePath holds the names for display;
// both have the same number of names, and a given title path of another length is dropped for
// fPath. _FolderShown follows a change of folder, _UpdateCount a change of rows. The window owns
// the rows, which borrow its icons.
FileListWindow::FileListWindow(BRect frame, BLooper* target, const FolderPath& path,
	const char* assetsPath, const FolderPath& titlePath)
	:
	BWindow(frame, "Files", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fFileList(nullptr),
	fFileScroll(nullptr),
	fDownloadBtn(nullptr),
	fUploadBtn(nullptr),
	fParentBtn(nullptr),
	fInfoBtn(nullptr),
	fNewFolderBtn(nullptr),
	fHeader(nullptr),
	fStatus(nullptr),
	fSortColumn(FileColumnHeader::kColumnNone),
	fSortReversed(false),
	fCountLabel(nullptr),
	fTarget(target),
	fPath(path),
	fTitlePath(titlePath.CountNames() == path.CountNames() ? titlePath : path),
	fAssetsPath(assetsPath != nullptr ? assetsPath : ""),
	fFolderIcon(nullptr),
	fStuffItIcon(nullptr),
	fImageIcon(nullptr),
	fTextIcon(nullptr),
	fFilePanel(nullptr)
{
	MainShortcuts::AddTo(this);
	fFolderIcon = BitmapLoader::Asset(fAssetsPath.String(), "401.png");
	fStuffItIcon = BitmapLoader::Asset(fAssetsPath.String(), "403.png");
	fImageIcon = BitmapLoader::Asset(fAssetsPath.String(), "406.png");
	fTextIcon = BitmapLoader::Asset(fAssetsPath.String(), "407.png");

	// The list comes first because the header reads its width and the scroll view wraps it.
	fFileList = new FileListView("filelist", kMsgParentFolder, kMsgDeleteSelected);
	fFileList->SetInvocationMessage(new BMessage(kMsgFileInvoked));
	fFileList->SetSelectionMessage(new BMessage(kMsgSelectionChanged));
	fHeader = new FileColumnHeader("columns", kMsgSortColumn, fFileList);
	fFileScroll = new BScrollView("filescroll", fFileList, 0, false, true, B_FANCY_BORDER);
	fDownloadBtn = new BButton("download", "", new BMessage(kMsgDownloadBtn));
	fUploadBtn = new BButton("upload", "", new BMessage(kMsgUploadBtn));
	_SetButtonIcon(fDownloadBtn, "210.png");
	_SetButtonIcon(fUploadBtn, "211.png");
	fDownloadBtn->SetToolTip("Download the selected file");
	fUploadBtn->SetToolTip("Upload a file or a folder into this folder");
	fParentBtn = new BButton("parent", "Up", new BMessage(kMsgParentFolder));
	fParentBtn->SetToolTip("Parent folder (Backspace, Alt+Up)");
	fInfoBtn = new BButton("info", "Info", new BMessage(kMsgInfoBtn));
	fInfoBtn->SetToolTip("Get Info on the selected items (Ctrl+I)");
	fNewFolderBtn = new BButton("newfolder", "New Folder", new BMessage(kMsgNewFolderBtn));
	fNewFolderBtn->SetToolTip("Make a folder here (Ctrl+Shift+N)");
	// Shortcuts send the buttons' own messages but do not pass through the buttons, so a disabled
	// button does not stop them; the handlers test for themselves.
	AddShortcut('I', B_COMMAND_KEY, new BMessage(kMsgInfoBtn));
	AddShortcut('N', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage(kMsgNewFolderBtn));
	AddShortcut('A', B_COMMAND_KEY, new BMessage(kMsgSelectAll));

	// The panel keeps a copy of the message. It starts in the user's home folder; a folder
	// chosen in it goes up with all it holds.
	BMessenger self(this);
	BMessage chosen(kMsgUploadFile);
	BPath home;
	entry_ref homeRef;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		homeRef = entry_ref(home.Path());
	// Files and folders can be picked, but one at a time, which is why _UploadChosen reads a
	// single ref.
	fFilePanel = new BFilePanel(B_OPEN_PANEL, &self, &homeRef, B_FILE_NODE | B_DIRECTORY_NODE,
		false, &chosen, nullptr, false, true);

	fCountLabel = new BStringView("countlabel", "No files");
	fCountLabel->SetFont(be_bold_font);
	fStatus = new BStringView("status", "");

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_SMALL_SPACING)
		.SetInsets(0, 0, 0, B_USE_SMALL_INSETS)
		.AddGroup(B_HORIZONTAL, 0)
			.SetInsets(B_USE_SMALL_INSETS, B_USE_SMALL_INSETS, B_USE_SMALL_INSETS, 0)
			.Add(fDownloadBtn)
			.Add(fUploadBtn)
			.Add(fInfoBtn)
			.Add(fNewFolderBtn)
			.AddGlue()
			.Add(fParentBtn)
		.End()
		.AddGroup(B_VERTICAL, 0, 1.0)
			.Add(fHeader)
			.Add(fFileScroll, 1.0)
		.End()
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING)
			.SetInsets(B_USE_SMALL_INSETS, 0, B_USE_SMALL_INSETS, 0)
			.Add(fCountLabel)
			.Add(fStatus)
			.AddGlue()
		.End();

	// Down, Return, Backspace and Alt+Up are the list's from the start.
	fFileList->MakeFocus(true);
	_UpdateSelectionButtons();
	_FolderShown();
	if (!fPath.IsRoot()) {
		BString title;
		title.SetToFormat("Files — %s", _ShownTitlePath().String());
		SetTitle(title.String());
	}
}


// Each folder of the path as a server name is shown, so that none can mirror the rest of the
// title or show as nothing.
BString
FileListWindow::_ShownTitlePath() const
{
	BString shown;
	// Slashes go between names only: "Music" and "Live" give "Music/Live", and the root gives an
	// empty string.
	for (int32 i = 0; i < fTitlePath.CountNames(); i++) {
		if (i > 0)
			shown << "/";
		shown << ServerName::Shown(fTitlePath.NameAt(i).c_str());
	}
	return shown;
}


FileListWindow::~FileListWindow()
{
	// The rows go before the icons they point to. BListView does not delete its items, so without
	// this they would leak.
	_DeleteRows();
	delete fFilePanel;
	delete fFolderIcon;
	delete fStuffItIcon;
	delete fImageIcon;
	delete fTextIcon;
}


void
FileListWindow::MessageReceived(BMessage* message)
{
	// Drops are sorted out first: they depend on the drop point, and their codes must not be
	// mistaken for the commands below.
	if (message->WasDropped()) {
		_Dropped(message);
		return;
	}
	switch (message->what) {
		case kMsgFileEntry:
			_Fill(message);
			break;
		case kMsgFileClear:
			_DeleteRows();
			_UpdateCount();
			_UpdateSelectionButtons();
			break;
		case kMsgSelectionChanged:
			_UpdateSelectionButtons();
			break;
		case kMsgFileInvoked:
			_Invoked(message);
			break;
		case kMsgDownloadBtn:
			_DownloadSelected();
			break;
		case kMsgInfoBtn:
			_InfoSelected();
			break;
		case kMsgNewFolderBtn:
			_AskNewFolder();
			break;
		case kMsgNewFolderNamed:
			_SendCommand(kCmdMakeDir, message->GetString("text", ""));
			break;
		case kMsgDeleteSelected:
			_AskDelete();
			break;
		case kMsgDeleteConfirmed:
			_DeleteConfirmed(message);
			break;
		case kMsgMakeAlias:
			_MakeAliases();
			break;
		case kMsgSelectAll:
			_SelectAll();
			break;
		case kMsgSortColumn:
			_SortBy(message->GetInt32("column", FileColumnHeader::kColumnNone));
			break;
		case kMsgSaveInfo:
			_SaveInfo(message);
			break;
		case kHLFileInfo:
			_ShowInfo(message);
			break;
		case kHLFileChanged:
		case kHLTaskError:
		case kHLNoAnswer:
		case kMsgFileNotSent:
			_Answered(message);
			break;
		case kMsgUploadBtn:
			fFilePanel->Show();
			break;
		case kMsgParentFolder:
			_GoToParent();
			break;
		case kMsgUploadFile:
			_UploadChosen(message);
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
			_SetPrivileges(message);
			break;
		case TextEncoding::kMsgChoiceChanged:
			_ReadNamesAgain(message->GetInt32("encoding", TextEncoding::kAutomatic));
			break;
		default:
			// Shortcuts shared with the main window go to the target; the base class gets what is
			// left.
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
FileListWindow::QuitRequested()
{
	// The pointer tells the target which window closed. The window may be gone when it is read.
	BMessage closed(kMsgFileWinClosed);
	closed.AddPointer("window", this);
	fTarget.SendMessage(&closed);
	return true;
}


void
FileListWindow::_SetButtonIcon(BButton* button, const char* file)
{
	BBitmap* icon = BitmapLoader::Asset(fAssetsPath.String(), file);
	if (icon == nullptr)
		return;
	button->SetIcon(icon);
	// SetIcon makes its own copy, so the loaded bitmap can go.
	delete icon;
}


// The folder above, in this window: its rows go, and the main window asks for the new ones.
void
FileListWindow::_GoToParent()
{
	if (fPath.IsRoot())
		return;
	// Both paths step up together to keep their names in pairs.
	fPath = fPath.Parent();
	fTitlePath = fTitlePath.Parent();
	// The old rows must go now: a request joins a row's name to fPath, and with the new path it
	// would name an entry of the wrong folder.
	_DeleteRows();
	_UpdateCount();
	_UpdateSelectionButtons();
	_FolderShown();

	BMessage changed(kMsgFolderChanged);
	changed.AddPointer("window", this);
	fPath.AddTo(&changed, "path");
	fTarget.SendMessage(&changed);
}


// Run after each change of fPath or fTitlePath. It updates the Up button, the path that dragged
// rows carry and the panel's title.
void
FileListWindow::_FolderShown()
{
	fParentBtn->SetEnabled(!fPath.IsRoot());
	fFileList->SetFolder(fPath);
	BString title;
	title.SetToFormat("Upload to %s", fPath.IsRoot() ? "the server's root folder"
		: _ShownTitlePath().String());
	fFilePanel->SetTitle(title.String());
}


void
FileListWindow::_Fill(BMessage* message)
{
	// A listing is complete, so it replaces the rows instead of adding to them.
	_DeleteRows();
	// All rows join the list in one go: it is measured and laid out once.
	BList rows;
	const char* name;
	// The fields are parallel lists, and the names set the count. An entry without a type or a raw
	// name is still made, as FileItem accepts null for both.
	for (int32 i = 0; message->FindString("name", i, &name) == B_OK; i++) {
		const char* type = "";
		const char* rawName = name;
		int32 size = 0;
		message->FindString("type", i, &type);
		message->FindString("rawname", i, &rawName);
		message->FindInt32("size", i, &size);
		rows.AddItem(new FileItem(name, type, size, fFolderIcon, fStuffItIcon, fImageIcon,
			rawName, fTextIcon));
	}
	fFileList->AddList(&rows);
	// The sort works on the list's rows, so it follows AddList; a refreshed listing keeps the
	// chosen order.
	_Sort();
	_UpdateCount();
}


// Each name from the server's bytes, in the encoding now chosen: the rows' and the folders'
// of the title.
void
FileListWindow::_ReadNamesAgain(int32 choice)
{
	TextEncoding encoding((TextEncoding::Choice)choice);
	for (int32 i = 0; i < fFileList->CountItems(); i++) {
		FileItem* item = static_cast<FileItem*>(fFileList->ItemAt(i));
		// Decoding starts from the raw bytes every time, since the shown text may already have
		// lost what a wrong encoding could not read.
		BString raw(item->RawName());
		item->SetText(encoding.Decode(raw.String(), raw.Length()).String());
	}
	fFileList->Invalidate();
	// Built name by name from fPath, which keeps both paths the same length.
	std::vector<std::string> shown;
	for (int32 i = 0; i < fPath.CountNames(); i++) {
		const std::string& name = fPath.NameAt(i);
		shown.push_back(encoding.Decode(name.data(), name.size()).String());
	}
	fTitlePath = FolderPath(shown);
	_FolderShown();
	_UpdateCount();
}


void
FileListWindow::_DeleteRows()
{
	// Backwards, so that a removal does not shift the rows still to come. RemoveItem only detaches
	// the item, hence the delete.
	for (int32 i = fFileList->CountItems() - 1; i >= 0; i--)
		delete fFileList->RemoveItem(i);
}


void
FileListWindow::_UpdateCount()
{
	// No rows give "No files" in the label but "Files (0)" in a root window's title; one gives "1
	// item".
	int32 count = fFileList->CountItems();
	BString label("No files");
	if (count > 0)
		label.SetToFormat("%" PRId32 " item%s", count, count == 1 ? "" : "s");
	fCountLabel->SetText(label.String());

	BString title;
	if (fPath.IsRoot())
		title.SetToFormat("Files (%" PRId32 ")", count);
	else
		title.SetToFormat("Files — %s (%" PRId32 ")",
			_ShownTitlePath().String(), count);
	SetTitle(title.String());
}


// The row that was selected when Return or the double-click came, not the one selected now:
// keys pressed meanwhile may have moved on.
void
FileListWindow::_Invoked(BMessage* message)
{
	// The list puts "index" into its invocation message. A number no longer in the list gives
	// null, and nothing happens.
	FileItem* item = dynamic_cast<FileItem*>(fFileList->ItemAt(
		message->GetInt32("index", fFileList->CurrentSelection())));
	if (item == nullptr)
		return;
	if (!item->IsFolder()) {
		_RequestDownload(item);
		return;
	}

	BMessage open(kMsgOpenFolder);
	// The path takes the raw name and the title the shown one. This window stays at its folder;
	// the target is asked to open the other.
	fPath.Child(item->RawName()).AddTo(&open, "path");
	fTitlePath.Child(item->FileName()).AddTo(&open, "title");
	fTarget.SendMessage(&open);
}


// A double click asks for a download only where the privileges let the button.
void
FileListWindow::_RequestDownload(const FileItem* item)
{
	if (!fPrivileges.May(AccessPrivileges::kDownloadFiles))
		return;
	BMessage download(kMsgDownloadFile);
	fPath.AddTo(&download, "path");
	download.AddString("name", item->FileName());
	download.AddString("rawname", item->RawName());
	download.AddInt64("size", item->FileSize());
	download.AddBool("folder", item->IsFolder());
	fTarget.SendMessage(&download);
}


void
FileListWindow::_SetPrivileges(BMessage* message)
{
	// Stored first, because _UpdateSelectionButtons reads it. Upload and New Folder need no
	// selection and follow the privileges alone.
	fPrivileges = AccessPrivileges::FromMessage(message);
	_UpdateSelectionButtons();
	fUploadBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kUploadFiles));
	fNewFolderBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kCreateFolders));
	fFileList->SetPrivileges(fPrivileges);
}


// Info and Download act on the selected rows: without one there is nothing to ask for.
void
FileListWindow::_UpdateSelectionButtons()
{
	bool selected = fFileList->CurrentSelection() >= 0;
	fInfoBtn->SetEnabled(selected);
	fDownloadBtn->SetEnabled(selected && fPrivileges.May(AccessPrivileges::kDownloadFiles));
}


void
FileListWindow::_UploadChosen(BMessage* message)
{
	entry_ref ref;
	if (message->FindRef("refs", &ref) != B_OK)
		return;
	// False leaves a symbolic link unresolved, so the link itself is what gets looked at.
	BEntry entry(&ref, false);
	_Upload(&entry, fPath);
}


// The pointers are good only until the rows are next deleted, so callers use them at once and do
// not keep them.
std::vector<FileItem*>
FileListWindow::_SelectedItems() const
{
	std::vector<FileItem*> items;
	for (int32 i = 0, index; (index = fFileList->CurrentSelection(i)) >= 0; i++) {
		FileItem* item = dynamic_cast<FileItem*>(fFileList->ItemAt(index));
		if (item != nullptr)
			items.push_back(item);
	}
	return items;
}


FileItem*
FileListWindow::_ItemNamed(const char* rawName) const
{
	for (int32 i = 0; i < fFileList->CountItems(); i++) {
		FileItem* item = dynamic_cast<FileItem*>(fFileList->ItemAt(i));
		if (item != nullptr && strcmp(item->RawName(), rawName) == 0)
			return item;
	}
	return nullptr;
}


// The main window sends the request and hands its answer back to this window.
void
FileListWindow::_SendCommand(uint32 command, const char* name, BMessage* fields,
	const FolderPath* folder)
{
	if (name == nullptr || name[0] == '\0')
		return;
	BMessage request(fields != nullptr ? *fields : BMessage());
	request.what = kMsgFileCommand;
	request.AddInt32("command", (int32)command);
	(folder != nullptr ? *folder : fPath).AddTo(&request, "path");
	request.AddString("name", name);
	request.AddPointer("window", this);
	fTarget.SendMessage(&request);
}


void
FileListWindow::_DownloadSelected()
{
	for (FileItem* item : _SelectedItems())
		_RequestDownload(item);
}


void
FileListWindow::_InfoSelected()
{
	for (FileItem* item : _SelectedItems())
		_SendCommand(kCmdGetFileInfo, item->RawName());
}


// A folder's size is its item count, which only its listing tells.
void
FileListWindow::_ShowInfo(BMessage* info)
{
	// The row may have gone since the request; then the count is unknown and -1 is passed.
	FileItem* item = _ItemNamed(info->GetString("name", ""));
	int32 items = item != nullptr && item->IsFolder() ? item->FileSize() : -1;
	bool folder = info->GetBool("folder", false);
	// Files and folders have separate privileges for renaming and commenting, and the answer, not
	// the row, says which this is.
	bool mayRename = fPrivileges.May(folder ? AccessPrivileges::kRenameFolders
		: AccessPrivileges::kRenameFiles);
	bool mayComment = fPrivileges.May(folder ? AccessPrivileges::kCommentFolders
		: AccessPrivileges::kCommentFiles);
	FileInfoWindow* window = new FileInfoWindow(*info, items, mayRename, mayComment,
		BMessenger(this));
	window->Show();
}


void
FileListWindow::_AskNewFolder()
{
	// The shortcut gets here even when the button is disabled.
	if (!fNewFolderBtn->IsEnabled())
		return;
	PromptWindow* prompt = new PromptWindow("New Folder", "Name of the new folder:", "Make",
		"Name:", "untitled folder", BMessenger(this), BMessage(kMsgNewFolderNamed));
	prompt->Show();
}


void
FileListWindow::_AskDelete()
{
	std::vector<FileItem*> items = _SelectedItems();
	bool deletes = fPrivileges.May(AccessPrivileges::kDeleteFiles)
		|| fPrivileges.May(AccessPrivileges::kDeleteFolders);
	// The Delete key arrives here whatever the privileges, so they are checked again. One of the
	// two is enough, as in the list's menu.
	if (items.empty() || !deletes)
		return;
	// Names are stored, not item pointers, because a new listing can delete the rows while the
	// prompt is open.
	BMessage confirmed(kMsgDeleteConfirmed);
	for (FileItem* item : items)
		confirmed.AddString("name", item->RawName());
	BString question;
	if (items.size() == 1)
		question.SetToFormat("Delete %s? It cannot be undone.", items[0]->FileName());
	else
		question.SetToFormat("Delete %zu items? It cannot be undone.", items.size());
	PromptWindow* prompt = new PromptWindow("Delete", question.String(), "Delete", nullptr,
		nullptr, BMessenger(this), confirmed);
	prompt->Show();
}


void
FileListWindow::_DeleteConfirmed(BMessage* message)
{
	const char* name;
	for (int32 i = 0; message->FindString("name", i, &name) == B_OK; i++)
		_SendCommand(kCmdDeleteFile, name);
}


void
FileListWindow::_SaveInfo(BMessage* message)
{
	// Only fields that are present are copied. An added empty "newname" or "comment" would read as
	// a change rather than as nothing to change.
	BMessage fields;
	const char* text;
	if (message->FindString("newname", &text) == B_OK)
		fields.AddString("newname", text);
	if (message->FindString("comment", &text) == B_OK)
		fields.AddString("comment", text);
	_SendCommand(kCmdSetFileInfo, message->GetString("name", ""), &fields);
}


// The alias goes beside the original as "NAME alias"; a server that takes no name of the
// alias's own refuses it there, and says so.
void
FileListWindow::_MakeAliases()
{
	for (FileItem* item : _SelectedItems()) {
		// The destination is the folder shown. "name" carries the raw bytes, while the new name is
		// built from the shown text: "notes" becomes "notes alias".
		BMessage fields;
		fPath.AddTo(&fields, "destination");
		fields.AddString("newname", BString(item->FileName()) << " alias");
		_SendCommand(kCmdMakeAlias, item->RawName(), &fields);
	}
}


void
FileListWindow::_SelectAll()
{
	if (fFileList->CountItems() > 0)
		fFileList->Select(0, fFileList->CountItems() - 1);
}


// The same column again reverses the order.
void
FileListWindow::_SortBy(int32 column)
{
	if (column == FileColumnHeader::kColumnNone)
		return;
	// Must be worked out before fSortColumn is overwritten, or every click would reverse. Size,
	// Size, Kind gives ascending, reversed, ascending.
	fSortReversed = column == fSortColumn ? !fSortReversed : false;
	fSortColumn = column;
	fHeader->SetSorting(fSortColumn, fSortReversed);
	_Sort();
}


// Folders come first whichever way the rest goes.
void
FileListWindow::_Sort()
{
	if (fSortColumn == FileColumnHeader::kColumnNone || fFileList->CountItems() < 2)
		return;
	std::vector<FileItem*> items;
	for (int32 i = 0; i < fFileList->CountItems(); i++)
		items.push_back(static_cast<FileItem*>(fFileList->ItemAt(i)));
	int32 column = fSortColumn;
	bool reversed = fSortReversed;
	std::stable_sort(items.begin(), items.end(), [column, reversed](FileItem* a, FileItem* b) {
		// Decided before the direction is applied, which is what keeps folders on top in a
		// reversed order.
		if (a->IsFolder() != b->IsFolder())
			return a->IsFolder();
		int order = 0;
		// Compared unsigned, so a size of 2 GiB or more, negative as int32, sorts above the
		// smaller ones.
		if (column == FileColumnHeader::kColumnSize)
			order = a->FileSize() == b->FileSize() ? 0 : (uint32)a->FileSize()
				< (uint32)b->FileSize() ? -1 : 1;
		else if (column == FileColumnHeader::kColumnKind)
			order = strcasecmp(a->KindText().String(), b->KindText().String());
		// Sorting by name leaves order at 0 until here; for the other columns the name settles
		// ties. Case is ignored.
		if (order == 0)
			order = strcasecmp(a->FileName(), b->FileName());
		// Equal rows must give false both ways, as the sort needs a strict order; >= here would
		// break it.
		return reversed ? order > 0 : order < 0;
	});
	BList rows;
	for (FileItem* item : items)
		rows.AddItem(item);
	// MakeEmpty detaches the rows without deleting them, so the same items can be added back in
	// order.
	fFileList->MakeEmpty();
	fFileList->AddList(&rows);
}


// The server's refusal, or the line that tells it did not answer, is what the user reads;
// a request done clears it.
void
FileListWindow::_Answered(BMessage* answer)
{
	// kHLFileChanged matches neither case below, so the empty text wipes the last error.
	BString status;
	if (answer->what == kHLTaskError || answer->what == kMsgFileNotSent)
		status = answer->GetString("error", "");
	else if (answer->what == kHLNoAnswer)
		status << "The server did not answer: " << answer->GetString("what", "");
	_SetStatus(status.String());
}


void
FileListWindow::_SetStatus(const char* text)
{
	fStatus->SetText(text);
}


// The Up button stands for the folder above, a folder row for that folder; anywhere else in
// the window is the folder it shows.
FolderPath
FileListWindow::_DropDestination(BPoint screenPoint) const
{
	// At the root the button is disabled and there is no folder above, so the drop falls through
	// to the list.
	if (fParentBtn->IsEnabled()
		&& fParentBtn->Bounds().Contains(fParentBtn->ConvertFromScreen(screenPoint)))
		return fPath.Parent();
	// Each view converts the screen point for itself. Away from the rows IndexOf gives -1 and the
	// item is null.
	FileItem* item = dynamic_cast<FileItem*>(fFileList->ItemAt(
		fFileList->IndexOf(fFileList->ConvertFromScreen(screenPoint))));
	if (item == nullptr || !item->IsFolder())
		return fPath;
	return fPath.Child(item->RawName());
}


void
FileListWindow::_Dropped(BMessage* message)
{
	FolderPath destination = _DropDestination(message->DropPoint());
	if (message->what == FileListView::kMsgDragRows)
		_MoveDropped(message, destination);
	else if (message->what == B_SIMPLE_DATA)
		_UploadDropped(message, destination);
}


// Rows of a folder window of this server, dropped here. Nothing moves into the folder it is
// in, nor a folder into itself.
void
FileListWindow::_MoveDropped(BMessage* message, const FolderPath& destination)
{
	// The rows may come from another window, so their own folder goes along as the source instead
	// of fPath.
	FolderPath source = FolderPath::From(*message, "path");
	const char* name;
	for (int32 i = 0; message->FindString("name", i, &name) == B_OK; i++) {
		// Checked for each row: of two folders dropped on one of them, the other still moves.
		if (destination == source || source.Child(name).Contains(destination))
			continue;
		BMessage fields;
		destination.AddTo(&fields, "destination");
		_SendCommand(kCmdMoveFile, name, &fields, &source);
	}
}


void
FileListWindow::_UploadDropped(BMessage* message, const FolderPath& destination)
{
	entry_ref ref;
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		BEntry entry(&ref, false);
		_Upload(&entry, destination);
	}
}


void
FileListWindow::_Upload(BEntry* entry, const FolderPath& destination)
{
	BPath path;
	if (entry->GetPath(&path) != B_OK)
		return;
	off_t size = 0;
	// A folder is sent with size 0, and a size that cannot be read counts as 0 too; neither stops
	// the upload.
	if (entry->IsDirectory() || entry->GetSize(&size) != B_OK)
		size = 0;
	BMessage upload(kMsgUploadFile);
	destination.AddTo(&upload, "path");
	upload.AddString("name", entry->Name());
	upload.AddString("localpath", path.Path());
	upload.AddInt64("size", (int64)size);
	if (entry->IsDirectory())
		upload.AddBool("folder", true);
	fTarget.SendMessage(&upload);
}
