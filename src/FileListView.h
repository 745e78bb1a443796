/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_LIST_VIEW_H
#define FILE_LIST_VIEW_H

#include <ListView.h>

#include "AccessPrivileges.h"

class BPopUpMenu;

// The rows of a folder window; several can be selected. Backspace and Alt+Up post the
// window's parent-folder message to it, Delete its delete message; every other key moves and
// invokes the selection as in any list. A click of the secondary button opens the rows'
// menu: Get Info, Download, Make Alias and Delete, greyed where the privileges forbid them.
class FileListView : public BListView {
public:
	enum {
		kMsgInfo = 'flib',
		kMsgDownload = 'fldb',
		kMsgAlias = 'flma'
	};

	FileListView(const char* name, uint32 parentCommand, uint32 deleteCommand);

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MouseDown(BPoint where) override;

	void SetPrivileges(const AccessPrivileges& privileges) { fPrivileges = privileges; }
	BPopUpMenu* BuildMenu() const;

private:
	uint32 fParentCommand;
	uint32 fDeleteCommand;
	AccessPrivileges fPrivileges;
};

#endif // FILE_LIST_VIEW_H
