/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * One server folder in a window of its own: its files and sub-folders as
 * rows, with buttons to download the selected file and to upload a local
 * one. The window never talks to the client; its requests go to the main
 * window, which routes each listing back to the window of its folder.
 */
#ifndef FILE_LIST_WINDOW_H
#define FILE_LIST_WINDOW_H

#include <vector>

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "FileListView.h"
#include "FolderPath.h"
#include "WindowMessages.h"

class BBitmap;
class BButton;
class BEntry;
class BFilePanel;
class BLooper;
class BScrollView;
class BStringView;
class FileColumnHeader;
class FileItem;

class FileListWindow : public BWindow {
public:
	enum {
		kMsgFileClear = 'flcl',
		kMsgFileInvoked = 'flin',
		kMsgDownloadBtn = FileListView::kMsgDownload,
		kMsgUploadBtn = 'flub',
		// The parent-folder button, Backspace and Alt+Up.
		kMsgParentFolder = 'flpa',
		kMsgInfoBtn = FileListView::kMsgInfo,
		kMsgNewFolderBtn = 'flnb',
		kMsgNewFolderNamed = 'flnn',
		kMsgDeleteSelected = 'flds',
		kMsgDeleteConfirmed = 'fldc',
		kMsgMakeAlias = FileListView::kMsgAlias,
		kMsgSelectAll = 'flsa',
		kMsgSelectionChanged = 'flsc',
		kMsgSortColumn = 'flso'
	};

	// The path is the server's names, as requests and listings carry them; the
	// title shows them decoded, titlePath's names (the path itself when it has
	// not as many).
	FileListWindow(BRect frame, BLooper* target, const FolderPath& path, const char* assetsPath,
		const FolderPath& titlePath = FolderPath());
	virtual ~FileListWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	const FolderPath& Path() const { return fPath; }

private:
	BString _ShownTitlePath() const;
	void _SetButtonIcon(BButton* button, const char* file);
	void _GoToParent();
	// The title, the upload panel's title and the parent button follow the folder shown.
	void _FolderShown();
	void _Fill(BMessage* message);
	void _DeleteRows();
	void _ReadNamesAgain(int32 choice);
	void _UpdateCount();
	void _Invoked(BMessage* message);
	void _RequestDownload(const FileItem* item);
	void _UploadChosen(BMessage* message);
	void _SetPrivileges(BMessage* message);
	void _UpdateSelectionButtons();

	std::vector<FileItem*> _SelectedItems() const;
	FileItem* _ItemNamed(const char* rawName) const;
	// In this window's folder unless another is given.
	void _SendCommand(uint32 command, const char* name, BMessage* fields = nullptr,
		const FolderPath* folder = nullptr);
	FolderPath _DropDestination(BPoint screenPoint) const;
	void _Dropped(BMessage* message);
	void _MoveDropped(BMessage* message, const FolderPath& destination);
	void _UploadDropped(BMessage* message, const FolderPath& destination);
	void _Upload(BEntry* entry, const FolderPath& destination);
	void _DownloadSelected();
	void _InfoSelected();
	void _ShowInfo(BMessage* info);
	void _AskNewFolder();
	void _AskDelete();
	void _DeleteConfirmed(BMessage* message);
	void _SaveInfo(BMessage* message);
	void _MakeAliases();
	void _SelectAll();
	void _SortBy(int32 column);
	void _Sort();
	void _Answered(BMessage* answer);
	void _SetStatus(const char* text);

	FileListView* fFileList;
	BScrollView* fFileScroll;
	BButton* fDownloadBtn;
	BButton* fUploadBtn;
	BButton* fParentBtn;
	BButton* fInfoBtn;
	BButton* fNewFolderBtn;
	FileColumnHeader* fHeader;
	BStringView* fStatus;
	// The column the rows are sorted by; the server's order until the user picks one.
	int32 fSortColumn;
	bool fSortReversed;
	BStringView* fCountLabel;
	// Through a messenger: a window closing late may outlive the main window.
	BMessenger fTarget;
	FolderPath fPath;
	// The same folders' names as the window shows them.
	FolderPath fTitlePath;
	BString fAssetsPath;
	BBitmap* fFolderIcon;
	BBitmap* fStuffItIcon;
	BBitmap* fImageIcon;
	BBitmap* fTextIcon;
	BFilePanel* fFilePanel;
	AccessPrivileges fPrivileges;
};

#endif // FILE_LIST_WINDOW_H
