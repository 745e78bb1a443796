/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_INFO_WINDOW_H
#define FILE_INFO_WINDOW_H

#include <Message.h>
#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "FolderPath.h"
#include "WindowMessages.h"

class BButton;
class BGroupView;
class BStringView;
class BTextControl;

// What a server says of one file or folder, titled "Info — NAME": kind, creator, size (a
// folder's item count, from its listing), dates and comment. The name and the comment can be
// edited where the user may change them; Save posts kMsgSaveInfo to the folder window with
// "path" and "name" (the server's bytes), and "newname" and "comment" for what was changed.
// An answer that names nothing real (size 0, no dates) says so.
class FileInfoWindow : public BWindow {
public:
	enum {
		kMsgSaveButton = 'fisb'
	};

	// info: a kHLFileInfo notification; items: a folder's entries, -1 when unknown.
	FileInfoWindow(const BMessage& info, int32 items, bool mayRename, bool mayComment,
		BMessenger folderWindow);

	void MessageReceived(BMessage* message) override;

	static BString DateText(const BMessage& info, const char* field);

private:
	void _AddRow(BGroupView* parent, const char* label, const char* value, const char* name,
		float labelWidth);
	BString _SizeText(const BMessage& info, int32 items) const;
	void _Save();

	BTextControl* fName;
	BTextControl* fComment;
	BButton* fSave;
	BMessenger fFolderWindow;
	FolderPath fPath;
	BString fRawName;
	BString fShownName;
	BString fShownComment;
};

#endif // FILE_INFO_WINDOW_H
