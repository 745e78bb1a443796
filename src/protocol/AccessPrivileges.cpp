/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccessPrivileges.h"

#include <cstring>
#include <iterator>

#include <Message.h>
#include <TypeConstants.h>


namespace {

// Holds a set of access bits as raw bytes and answers whether one of them is granted. A set is
// made from a raw field, from bare bits or from a BMessage, and two flags go with it: whether the
// bits are known and whether they count as everything. Has reads a bit alone, while May also says
// yes as long as IsBelieved is false. The tables below give the bits their labels, in the groups
// that Groups and CountGroups hand out.
typedef AccessPrivileges AP;

const AP::BitLabel kFileBits[] = {
	{AP::kDownloadFiles, "Download files"},
	{AP::kUploadFiles, "Upload files"},
	{AP::kUploadAnywhere, "Upload anywhere"},
	{AP::kDeleteFiles, "Delete files"},
	{AP::kRenameFiles, "Rename files"},
	{AP::kMoveFiles, "Move files"},
	{AP::kCommentFiles, "Comment files"},
	{AP::kMakeAliases, "Make aliases"},
	{AP::kViewDropBoxes, "View drop boxes"}
};

const AP::BitLabel kFolderBits[] = {
	{AP::kCreateFolders, "Create folders"},
	{AP::kDeleteFolders, "Delete folders"},
	{AP::kRenameFolders, "Rename folders"},
	{AP::kMoveFolders, "Move folders"},
	{AP::kCommentFolders, "Comment folders"},
	{AP::kDownloadFolders, "Download folders"},
	{AP::kUploadFolders, "Upload folders"}
};

const AP::BitLabel kChatBits[] = {
	{AP::kReadChat, "Read chat"},
	{AP::kSendChat, "Send chat"},
	{AP::kOpenChat, "Open private chats"}
};

const AP::BitLabel kNewsBits[] = {
	{AP::kReadNews, "Read news"},
	{AP::kPostNews, "Post news"},
	{AP::kDeleteArticles, "Delete articles"},
	{AP::kCreateCategories, "Create categories"},
	{AP::kDeleteCategories, "Delete categories"},
	{AP::kCreateBundles, "Create bundles"},
	{AP::kDeleteBundles, "Delete bundles"}
};

const AP::BitLabel kUserBits[] = {
	{AP::kGetUserInfo, "Get user info"},
	{AP::kDisconnectUsers, "Disconnect users"},
	{AP::kCannotBeDisconnected, "Cannot be disconnected"},
	{AP::kUseAnyName, "Use any name"},
	{AP::kNoAgreement, "Don't show agreement"}
};

const AP::BitLabel kAccountBits[] = {
	{AP::kReadAccounts, "Read accounts"},
	{AP::kCreateAccounts, "Create accounts"},
	{AP::kModifyAccounts, "Modify accounts"},
	{AP::kDeleteAccounts, "Delete accounts"}
};

const AP::BitLabel kMessagingBits[] = {
	{AP::kSendMessages, "Send private messages"},
	{AP::kBroadcast, "Broadcast"}
};

// The counts come from the arrays themselves, so a label added to a table above is counted without
// a change here.
const AP::Group kGroups[] = {
	{"Files", kFileBits, std::size(kFileBits)},
	{"Folders", kFolderBits, std::size(kFolderBits)},
	{"Chat", kChatBits, std::size(kChatBits)},
	{"News", kNewsBits, std::size(kNewsBits)},
	{"Users", kUserBits, std::size(kUserBits)},
	{"Accounts", kAccountBits, std::size(kAccountBits)},
	{"Messaging", kMessagingBits, std::size(kMessagingBits)}
};


// Bits count from the high end of each byte: bit 0 is 0x80 in byte 0, and bit 10 is 0x20 in byte
// 1. The callers choose the byte with bit / 8.
uint8
Mask(AP::Bit bit)
{
	return (uint8)(0x80 >> (bit % 8));
}

}	// namespace


// FromField compares the whole field with this, so one differing bit is enough not to match.
const uint8 AccessPrivileges::kEverythingMask[kFieldSize]
	= {0xff, 0xf3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};


AccessPrivileges::AccessPrivileges()
	:
	fBits(),
	fKnown(false),
	fEverything(false)
{
}


AccessPrivileges
AccessPrivileges::FromField(const void* data, size_t length, bool ownEntry)
{
	AccessPrivileges privileges;
	// A missing field or one of another length is not read in part: the result has no bits set and
	// stays unknown.
	if (data == nullptr || length != kFieldSize)
		return privileges;
	memcpy(privileges.fBits, data, kFieldSize);
	privileges.fKnown = true;
	privileges.fEverything = ownEntry || memcmp(data, kEverythingMask, kFieldSize) == 0;
	return privileges;
}


// Unlike FromField, leaves fEverything false even when the bits equal kEverythingMask.
AccessPrivileges
AccessPrivileges::FromBits(const uint8 bits[kFieldSize])
{
	AccessPrivileges privileges;
	memcpy(privileges.fBits, bits, kFieldSize);
	privileges.fKnown = true;
	return privileges;
}


bool
AccessPrivileges::May(Bit bit) const
{
	return !IsBelieved() || Has(bit);
}


bool
AccessPrivileges::MayAny(const Bit* bits, size_t count) const
{
	// One granted bit is enough. A count of 0 gives false, even where May would say yes to any
	// bit.
	for (size_t i = 0; i < count; i++) {
		if (May(bits[i]))
			return true;
	}
	return false;
}


bool
AccessPrivileges::Has(Bit bit) const
{
	return (fBits[bit / 8] & Mask(bit)) != 0;
}


// Changes the one bit only; fKnown and fEverything stay as they were, even if the bits now match
// kEverythingMask or no longer do.
void
AccessPrivileges::Set(Bit bit, bool on)
{
	if (on)
		fBits[bit / 8] |= Mask(bit);
	else
		fBits[bit / 8] &= (uint8)~Mask(bit);
}


// Writes the three fields that FromMessage reads, so the flags survive the trip and are not worked
// out again from the bits.
void
AccessPrivileges::AddTo(BMessage* message) const
{
	message->AddData("access", B_RAW_TYPE, fBits, kFieldSize);
	message->AddBool("known", fKnown);
	message->AddBool("everything", fEverything);
}


AccessPrivileges
AccessPrivileges::FromMessage(const BMessage* message)
{
	AccessPrivileges privileges;
	const void* data = nullptr;
	ssize_t length = 0;
	if (message->FindData("access", B_RAW_TYPE, &data, &length) != B_OK
		|| length != (ssize_t)kFieldSize)
		return privileges;
	// The data still belongs to the message, so it is copied and the result can outlive it.
	memcpy(privileges.fBits, data, kFieldSize);
	privileges.fKnown = message->GetBool("known", false);
	privileges.fEverything = message->GetBool("everything", false);
	return privileges;
}


bool
AccessPrivileges::operator==(const AccessPrivileges& other) const
{
	// The flags count too: an unknown set differs from a known one with no bits set.
	return fKnown == other.fKnown && fEverything == other.fEverything
		&& memcmp(fBits, other.fBits, kFieldSize) == 0;
}


const AccessPrivileges::Group*
AccessPrivileges::Groups()
{
	return kGroups;
}


size_t
AccessPrivileges::CountGroups()
{
	return std::size(kGroups);
}
