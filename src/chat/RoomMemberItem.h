/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ROOM_MEMBER_ITEM_H
#define ROOM_MEMBER_ITEM_H

#include <memory>

#include <StringItem.h>
#include <SupportDefs.h>

class BBitmap;

// One member of a private chat room: the user's icon (a dot without one), then the nickname.
class RoomMemberItem : public BStringItem {
public:
	RoomMemberItem(uint16 socket, uint16 icon, const char* nick, const char* assetsPath);
	~RoomMemberItem();

	uint16 Socket() const { return fSocket; }

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// The nickname as the row shows it.
	BString AccessibleName() const override;

private:
	uint16 fSocket;
	std::unique_ptr<BBitmap> fIcon;
};

#endif // ROOM_MEMBER_ITEM_H
