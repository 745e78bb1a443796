/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_LIST_VIEW_H
#define FILE_LIST_VIEW_H

#include <ListView.h>

#include "AccessPrivileges.h"
#include "FolderPath.h"

class BPopUpMenu;

// The rows of a folder window; several can be selected. Backspace and Alt+Up post the
// window's parent-folder message to it, Delete its delete message; every other key moves and
// invokes the selection as in any list. A click of the secondary button opens the rows'
// menu: Get Info, Download, Make Alias and Delete, greyed where the privileges forbid them.
// Dragging selected rows drags kMsgDragRows: "path", the folder shown, and a "name" for each
// row (the server's bytes).
class FileListView : public BListView {
public:
	enum {
		kMsgInfo = 'flib',
		kMsgDownload = 'fldb',
		kMsgAlias = 'flma',
		kMsgDragRows = 'flmv'
	};

	FileListView(const char* name, uint32 parentCommand, uint32 deleteCommand);

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MouseDown(BPoint where) override;
	bool InitiateDrag(BPoint point, int32 index, bool wasSelected) override;
	// The folder the rows are in, for what is dragged from them.
	void SetFolder(const FolderPath& path) { fFolder = path; }

	void SetPrivileges(const AccessPrivileges& privileges) { fPrivileges = privileges; }
	BPopUpMenu* BuildMenu() const;

private:
	uint32 fParentCommand;
	uint32 fDeleteCommand;
	AccessPrivileges fPrivileges;
	FolderPath fFolder;
};

#endif // FILE_LIST_VIEW_H
