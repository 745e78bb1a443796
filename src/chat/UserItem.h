/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_ITEM_H
#define USER_ITEM_H

#include <GraphicsDefs.h>
#include <String.h>
#include <StringItem.h>
#include <SupportDefs.h>

class UserIconSource;

// One user online: the icon (or a dot coloured by the flags word), then the nickname.
class UserItem : public BStringItem {
public:
	UserItem(uint16 socket, uint16 icon, uint16 color, const char* nick,
		UserIconSource* icons);

	uint16 Socket() const { return fSocket; }
	uint16 Icon() const { return fIcon; }
	uint16 Color() const { return fColor; }

	void SetNick(const char* nick);
	// The nickname's bytes as the server sent them, to read it again in another encoding;
	// empty when unknown.
	void SetRawNick(const char* rawNick) { fRawNick = rawNick; }
	const BString& RawNick() const { return fRawNick; }
	void SetIcon(uint16 icon);
	void SetColor(uint16 color);

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;
	// The nickname, then what the colours show: "administrator", "away".
	BString AccessibleName() const override;

private:
	rgb_color _DotColor() const;
	rgb_color _TextColor() const;

	uint16 fSocket;
	uint16 fIcon;
	uint16 fColor;
	BString fRawNick;
	UserIconSource* fIcons;
};

#endif // USER_ITEM_H
