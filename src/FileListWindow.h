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
#include <StringItem.h>
#include <String.h>
#include <Window.h>

class BBitmap;
class BButton;
class BFilePanel;
class BListView;
class BLooper;
class BScrollView;
class BStringView;

// One folder entry: a small picture for its kind, the name, and its size
// (or "folder") at the right. The name shown is decoded; requests for the
// entry carry the server's own bytes for it (the raw name, the shown one
// when none is given).
class FileItem : public BStringItem {
public:
	FileItem(const char* name, const char* type, const char* creator, int32 size,
		BBitmap* folderIcon, BBitmap* stuffitIcon, BBitmap* imageIcon,
		const char* rawName = nullptr);
	virtual ~FileItem();

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// As tall as a string row and as wide as the list: the size column sits at the row's
	// right edge and the list never scrolls sideways, so the name is not measured.
	void Update(BView* owner, const BFont* font) override;

	const char* FileName() const { return Text(); }
	const char* RawName() const { return fRawName.String(); }
	const char* FileType() const { return fType; }
	const char* FileCreator() const { return fCreator; }
	int32 FileSize() const { return fSize; }
	bool IsFolder() const;

	// The right column's text for a file of this many bytes.
	static BString FormatSize(int32 size);

private:
	bool _IsStuffIt() const;
	bool _IsImage() const;
	bool _HasExtension(const char* extension) const;
	// Draws the picture or marker; returns where the name starts.
	float _DrawPicture(BView* owner, BRect frame);

	BString fRawName;
	char fType[5];
	char fCreator[5];
	int32 fSize;
	BBitmap* fFolderIcon;
	BBitmap* fStuffItIcon;
	BBitmap* fImageIcon;
};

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
};

#endif // FILE_LIST_WINDOW_H
