/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileListWindow.h"

#include <cinttypes>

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
#include "FileItem.h"
#include "FileListView.h"
#include "MainShortcuts.h"


// Shows one server folder as a list of rows and turns clicks, keys and panel choices into messages
// for the main window. A listing arrives as a single message that replaces the rows, while
// opening, downloading, uploading and moving up go out through the target messenger. Two paths
// move in step: the raw one goes into requests, the decoded one into titles. Privileges arrive as
// a message too and are kept as the enabled state of the buttons. The rows share icons owned by
// the window, so the window frees both itself.
FileListWindow::FileListWindow(BRect frame, BLooper* target, const char* path,
	const char* assetsPath, const char* titlePath)
	:
	BWindow(frame, "Files", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fFileList(nullptr),
	fFileScroll(nullptr),
	fDownloadBtn(nullptr),
	fUploadBtn(nullptr),
	fParentBtn(nullptr),
	fCountLabel(nullptr),
	fTarget(target),
	fPath(path != nullptr ? path : ""),
	fTitlePath(titlePath != nullptr ? titlePath : fPath.String()),
	fAssetsPath(assetsPath != nullptr ? assetsPath : ""),
	fFolderIcon(nullptr),
	fStuffItIcon(nullptr),
	fImageIcon(nullptr),
	fFilePanel(nullptr)
{
	MainShortcuts::AddTo(this);
	fFolderIcon = BitmapLoader::Asset(fAssetsPath.String(), "401.png");
	fStuffItIcon = BitmapLoader::Asset(fAssetsPath.String(), "403.png");
	fImageIcon = BitmapLoader::Asset(fAssetsPath.String(), "406.png");

	fFileList = new FileListView("filelist", kMsgParentFolder);
	fFileList->SetInvocationMessage(new BMessage(kMsgFileInvoked));
	fFileScroll = new BScrollView("filescroll", fFileList, 0, false, true, B_FANCY_BORDER);
	fDownloadBtn = new BButton("download", "", new BMessage(kMsgDownloadBtn));
	fUploadBtn = new BButton("upload", "", new BMessage(kMsgUploadBtn));
	_SetButtonIcon(fDownloadBtn, "210.png");
	_SetButtonIcon(fUploadBtn, "211.png");
	fDownloadBtn->SetToolTip("Download the selected file");
	fUploadBtn->SetToolTip("Upload a file into this folder");
	fParentBtn = new BButton("parent", "Up", new BMessage(kMsgParentFolder));
	fParentBtn->SetToolTip("Parent folder (Backspace, Alt+Up)");

	// The panel keeps a copy of the message. It starts in the user's home folder.
	BMessenger self(this);
	BMessage chosen(kMsgUploadFile);
	BPath home;
	entry_ref homeRef;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		homeRef = entry_ref(home.Path());
	// Takes one file at a time and hides after a choice, so this one panel serves each Show().
	fFilePanel = new BFilePanel(B_OPEN_PANEL, &self, &homeRef, B_FILE_NODE, false, &chosen,
		nullptr, false, true);

	fCountLabel = new BStringView("countlabel", "No files");
	fCountLabel->SetFont(be_bold_font);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_SMALL_SPACING)
		.SetInsets(0, 0, 0, B_USE_SMALL_INSETS)
		.AddGroup(B_HORIZONTAL, 0)
			.SetInsets(B_USE_SMALL_INSETS, B_USE_SMALL_INSETS, B_USE_SMALL_INSETS, 0)
			.Add(fDownloadBtn)
			.Add(fUploadBtn)
			.AddGlue()
			.Add(fParentBtn)
		.End()
		.Add(fFileScroll, 1.0)
		.AddGroup(B_HORIZONTAL, 0)
			.SetInsets(B_USE_SMALL_INSETS, 0, B_USE_SMALL_INSETS, 0)
			.Add(fCountLabel)
			.AddGlue()
		.End();

	// Down, Return, Backspace and Alt+Up are the list's from the start.
	fFileList->MakeFocus(true);
	// Needs the parent button and the file panel to exist already, as it changes both.
	_FolderShown();
	if (!fPath.IsEmpty()) {
		BString title;
		title.SetToFormat("Files — %s", fTitlePath.String());
		SetTitle(title.String());
	}
}


FileListWindow::~FileListWindow()
{
	// A BListView does not own its items, so the rows are freed here, before the icons they were
	// given and while the list still exists.
	_DeleteRows();
	delete fFilePanel;
	delete fFolderIcon;
	delete fStuffItIcon;
	delete fImageIcon;
}


void
FileListWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgFileEntry:
			_Fill(message);
			break;
		case kMsgFileClear:
			_DeleteRows();
			_UpdateCount();
			break;
		case kMsgFileInvoked:
			_Invoked();
			break;
		case kMsgDownloadBtn:
		{
			// The button can be pressed with nothing selected or with a folder selected; both are
			// ignored.
			FileItem* item = _SelectedItem();
			if (item != nullptr && !item->IsFolder())
				_RequestDownload(item);
			break;
		}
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
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
FileListWindow::QuitRequested()
{
	BMessage closed(kMsgFileWinClosed);
	// Returning true lets the window be deleted, perhaps before this message is read, so the
	// pointer serves to identify the window, not to call it.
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
	// SetIcon() makes its own copy, so the loaded bitmap is still ours to delete.
	delete icon;
}


// The folder above, in this window: its rows go, and the main window asks for the new ones.
void
FileListWindow::_GoToParent()
{
	if (fPath.IsEmpty())
		return;
	int32 slash = fPath.FindLast('/');
	int32 titleSlash = fTitlePath.FindLast('/');
	// "docs/new" becomes "docs"; "docs" has no slash and becomes empty, which stands for the root.
	fPath.Truncate(slash < 0 ? 0 : slash);
	fTitlePath.Truncate(titleSlash < 0 || fPath.IsEmpty() ? 0 : titleSlash);
	// A title with fewer levels than the path runs out first: path "a/b" with title "X" leaves "a"
	// and nothing, so the raw path is shown instead.
	if (fTitlePath.IsEmpty())
		fTitlePath = fPath;
	_DeleteRows();
	// Runs after the paths have changed, since it also builds the window title from them.
	_UpdateCount();
	_FolderShown();

	BMessage changed(kMsgFolderChanged);
	changed.AddPointer("window", this);
	changed.AddString("path", fPath);
	fTarget.SendMessage(&changed);
}


void
FileListWindow::_FolderShown()
{
	fParentBtn->SetEnabled(!fPath.IsEmpty());
	BString title;
	title.SetToFormat("Upload to %s", fPath.IsEmpty() ? "the server's root folder"
		: fTitlePath.String());
	fFilePanel->SetTitle(title.String());
}


void
FileListWindow::_Fill(BMessage* message)
{
	_DeleteRows();
	// All rows join the list in one go: it is measured and laid out once.
	BList rows;
	const char* name;
	// The fields are parallel arrays matched by index, and "name" sets the number of rows. Three
	// names with only two sizes give the third row size 0, whichever row lacked one, so a sender
	// must add a value for each row.
	for (int32 i = 0; message->FindString("name", i, &name) == B_OK; i++) {
		const char* type = "";
		const char* creator = "";
		const char* rawName = name;
		int32 size = 0;
		message->FindString("type", i, &type);
		message->FindString("creator", i, &creator);
		message->FindString("rawname", i, &rawName);
		message->FindInt32("size", i, &size);
		rows.AddItem(new FileItem(name, type, creator, size, fFolderIcon, fStuffItIcon,
			fImageIcon, rawName));
	}
	// Only the pointers are copied; the local BList does not delete the rows when it goes out of
	// scope.
	fFileList->AddList(&rows);
	_UpdateCount();
}


void
FileListWindow::_DeleteRows()
{
	// Goes from the end so that removing a row does not shift the ones still to come. RemoveItem()
	// only detaches the row and hands it back.
	for (int32 i = fFileList->CountItems() - 1; i >= 0; i--)
		delete fFileList->RemoveItem(i);
}


void
FileListWindow::_UpdateCount()
{
	int32 count = fFileList->CountItems();
	BString label("No files");
	// One row gives "1 item", three give "3 items".
	if (count > 0)
		label.SetToFormat("%" PRId32 " item%s", count, count == 1 ? "" : "s");
	fCountLabel->SetText(label.String());

	BString title;
	if (fPath.IsEmpty())
		title.SetToFormat("Files (%" PRId32 ")", count);
	else
		title.SetToFormat("Files — %s (%" PRId32 ")", fTitlePath.String(), count);
	SetTitle(title.String());
}


FileItem*
FileListWindow::_SelectedItem() const
{
	int32 selection = fFileList->CurrentSelection();
	if (selection < 0)
		return nullptr;
	return dynamic_cast<FileItem*>(fFileList->ItemAt(selection));
}


void
FileListWindow::_Invoked()
{
	FileItem* item = _SelectedItem();
	if (item == nullptr)
		return;
	if (!item->IsFolder()) {
		_RequestDownload(item);
		return;
	}

	BString subPath;
	BString subTitle;
	// At the root there is no leading slash: "docs" opens as "docs", and "new" inside it as
	// "docs/new". _GoToParent() relies on this form to reach the empty root path.
	if (fPath.IsEmpty()) {
		subPath = item->RawName();
		subTitle = item->FileName();
	} else {
		subPath.SetToFormat("%s/%s", fPath.String(), item->RawName());
		subTitle.SetToFormat("%s/%s", fTitlePath.String(), item->FileName());
	}
	// This window keeps its own folder; only the request carries the new path.
	BMessage open(kMsgOpenFolder);
	open.AddString("path", subPath);
	open.AddString("title", subTitle);
	fTarget.SendMessage(&open);
}


// A double click asks for a download only where the button would.
void
FileListWindow::_RequestDownload(const FileItem* item)
{
	if (!fDownloadBtn->IsEnabled())
		return;
	BMessage download(kMsgDownloadFile);
	download.AddString("path", fPath);
	download.AddString("name", item->FileName());
	download.AddString("rawname", item->RawName());
	fTarget.SendMessage(&download);
}


void
FileListWindow::_SetPrivileges(BMessage* message)
{
	fPrivileges = AccessPrivileges::FromMessage(message);
	// _RequestDownload() reads this enabled state, so it governs double clicks as well as the
	// button.
	fDownloadBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kDownloadFiles));
	fUploadBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kUploadFiles));
}


void
FileListWindow::_UploadChosen(BMessage* message)
{
	entry_ref ref;
	if (message->FindRef("refs", &ref) != B_OK)
		return;

	// Does not follow a symbolic link: the name and path sent are those of the link itself.
	BEntry entry(&ref, false);
	BPath path;
	if (entry.GetPath(&path) != B_OK)
		return;
	off_t size = 0;
	// An unreadable size does not stop the request; it goes out with 0.
	if (entry.GetSize(&size) != B_OK)
		size = 0;

	BMessage upload(kMsgUploadFile);
	upload.AddString("path", fPath);
	upload.AddString("name", entry.Name());
	upload.AddString("localpath", path.Path());
	upload.AddInt64("size", (int64)size);
	fTarget.SendMessage(&upload);
}
