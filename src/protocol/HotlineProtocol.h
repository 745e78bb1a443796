/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Hotline control protocol: handshake bytes, transaction layout, command and
 * field numbers, and the notifications a HotlineSession posts to its target.
 *
 * Every multi-byte integer on the wire is big-endian; texts are raw bytes
 * without a terminator and without any character-set conversion.
 */
#ifndef HOTLINE_PROTOCOL_H
#define HOTLINE_PROTOCOL_H

#include <cstddef>
#include <type_traits>

#include <SupportDefs.h>


const uint8 kClientMagic[] = {'T', 'R', 'T', 'P', 'H', 'O', 'T', 'L', 0x00, 0x01, 0x00, 0x02};
const uint32 kClientMagicLen = 12;
// Only the first four bytes of the server's answer are compared.
const uint8 kServerMagic[] = {'T', 'R', 'T', 'P', 0x00, 0x00, 0x00, 0x00};
const uint32 kServerMagicLen = 8;

const uint16 kDefaultPort = 5500;
const uint16 kTrackerPort = 5498;

// The bytes of a nickname that are read; the rest is left out.
const int32 kMaxNickBytes = 63;

const uint32 kHeaderSize = 22;
const uint32 kParamHeaderSize = 4;
const uint32 kUserEntryHeaderSize = 8;
const uint32 kFileEntryHeaderSize = 20;


// The 22-byte transaction header as it lies on the wire (big-endian fields).
struct __attribute__((packed)) HotlineHeader {
	uint32 type;
	uint32 trans;
	uint32 flags;
	uint32 totalSize;
	uint32 dataSize;
	uint16 paramCount;
};
static_assert(sizeof(HotlineHeader) == kHeaderSize);


// A parameter header; `len` data bytes follow it.
struct __attribute__((packed)) HotlineParam {
	uint16 type;
	uint16 len;
};
static_assert(sizeof(HotlineParam) == kParamHeaderSize);


enum HotlineClientCmd : uint32 {
	kCmdLogin = 107,
	kCmdSendChat = 105,
	kCmdSendMsg = 108,
	kCmdGetUserList = 300,
	kCmdUserChange = 304,
	kCmdGetNews = 101,
	kCmdPostNews = 103,
	kCmdGetFileList = 200,
	kCmdGetFile = 202,
	kCmdPutFile = 203,
	kCmdDeleteFile = 204,
	kCmdMakeDir = 205,
	kCmdGetFileInfo = 206,
	kCmdSetFileInfo = 207,
	kCmdMoveFile = 208,
	kCmdMakeAlias = 209,
	kCmdCreateChat = 112,
	kCmdInviteToChat = 113,
	kCmdDeclineChat = 114,
	kCmdJoinChat = 115,
	kCmdLeaveChat = 116,
	kCmdSetChatSubject = 120,
	kCmdKickUser = 110,
	kCmdGetUserInfo = 303,
	kCmdDownloadBanner = 212,
	kCmdAgreed = 121,
	kCmdBroadcast = 355,
	kCmdKeepAlive = 500,
	kCmdListAccounts = 348,
	kCmdNewAccount = 350,
	kCmdDeleteAccount = 351,
	kCmdReadAccount = 352,
	kCmdModifyAccount = 353
};


// Compared with the whole header type word.
enum HotlineServerCmd : uint32 {
	kSrvTask = 0x00010000,
	kSrvAgreement = 109,
	kSrvMsg = 104,
	kSrvChat = 106,
	kSrvUserChange = 301,
	kSrvUserLeave = 302,
	kSrvNewsPost = 102,
	kSrvChatInvite = 113,
	kSrvChatUserChange = 117,
	kSrvChatUserLeave = 118,
	kSrvChatSubject = 119,
	kSrvPoliteQuit = 111,
	kSrvBroadcast = 355,
	kSrvServerBanner = 122,
	// A queued download's new place: 107 and 116.
	kSrvDownloadQueued = 211,
	// The account's access bits: 110, and on one server the user's own entry (300).
	kSrvUserAccess = 354
};


enum HotlineFieldID : uint16 {
	kFieldError = 100,
	kFieldData = 101,
	kFieldNick = 102,
	kFieldSocket = 103,
	kFieldIcon = 104,
	kFieldLogin = 105,
	kFieldPassword = 106,
	kFieldTransferRef = 107,
	kFieldTransferSize = 108,
	kFieldOption = 109,
	kFieldColor = 112,
	kFieldBan = 113,
	kFieldChatRef = 114,
	kFieldChatSubject = 115,
	kFieldVersion = 160,
	kFieldServerName = 162,
	kFieldWaitingCount = 116,
	kFieldFileList = 200,
	kFieldFileName = 201,
	kFieldFilePath = 202,
	kFieldFileType = 205,
	kFieldFileCreator = 206,
	kFieldFileSize = 207,
	kFieldFileCreated = 208,
	kFieldFileModified = 209,
	kFieldFileComment = 210,
	kFieldFileNewName = 211,
	kFieldFileNewPath = 212,
	kFieldFileTypeCode = 213,
	kFieldBannerType = 152,
	kFieldNoAgreement = 154,
	kFieldUserList = 300,
	kFieldAccess = 110,
	kFieldAutoReply = 215
};


// What a HotlineClient posts to its target; the fields of each are listed
// beside it. Every one also carries "connection" (uint32, the session's
// Connection()), and one about a reply "request" (int32, the number the
// request method returned): the login's kHLServerInfo and kHLLoggedIn, the
// user list's kHLUserJoined, kHLFileListReceived, kHLDownloadReady,
// kHLUploadReady, kHLBannerReady, and kHLTaskError for a waiting request.
enum HotlineNotification : uint32 {
	kHLConnected = 'HLcn',			// none
	kHLConnectFailed = 'HLcf',		// "error"
	kHLLoggedIn = 'HLli',			// none
	kHLDisconnected = 'HLdc',		// none
	kHLChatReceived = 'HLch',		// "text", "chatRef"
	kHLMsgReceived = 'HLmg',		// "text", "nick", "socket", "icon"
	kHLUserJoined = 'HLuj',			// "socket", "icon", "color", "nick", ["rawnick"]
	kHLUserChanged = 'HLuc',		// as kHLUserJoined, ["loginEcho"]
	kHLUserLeft = 'HLul',			// "socket"
	kHLAgreement = 'HLag',			// "text"
	kHLServerInfo = 'HLsi',			// "serverName", "version"
	// "error", and for a download "task" (int32), "path" and "name" as asked.
	kHLTaskError = 'HLte',
	kHLPoliteQuit = 'HLpq',			// "text" when the server gave one
	kHLBroadcast = 'HLbc',			// "text"
	// Every "path" and "destination" is a folder path, in FolderPath::AddTo()'s form.
	// "path", then per entry "name", "type", "creator", "size"; when a name
	// reads otherwise than its bytes, "rawname" per entry: the server's bytes.
	kHLFileListReceived = 'HLfl',
	// "ref", "size", "filename", "path" and "name" as asked (the server's bytes),
	// "waiting", "address", "port"
	kHLDownloadReady = 'HLdl',
	kHLDownloadQueued = 'HLdq',		// "ref", "waiting"
	// "ref", "filename", "localpath", ("servername": the name as sent, cut to
	// what the file object holds, when it reads otherwise), "address", "port"
	kHLUploadReady = 'HLup',
	kHLBannerReady = 'HLbr',		// "ref", "size", "address", "port"
	kHLServerBanner = 'HLsb',		// none
	// A request that had no reply in time, or whose connection ended first:
	// "what" (what was asked, as the user reads it), and for a download
	// "task" (int32), "path" and "name" as asked.
	kHLNoAnswer = 'HLna',
	// What the account may do (354): "access", "known", "everything", as
	// AccessPrivileges::AddTo() gives them.
	kHLPrivileges = 'HLpv',
	// A user's information (303): "request", "socket", "nick", "text" (lines end in LF).
	kHLUserInfo = 'HLui',
	// Accounts (348): "request", then per account "login", "name", "access" (raw, 8
	// bytes), "password" (bool: one is set). One account (352): the same, once.
	kHLAccountList = 'HLal',
	kHLAccount = 'HLac',
	// A request whose success carries nothing, answered: "request".
	kHLRequestDone = 'HLrd',
	// A get-info reply: "path" and "name" as asked (the server's bytes), then
	// "infoname", "kind", "typecode", "creator", "comment" (decoded), "size"
	// (int64), "created" and "modified" (int64 seconds since 1970, when sent),
	// "folder" and "missing" (bool: a success that names nothing real).
	kHLFileInfo = 'HLfi',
	// A set info, delete, new folder, move or alias was done: "command"
	// (int32), "path" and "name" as asked, "destination" for a move or an alias.
	kHLFileChanged = 'HLfx'
};


// Complements each byte in place; login and password travel this way.
void HotlineEncodeCredential(uint8* data, uint32 len);

uint16 HotlineRead16(const uint8* bytes);
uint32 HotlineRead32(const uint8* bytes);
void HotlineWrite16(uint8* bytes, uint16 value);
void HotlineWrite32(uint8* bytes, uint32 value);


// Calls visitor(type, data, len) for each parameter of a payload, in order. A
// parameter whose data would run past the payload ends the walk, as does a
// visitor returning false; the header's parameter count plays no part. The
// data is handed on as mutable as the payload was given.
template<typename Byte, typename Visitor>
void
HotlineIterateParams(Byte* payload, size_t length, Visitor&& visitor)
{
	static_assert(std::is_same_v<std::remove_const_t<Byte>, uint8>);
	size_t position = 0;
	while (length - position >= kParamHeaderSize) {
		uint16 type = HotlineRead16(payload + position);
		uint16 len = HotlineRead16(payload + position + 2);
		size_t dataStart = position + kParamHeaderSize;
		if (length - dataStart < len)
			return;
		if (!visitor(type, payload + dataStart, len))
			return;
		position = dataStart + len;
	}
}


#endif	// HOTLINE_PROTOCOL_H
