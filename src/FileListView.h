/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_LIST_VIEW_H
#define FILE_LIST_VIEW_H

#include <ListView.h>

// The rows of a folder window. Backspace and Alt+Up post the window's parent-folder message
// to it; every other key moves and invokes the selection as in any list.
class FileListView : public BListView {
public:
	FileListView(const char* name, uint32 parentCommand);

	void KeyDown(const char* bytes, int32 numBytes) override;

private:
	uint32 fParentCommand;
};

#endif // FILE_LIST_VIEW_H
