/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileListView.h"

#include <InterfaceDefs.h>
#include <Window.h>


FileListView::FileListView(const char* name, uint32 parentCommand)
	:
	BListView(name, B_SINGLE_SELECTION_LIST),
	fParentCommand(parentCommand)
{
}


void
FileListView::KeyDown(const char* bytes, int32 numBytes)
{
	bool parent = numBytes == 1 && (bytes[0] == B_BACKSPACE
		|| (bytes[0] == B_UP_ARROW && (modifiers() & B_OPTION_KEY) != 0));
	if (!parent) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	if (Window() != nullptr)
		Window()->PostMessage(fParentCommand);
}
