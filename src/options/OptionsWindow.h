/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef OPTIONS_WINDOW_H
#define OPTIONS_WINDOW_H

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "WindowMessages.h"

class BCheckBox;
class BLooper;
class BScrollView;
class BStringView;
class BTextControl;
class IconCell;
class IconGrid;

// Edits the nickname, the tracker address and the user icon, and what the user refuses for
// the running program. Save sends them to the target as kMsgOptionsSave and closes; Cancel,
// Escape and the close box send nothing.
class OptionsWindow : public BWindow {
public:
	// kMsgOptionsSave comes from the Save button without fields, and goes to the target with
	// "nick" (string), "tracker" (string), "icon" (uint16), "refusemessages" and
	// "refusechat" (bool) and "autoreply" (string, empty for none).
	enum {
		kMsgIconSelected = 'icsl',
		kMsgShowCurrentIcon = 'icsh'
	};

	// The protocol carries at most this many bytes of a nickname.
	static constexpr int32 kMaxNickBytes = 63;
	// At most this many pictures are shown, the lowest ids first.
	static constexpr int32 kMaxIcons = 1024;

	OptionsWindow(BRect frame, BLooper* target, const char* nickname, uint16 iconID,
		const char* trackerAddress, const char* assetsPath);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// The nickname as it can go to a server: control characters dropped, cut to
	// kMaxNickBytes without splitting a character.
	static BString CleanNickname(const char* nickname);

	// What the user refuses now; before the window shows.
	void SetRefusals(bool messages, bool chat, const char* autoReply);

private:
	void _LoadIcons(const char* assetsPath);
	void _SelectCurrent();
	void _ShowCurrentIcon();
	void _UpdateIconLabel();
	void _IconSelected();
	void _Save();

	BTextControl* fNickField;
	BTextControl* fTrackerField;
	BCheckBox* fRefuseMessages;
	BCheckBox* fRefuseChat;
	BTextControl* fAutoReply;
	IconGrid* fIconGrid;
	BScrollView* fIconScroll;
	BStringView* fIconLabel;
	// The current icon's picture beside its number.
	IconCell* fIconPicture;
	BMessenger fTarget;
	uint16 fSelectedIcon;
};

#endif // OPTIONS_WINDOW_H
