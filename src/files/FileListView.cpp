/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileListView.h"

#include <InterfaceDefs.h>
#include <ListItem.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "FileItem.h"


// Extends a list with keys, a context menu and drags that act on the selected rows. It carries out
// nothing itself: keys and menu items send messages to the window, and a drag carries the names
// away with it. The folder and privileges used are those last set, so the owner must renew them
// when they change. Rows must be FileItems, as dragging casts without a check.
FileListView::FileListView(const char* name, uint32 parentCommand, uint32 deleteCommand)
	:
	BListView(name, B_MULTIPLE_SELECTION_LIST),
	fParentCommand(parentCommand),
	fDeleteCommand(deleteCommand)
{
}


void
FileListView::KeyDown(const char* bytes, int32 numBytes)
{
	// Only single-byte keys count, and Up needs the Option modifier; a plain Up still moves the
	// selection.
	bool parent = numBytes == 1 && (bytes[0] == B_BACKSPACE
		|| (bytes[0] == B_UP_ARROW && (modifiers() & B_OPTION_KEY) != 0));
	bool erase = numBytes == 1 && bytes[0] == B_DELETE;
	if (!parent && !erase) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	if (Window() != nullptr)
		Window()->PostMessage(parent ? fParentCommand : fDeleteCommand);
}


void
FileListView::MouseDown(BPoint where)
{
	BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
	int32 buttons = current != nullptr ? current->GetInt32("buttons", 0) : 0;
	// With nothing selected the menu would have no rows to act on, so the click is handled as
	// usual.
	if ((buttons & B_SECONDARY_MOUSE_BUTTON) == 0 || CurrentSelection() < 0) {
		BListView::MouseDown(where);
		return;
	}
	BuildMenu()->Go(ConvertToScreen(where), true, false, true);
}


bool
FileListView::InitiateDrag(BPoint, int32 index, bool)
{
	BMessage drag(kMsgDragRows);
	fFolder.AddTo(&drag, "path");
	for (int32 i = 0, selected; (selected = CurrentSelection(i)) >= 0; i++) {
		BListItem* item = ItemAt(selected);
		drag.AddString("name", static_cast<FileItem*>(item)->RawName());
	}
	// False tells the list that no drag began.
	if (drag.IsEmpty() || !drag.HasString("name"))
		return false;
	DragMessage(&drag, ItemFrame(index));
	return true;
}


BPopUpMenu*
FileListView::BuildMenu() const
{
	// Either privilege enables Delete, since a selection can hold files and folders.
	bool deletes = fPrivileges.May(AccessPrivileges::kDeleteFiles)
		|| fPrivileges.May(AccessPrivileges::kDeleteFolders);
	BPopUpMenu* menu = new BPopUpMenu("filemenu", false, false);
	menu->AddItem(new BMenuItem("Get Info", new BMessage(kMsgInfo)));
	BMenuItem* download = new BMenuItem("Download", new BMessage(kMsgDownload));
	download->SetEnabled(fPrivileges.May(AccessPrivileges::kDownloadFiles));
	menu->AddItem(download);
	BMenuItem* alias = new BMenuItem("Make Alias", new BMessage(kMsgAlias));
	alias->SetEnabled(fPrivileges.May(AccessPrivileges::kMakeAliases));
	menu->AddItem(alias);
	BMenuItem* erase = new BMenuItem("Delete", new BMessage(fDeleteCommand));
	erase->SetEnabled(deletes);
	menu->AddItem(erase);
	// Only items already added receive the target, so this comes last.
	menu->SetTargetForItems(Window());
	return menu;
}
