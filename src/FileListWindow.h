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

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "AccessPrivileges.h"

class BBitmap;
class BButton;
class BFilePanel;
class BListView;
class BLooper;
class BScrollView;
class BStringView;
class FileItem;

class FileListWindow : public BWindow {
public:
	enum {
		kMsgFileEntry = 'flen',
		kMsgFileClear = 'flcl',
		kMsgOpenFolder = 'flof',
		kMsgFileInvoked = 'flin',
		kMsgFileWinClosed = 'fwcl',
		kMsgDownloadFile = 'fldl',
		kMsgDownloadBtn = 'fldb',
		kMsgUploadBtn = 'flub',
		// The parent-folder button, Backspace and Alt+Up.
		kMsgParentFolder = 'flpa',
		// To the main window: the window now shows "path" (string); "window" (pointer).
		kMsgFolderChanged = 'flch',
		// From the file panel to the window, and from the window to the
		// main window.
		kMsgUploadFile = 'flup'
	};

	// The path is the server's bytes, as requests and listings carry it; the
	// title shows it decoded (the path itself when none is given).
	FileListWindow(BRect frame, BLooper* target, const char* path, const char* assetsPath,
		const char* titlePath = nullptr);
	virtual ~FileListWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	const char* Path() const { return fPath.String(); }

private:
	void _SetButtonIcon(BButton* button, const char* file);
	void _GoToParent();
	// The title, the upload panel's title and the parent button follow the folder shown.
	void _FolderShown();
	void _Fill(BMessage* message);
	void _DeleteRows();
	void _UpdateCount();
	FileItem* _SelectedItem() const;
	void _Invoked();
	void _RequestDownload(const FileItem* item);
	void _UploadChosen(BMessage* message);
	void _SetPrivileges(BMessage* message);

	BListView* fFileList;
	BScrollView* fFileScroll;
	BButton* fDownloadBtn;
	BButton* fUploadBtn;
	BButton* fParentBtn;
	BStringView* fCountLabel;
	// Through a messenger: a window closing late may outlive the main window.
	BMessenger fTarget;
	BString fPath;
	BString fTitlePath;
	BString fAssetsPath;
	BBitmap* fFolderIcon;
	BBitmap* fStuffItIcon;
	BBitmap* fImageIcon;
	BFilePanel* fFilePanel;
	AccessPrivileges fPrivileges;
};

#endif // FILE_LIST_WINDOW_H
