/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H

#include <Entry.h>
#include <Messenger.h>
#include <StorageDefs.h>

class BMessage;
class BRefFilter;
class BWindow;
class QFileDialog;

enum file_panel_mode {
	B_OPEN_PANEL,
	B_SAVE_PANEL
};

enum file_panel_button {
	B_CANCEL_BUTTON,
	B_DEFAULT_BUTTON
};

// A window for choosing files (a QFileDialog, never modal to the application). When the user
// chooses, an open panel sends its message (B_REFS_RECEIVED by default) with the chosen
// entries as "refs" to its target (be_app_messenger by default); a save panel sends
// B_SAVE_REQUESTED with "directory" (ref) and "name" (string). Cancelling sends B_CANCEL with
// "old_what". The panel keeps a copy of the message.
class BFilePanel {
public:
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
		const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
		bool allowMultipleSelection = true, BMessage* message = nullptr,
		BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
	virtual ~BFilePanel();

	BFilePanel(const BFilePanel&) = delete;
	BFilePanel& operator=(const BFilePanel&) = delete;

	void Show();
	void Hide();
	bool IsShowing() const;
	void SetTarget(BMessenger target);
	void SetMessage(BMessage* message);
	void SetPanelDirectory(const char* path);
	void SetPanelDirectory(const entry_ref* ref);
	// The platform sets the title through the panel's window, which is not a BWindow here.
	void SetTitle(const char* title);

	// Kit only: the Qt dialog.
	QFileDialog* Dialog() const { return fDialog; }

private:
	void _HidePopups();
	void _Chosen();
	void _Cancelled();

	file_panel_mode fMode;
	BMessenger fTarget;
	BMessage* fMessage;
	QFileDialog* fDialog;
	bool fHideWhenDone;
};

#endif // _FILE_PANEL_H
