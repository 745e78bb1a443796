/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef SERVER_ITEM_H
#define SERVER_ITEM_H

#include <StringItem.h>
#include <SupportDefs.h>

// One server of a tracker's listing: the name in bold with the user count at the right, the
// description below it, the address and port on the third line.
class ServerItem : public BStringItem {
public:
	ServerItem(const char* name, const char* desc, const char* address, uint16 port,
		uint16 users);

	const char* Address() const { return fAddress; }
	uint16 Port() const { return fPort; }
	uint16 Users() const { return fUsers; }
	const char* Description() const { return fDesc; }

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;
	// "name, N users, description".
	BString AccessibleName() const override;

private:
	char fAddress[64];
	char fDesc[256];
	uint16 fPort;
	uint16 fUsers;
};

#endif // SERVER_ITEM_H
