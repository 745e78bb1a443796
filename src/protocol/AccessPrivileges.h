/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * What the logged-in account may do: the 8-byte access field (110) a server
 * sends in 354. Bit n lies in byte n / 8 under the mask 0x80 >> (n % 8).
 *
 * Two kinds of 354 say nothing true about rights, and leave every command
 * enabled: one server sends the same "everything enabled" mask to every
 * account (and its 354 carries the user's own entry, field 300, beside the
 * bits), and a server that sends no 354 at all says nothing. There the text
 * of a refused request is the only truth, and it is shown.
 *
 * How a window gates its commands: the main window keeps the privileges of
 * the connection and posts kMsgPrivilegesChanged, with the privileges added by
 * AddTo(), to each window it opens (right after opening it) and to every open
 * window whenever they change (a new 354, a new connection). The window reads
 * them back with FromMessage(), keeps them, and enables each button or menu
 * item from May():
 *
 *	case AccessPrivileges::kMsgPrivilegesChanged:
 *		fPrivileges = AccessPrivileges::FromMessage(message);
 *		fUploadBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kUploadFiles));
 *		break;
 *
 * A context menu built on demand asks May() as it builds its items.
 */
#ifndef ACCESS_PRIVILEGES_H
#define ACCESS_PRIVILEGES_H

#include <cstddef>

#include <SupportDefs.h>

class BMessage;

class AccessPrivileges {
public:
	enum {
		// "access" (raw, 8 bytes), "known" (bool), "everything" (bool).
		kMsgPrivilegesChanged = 'prvc'
	};

	enum Bit {
		kDeleteFiles = 0,
		kUploadFiles = 1,
		kDownloadFiles = 2,
		kRenameFiles = 3,
		kMoveFiles = 4,
		kCreateFolders = 5,
		kDeleteFolders = 6,
		kRenameFolders = 7,
		kMoveFolders = 8,
		kReadChat = 9,
		kSendChat = 10,
		kOpenChat = 11,
		kCreateAccounts = 14,
		kDeleteAccounts = 15,
		kReadAccounts = 16,
		kModifyAccounts = 17,
		kReadNews = 20,
		kPostNews = 21,
		kDisconnectUsers = 22,
		kCannotBeDisconnected = 23,
		kGetUserInfo = 24,
		kUploadAnywhere = 25,
		kUseAnyName = 26,
		kNoAgreement = 27,
		kCommentFiles = 28,
		kCommentFolders = 29,
		kViewDropBoxes = 30,
		kMakeAliases = 31,
		kBroadcast = 32,
		kDeleteArticles = 33,
		kCreateCategories = 34,
		kDeleteCategories = 35,
		kCreateBundles = 36,
		kDeleteBundles = 37,
		kUploadFolders = 38,
		kDownloadFolders = 39,
		kSendMessages = 40
	};

	static const size_t kFieldSize = 8;
	// The mask one server sends every account, guest and administrator alike.
	static const uint8 kEverythingMask[kFieldSize];

	// Nothing known: every command enabled.
	AccessPrivileges();

	// The access field of a 354 (or of an account); ownEntry: the 354 carried field 300 too.
	// A field of any other length than 8 bytes tells nothing.
	static AccessPrivileges FromField(const void* data, size_t length, bool ownEntry = false);
	// Bits exactly as given, to be edited and sent: an account's access.
	static AccessPrivileges FromBits(const uint8 bits[kFieldSize]);

	// May the user do this: the bit is set, or the privileges cannot be believed.
	bool May(Bit bit) const;
	// One of several bits, as for a command that serves several (the accounts window).
	bool MayAny(const Bit* bits, size_t count) const;
	// The bit as it lies in the field, believed or not.
	bool Has(Bit bit) const;
	void Set(Bit bit, bool on);

	// A 354 was taken that tells the account's rights.
	bool IsBelieved() const { return fKnown && !fEverything; }
	bool IsKnown() const { return fKnown; }
	const uint8* Bits() const { return fBits; }

	void AddTo(BMessage* message) const;
	static AccessPrivileges FromMessage(const BMessage* message);

	bool operator==(const AccessPrivileges& other) const;
	bool operator!=(const AccessPrivileges& other) const { return !(*this == other); }

	// The bits an account can be given, in groups for the accounts window: each group's
	// name, then its bits with their labels.
	struct BitLabel {
		Bit bit;
		const char* label;
	};
	struct Group {
		const char* name;
		const BitLabel* bits;
		size_t count;
	};
	static const Group* Groups();
	static size_t CountGroups();

private:
	uint8 fBits[kFieldSize];
	bool fKnown;
	bool fEverything;
};

#endif // ACCESS_PRIVILEGES_H
