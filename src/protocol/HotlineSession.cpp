/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineSession.h"

#include <cstring>

#include <algorithm>

#include <Autolock.h>

#include "AccessPrivileges.h"
#include "FileCommands.h"
#include "FileInfo.h"
#include "FolderPath.h"
#include "HotlineAccount.h"
#include "HotlineSender.h"
#include "RoomEvents.h"
#include "RoomRequests.h"
#include "NewsReplies.h"
#include "NewsRequest.h"
#include "ServerName.h"
#include "TransactionWriter.h"
#include "UserInfoText.h"


namespace {

// A nickname's bytes as they came, for reading it again in another encoding: enough to hold
// the character that the cut at kMaxNickBytes would split.
const int32 kMaxRawNickLength = kMaxNickBytes + 3;
const int32 kMaxServerNameLength = 255;
const uint32 kMaxFolderNameLength = 255;
const size_t kMaxNewsNameLength = 255;
const uint32 kUploadNameLimit = 128;
// The information fork without its name, and the object and fork headers.
const uint32 kUploadInfoForkFixed = 74;
const uint32 kUploadObjectHeaders = 56;
const uint16 kLoginVersion = 151;
// Expired request numbers remembered, so that their late replies are dropped.
const size_t kMaxExpired = 64;
// Numbers the sessions of the program are told apart by.
std::atomic<uint32> sNextConnection(1);

// Sent with every download request: both forks, from their start, or the
// data fork from the offset at kResumeDataOffset.
const uint16 kFieldResumeInfo = 203;
const size_t kResumeDataOffset = 46;
const uint8 kResumeInfo[74] = {
	'R', 'F', 'L', 'T', 0x00, 0x01,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0,
	0x00, 0x02,
	'D', 'A', 'T', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	'M', 'A', 'C', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
};
static_assert(sizeof(kResumeInfo) == 74);

// The no-agreement flag: 154, or 152 as one server sends it, a single byte. A 152 of four
// bytes is the banner's kind ("JPEG"), which a server may send beside a real agreement.
bool
IsAgreementFlag(uint16 type, const uint8* data, uint16 len)
{
	if (len < 1 || data[0] == 0)
		return false;
	return type == kFieldNoAgreement || (type == kFieldBannerType && len == 1);
}


uint16
CappedLength(size_t length)
{
	return (uint16)std::min<size_t>(length, kMaxParamDataSize);
}


// Integer decodings; a field too short for one leaves the value as it was.
void
ReadWide16(const uint8* data, uint16 len, uint16* value)
{
	if (len >= 4)
		*value = HotlineRead16(data + 2);
	else if (len >= 2)
		*value = HotlineRead16(data);
}


void
ReadWide32(const uint8* data, uint16 len, uint32* value)
{
	if (len >= 4)
		*value = HotlineRead32(data);
	else if (len >= 2)
		*value = HotlineRead16(data);
}


void
ReadInt16(const uint8* data, uint16 len, uint16* value)
{
	if (len >= 2)
		*value = HotlineRead16(data);
}


void
ReadInt32(const uint8* data, uint16 len, uint32* value)
{
	if (len >= 4)
		*value = HotlineRead32(data);
}


// At most maxLength bytes; a NUL among them ends the text.
BString
ReadText(const uint8* data, uint32 len, int32 maxLength = kMaxParamDataSize)
{
	return BString(reinterpret_cast<const char*>(data), std::min<int32>((int32)len, maxLength));
}


// Every line end becomes a line feed: CR, and CR LF as texts saved on some systems have it,
// which is one line break, not two. A carriage return or line feed is never part of a
// multi-byte character in the encodings servers use.
BString
ReadLines(TextEncoding& encoding, const uint8* data, uint16 len)
{
	BString text = encoding.Decode(data, len);
	text.ReplaceAll("\r\n", "\n");
	text.ReplaceAll("\r", "\n");
	return text;
}


// An accepted folder entry's name length, or -1 for an entry to skip.
int32
FileEntryNameLength(const uint8* data, uint16 len)
{
	if (len < kFileEntryHeaderSize)
		return -1;
	uint32 nameLength = std::min<uint32>(HotlineRead16(data + 18), kMaxFolderNameLength);
	if (len < kFileEntryHeaderSize + nameLength)
		return -1;
	return (int32)nameLength;
}


// What messages and user changes say about a user.
// A nickname that reads otherwise than its bytes keeps them as "rawnick", so that it can be
// read again in another encoding; one that is its bytes (cut or not) is its own.
void
AddRawNick(BMessage* message, const BString& nick, const BString& raw)
{
	if (raw.Length() < nick.Length() || memcmp(raw.String(), nick.String(), nick.Length()) != 0)
		message->AddString("rawnick", raw);
}


struct UserFields {
	BString		nick;
	BString		rawNick;
	uint16		socket = 0;
	uint16		icon = 0;
	uint16		color = 0;

	void
	Read(TextEncoding& encoding, uint16 type, const uint8* data, uint16 len)
	{
		if (type == kFieldNick) {
			nick = encoding.Decode(data, len, kMaxNickBytes);
			rawNick = ReadText(data, len, kMaxRawNickLength);
		} else if (type == kFieldSocket)
			ReadWide16(data, len, &socket);
		else if (type == kFieldIcon)
			ReadWide16(data, len, &icon);
		else if (type == kFieldColor)
			ReadInt16(data, len, &color);
	}
};


std::vector<uint8>
EncodedCredential(const BString& text)
{
	std::vector<uint8> bytes(text.String(), text.String() + CappedLength(text.Length()));
	HotlineEncodeCredential(bytes.data(), (uint32)bytes.size());
	return bytes;
}

}	// namespace

const HotlineSession::ServerHandler HotlineSession::kServerHandlers[] = {
	{kSrvTask, &HotlineSession::_HandleReply},
	{kSrvChat, &HotlineSession::_HandleChat},
	{kSrvMsg, &HotlineSession::_HandleMessage},
	{kSrvUserChange, &HotlineSession::_HandleUserChange},
	{kSrvUserLeave, &HotlineSession::_HandleUserLeave},
	{kSrvAgreement, &HotlineSession::_HandleAgreement},
	{kSrvPoliteQuit, &HotlineSession::_HandlePoliteQuit},
	{kSrvBroadcast, &HotlineSession::_HandleBroadcast},
	{kSrvServerBanner, &HotlineSession::_HandleServerBanner},
	{kSrvDownloadQueued, &HotlineSession::_HandleDownloadQueued},
	{kSrvUserAccess, &HotlineSession::_HandleUserAccess},
	{kSrvChatInvite, &HotlineSession::_HandleChatInvitation},
	{kSrvChatUserChange, &HotlineSession::_HandleChatMemberJoined},
	{kSrvChatUserLeave, &HotlineSession::_HandleChatMemberLeft},
	{kSrvChatSubject, &HotlineSession::_HandleChatSubject},
	{kSrvNewsPost, &HotlineSession::_HandleNewsPost}
};


HotlineSession::HotlineSession(HotlineSender& sender)
	:
	fSender(sender),
	fConnection(sNextConnection.fetch_add(1)),
	fNextNumber(1),
	fIcon(0),
	fNickSent(false),
	fAgreementSeen(false),
	fOwnSocket(0),
	fLoginEcho(false),
	fRefusals(0),
	fRefusalsTold(false),
	fPort(0),
	fServerInfoLock("HL server info"),
	fServerVersion(0),
	fTransaction(),
	fReplyTimeout(kReplyTimeout),
	fRequestLock("HL requests")
{
}


void
HotlineSession::SetPeer(const char* address, uint16 port)
{
	fAddress.SetTo(address);
	fPort = port;
}


BString
HotlineSession::ServerName() const
{
	BAutolock lock(fServerInfoLock);
	return fServerName;
}


// #pragma mark - receiving


void
HotlineSession::Received(size_t count)
{
	fReader.Received(count);
	_RouteWhole();
}


size_t
HotlineSession::Feed(const uint8* data, size_t length)
{
	size_t taken = fReader.Feed(data, length);
	_RouteWhole();
	return taken;
}


void
HotlineSession::_RouteWhole()
{
	while (fReader.Next(&fTransaction))
		_Route();
}


// A reply without any field still answers its request (a bare login reply
// logs in, a bare refusal is a refusal), and one server sends its agreement
// without any field and still waits for the acceptance; every other
// transaction without payload is dropped.
void
HotlineSession::_Route()
{
	uint32 type = fTransaction.type;
	if (fTransaction.payloadLength == 0 && type != kSrvTask && type != kSrvAgreement)
		return;
	for (const ServerHandler& handler : kServerHandlers) {
		if (handler.type == type) {
			(this->*handler.handle)();
			return;
		}
	}
}


// #pragma mark - notifications


void
HotlineSession::_Notify(uint32 what)
{
	BMessage message(what);
	_Notify(&message);
}


void
HotlineSession::_Notify(BMessage* message)
{
	message->AddUInt32("connection", fConnection);
	fSender.Notify(message);
}


void
HotlineSession::_NotifyReply(BMessage* message, const Request& request)
{
	message->AddInt32("request", (int32)request.number);
	_Notify(message);
}


// #pragma mark - waiting requests


// Writes the header of a frame whose parameters are in place, registers the
// request (before any byte goes out, so that even an immediate reply finds it)
// and sends the frame; a frame that does not go out leaves nothing waiting.
uint32
HotlineSession::_Request(TransactionWriter* writer, uint32 command, const char* what,
	Handler reply, Handler refusal, const BMessage* context)
{
	uint32 number = fNextNumber.fetch_add(1);
	writer->Finish(command, number);
	auto request = std::make_unique<Request>();
	request->number = number;
	request->what = what;
	request->reply = reply;
	request->refusal = refusal;
	if (context != nullptr)
		request->context = *context;
	request->sent = system_time();
	{
		BAutolock lock(fRequestLock);
		fRequests.push_back(std::move(request));
	}
	if (fSender.SendFrame(writer->Data(), writer->Size(), nullptr, 0) == B_OK)
		return number;
	_Take(number);
	return 0;
}


// A request whose reply nothing waits for; the text, in the server's encoding
// and cut to what a parameter can hold, goes out as a piece of its own behind
// the frame.
uint32
HotlineSession::_Send(TransactionWriter* writer, uint32 command, const char* text)
{
	BString encoded;
	if (text != nullptr) {
		encoded = fEncoding.Encode(text, kMaxParamDataSize);
		writer->AddTrailingParam(kFieldData, (uint16)encoded.Length());
	}
	uint32 number = fNextNumber.fetch_add(1);
	writer->Finish(command, number);
	status_t status = fSender.SendFrame(writer->Data(), writer->Size(), encoded.String(),
		encoded.Length());
	return status == B_OK ? number : 0;
}


// The entry leaves the table before its handler runs, so that EndRequests()
// on another thread cannot delete it under the handler.
std::unique_ptr<HotlineSession::Request>
HotlineSession::_Take(uint32 number)
{
	BAutolock lock(fRequestLock);
	auto found = std::find_if(fRequests.begin(), fRequests.end(),
		[number](const std::unique_ptr<Request>& request) {
			return request->number == number;
		});
	if (found == fRequests.end())
		return nullptr;
	std::unique_ptr<Request> request = std::move(*found);
	fRequests.erase(found);
	return request;
}


void
HotlineSession::_DropRequests(Handler reply)
{
	BAutolock lock(fRequestLock);
	std::erase_if(fRequests,
		[reply](const std::unique_ptr<Request>& request) { return request->reply == reply; });
}


bool
HotlineSession::_HasExpired(uint32 number) const
{
	BAutolock lock(fRequestLock);
	return std::find(fExpired.begin(), fExpired.end(), number) != fExpired.end();
}


// A server without a banner may leave its request unanswered, which the user
// has nothing to learn from; a login that ended with its connection is told
// of by the login's own failure.
bool
HotlineSession::_IsTold(const Request& request, bool connectionEnded) const
{
	if (request.refusal == &HotlineSession::_IgnoreRefusal)
		return false;
	return !connectionEnded || request.reply != &HotlineSession::_HandleLogin;
}


BMessage
HotlineSession::_NoAnswer(const Request& request)
{
	BMessage message(kHLNoAnswer);
	message.AddString("what", request.what);
	if (request.reply == &HotlineSession::_HandleDownload) {
		message.AddInt32("task", kTaskDownload);
		_AddDownloadTask(&message, request);
	}
	message.AddInt32("request", (int32)request.number);
	message.AddUInt32("connection", fConnection);
	return message;
}


void
HotlineSession::ExpireRequests(bigtime_t now)
{
	std::vector<std::unique_ptr<Request>> expired;
	{
		BAutolock lock(fRequestLock);
		while (!fRequests.empty() && fRequests.front()->sent + fReplyTimeout <= now) {
			if (fExpired.size() == kMaxExpired)
				fExpired.erase(fExpired.begin());
			fExpired.push_back(fRequests.front()->number);
			expired.push_back(std::move(fRequests.front()));
			fRequests.erase(fRequests.begin());
		}
	}
	for (const std::unique_ptr<Request>& request : expired) {
		if (!_IsTold(*request, false))
			continue;
		BMessage message = _NoAnswer(*request);
		fSender.Notify(&message);
	}
}


bigtime_t
HotlineSession::NextExpiry() const
{
	BAutolock lock(fRequestLock);
	if (fRequests.empty())
		return B_INFINITE_TIMEOUT;
	return fRequests.front()->sent + fReplyTimeout;
}


std::vector<BMessage>
HotlineSession::EndRequests()
{
	std::vector<std::unique_ptr<Request>> ended;
	{
		BAutolock lock(fRequestLock);
		ended.swap(fRequests);
	}
	std::vector<BMessage> told;
	for (const std::unique_ptr<Request>& request : ended) {
		if (_IsTold(*request, true))
			told.push_back(_NoAnswer(*request));
	}
	return told;
}


// #pragma mark - requests


// The login frame grows with what it carries; each text is cut to the 65535
// bytes a parameter can hold. The nickname is not among it: one server refuses
// 121 after a login that named the user, and sends its banner only from an
// accepted 121. The nickname and icon go in 121 (after the agreement), or in
// 304 for a server that sends no agreement at all.
uint32
HotlineSession::Login(const char* login, const char* password, const char* nick, uint16 icon)
{
	fNick.SetTo(nick);
	fIcon = icon;
	fNickSent = false;
	fAgreementSeen = false;
	fOwnSocket = 0;
	fLoginEcho = true;
	TransactionWriter writer;
	writer.AddInt16(kFieldIcon, icon);
	std::vector<uint8> encodedLogin = EncodedCredential(BString(login));
	if (!encodedLogin.empty())
		writer.AddParam(kFieldLogin, encodedLogin.data(), (uint16)encodedLogin.size());
	std::vector<uint8> encodedPassword = EncodedCredential(BString(password));
	if (!encodedPassword.empty())
		writer.AddParam(kFieldPassword, encodedPassword.data(), (uint16)encodedPassword.size());
	writer.AddInt16(kFieldVersion, kLoginVersion);
	return _Request(&writer, kCmdLogin, "the login", &HotlineSession::_HandleLogin);
}


uint32
HotlineSession::SendChat(const char* text)
{
	if (text == nullptr)
		return 0;
	TransactionWriter writer;
	return _Send(&writer, kCmdSendChat, text);
}


uint32
HotlineSession::SendPrivateMsg(uint16 socket, const char* text)
{
	if (text == nullptr)
		return 0;
	TransactionWriter writer;
	writer.AddInt16(kFieldSocket, socket);
	return _Send(&writer, kCmdSendMsg, text);
}


uint32
HotlineSession::RequestUserList()
{
	TransactionWriter writer;
	return _Request(&writer, kCmdGetUserList, "the list of users",
		&HotlineSession::_HandleUserList);
}


uint32
HotlineSession::ChangeNickAndIcon(const char* nick, uint16 icon)
{
	fNickSent = true;
	TransactionWriter writer;
	writer.AddInt16(kFieldIcon, icon);
	_AddNick(&writer, nick);
	_AddRefusals(&writer, false);
	return _Send(&writer, kCmdUserChange);
}


uint32
HotlineSession::GetUserInfo(uint16 socket)
{
	TransactionWriter writer;
	writer.AddInt16(kFieldSocket, socket);
	BMessage context;
	context.AddUInt16("socket", socket);
	return _Request(&writer, kCmdGetUserInfo, "the information of a user",
		&HotlineSession::_HandleUserInfo, nullptr, &context);
}


uint32
HotlineSession::SendAgreed(const char* nick, uint16 icon)
{
	fNickSent = true;
	TransactionWriter writer;
	_AddNick(&writer, nick);
	writer.AddInt16(kFieldIcon, icon);
	_AddRefusals(&writer, true);
	return _Request(&writer, kCmdAgreed, "the acceptance of the agreement", nullptr,
		&HotlineSession::_HandleAgreedRefusal);
}


uint32
HotlineSession::DisconnectUser(uint16 socket, bool ban)
{
	TransactionWriter writer;
	writer.AddInt16(kFieldSocket, socket);
	if (ban)
		writer.AddInt16(kFieldBan, 1);
	return _Request(&writer, kCmdKickUser, ban ? "the ban" : "the disconnect",
		&HotlineSession::_HandleDone);
}


uint32
HotlineSession::Broadcast(const char* text)
{
	TransactionWriter writer;
	BString encoded = fEncoding.Encode(text, kMaxParamDataSize);
	writer.AddParam(kFieldData, encoded.String(), (uint16)encoded.Length());
	return _Request(&writer, kCmdBroadcast, "the broadcast", &HotlineSession::_HandleDone);
}


// A server that does not take it has said so; there is nothing to tell the user.
uint32
HotlineSession::KeepAlive()
{
	TransactionWriter writer;
	return _Request(&writer, kCmdKeepAlive, "the keep-alive", &HotlineSession::_HandleDone,
		&HotlineSession::_IgnoreRefusal);
}


uint32
HotlineSession::ListAccounts()
{
	TransactionWriter writer;
	return _Request(&writer, kCmdListAccounts, "the list of accounts",
		&HotlineSession::_HandleAccountList);
}


// Both servers look the login up as it is, not complemented.
uint32
HotlineSession::ReadAccount(const char* login)
{
	TransactionWriter writer;
	writer.AddParam(kFieldLogin, login, (uint16)std::min<size_t>(strlen(login), 255));
	return _Request(&writer, kCmdReadAccount, "the account", &HotlineSession::_HandleAccount);
}


uint32
HotlineSession::CreateAccount(const HotlineAccount& account, const char* password)
{
	TransactionWriter writer;
	account.AddFields(&writer, password != nullptr ? password : "", fEncoding);
	return _Request(&writer, kCmdNewAccount, "the new account", &HotlineSession::_HandleDone);
}


uint32
HotlineSession::ModifyAccount(const HotlineAccount& account, const char* password)
{
	TransactionWriter writer;
	account.AddFields(&writer, password, fEncoding);
	return _Request(&writer, kCmdModifyAccount, "the change of the account",
		&HotlineSession::_HandleDone);
}


uint32
HotlineSession::DeleteAccount(const char* login)
{
	TransactionWriter writer;
	HotlineAccount::AddLogin(&writer, login);
	return _Request(&writer, kCmdDeleteAccount, "the deletion of the account",
		&HotlineSession::_HandleDone);
}


void
HotlineSession::SetRefusals(uint16 flags, const char* autoReply)
{
	BAutolock lock(fRequestLock);
	fRefusals = flags;
	fAutoReply = autoReply != nullptr ? autoReply : "";
}


bool
HotlineSession::FitsPath(const FolderPath& folder) const
{
	return TransactionWriter::FitsFolderPath(folder, fEncoding);
}


const char*
HotlineSession::WhyNotSent(const FolderPath& folder, const FolderPath& other) const
{
	return FitsPath(folder) && FitsPath(other) ? kNotSent : kPathTooLong;
}


BString
HotlineSession::NotSentSentence(const FolderPath& folder, const FolderPath& other)
{
	const FolderPath& tooLong = FitsPath(folder) ? other : folder;
	if (FitsPath(tooLong))
		return BString("The request could not be sent");
	std::string leaf = tooLong.Leaf();
	return BString("The folder's path is too long to send to the server: ")
		<< ServerName::Shown(fEncoding.Decode(leaf.data(), leaf.size()).String());
}


uint32
HotlineSession::RequestFileList(const FolderPath& path)
{
	TransactionWriter writer;
	if (writer.AddFolderPath(path, fEncoding) == TransactionWriter::kPathTooLong)
		return 0;
	BMessage context;
	path.AddTo(&context, "path");
	BString what("the list of files");
	if (!path.IsRoot())
		what << " in " << _Shown(path);
	return _Request(&writer, kCmdGetFileList, what.String(), &HotlineSession::_HandleFileList,
		nullptr, &context);
}


uint32
HotlineSession::RequestDownload(const FolderPath& folder, const char* fileName,
	uint32 resumeFrom)
{
	TransactionWriter writer;
	if (!_StartFileRequest(&writer, folder, fileName))
		return 0;
	uint8 resumeInfo[sizeof(kResumeInfo)];
	memcpy(resumeInfo, kResumeInfo, sizeof(resumeInfo));
	HotlineWrite32(resumeInfo + kResumeDataOffset, resumeFrom);
	writer.AddParam(kFieldResumeInfo, resumeInfo, sizeof(resumeInfo));

	BMessage context;
	folder.AddTo(&context, "path");
	context.AddString("name", fileName);
	BString what = BString("the download of ")
		<< fEncoding.Decode(fileName, (uint32)strlen(fileName));
	return _Request(&writer, kCmdGetFile, what.String(), &HotlineSession::_HandleDownload,
		nullptr, &context);
}


uint32
HotlineSession::RequestUpload(const FolderPath& folder, const char* fileName, uint32 fileSize,
	const char* localPath)
{
	// Our own file's name, so in the server's encoding; the transfer's file
	// object carries the same bytes.
	BString name = fEncoding.Encode(fileName);
	TransactionWriter writer;
	if (!_StartFileRequest(&writer, folder, name.String()))
		return 0;
	uint32 transferSize = fileSize
		+ (uint32)fEncoding.CutLength(name.String(), name.Length(), kUploadNameLimit)
		+ kUploadInfoForkFixed + kUploadObjectHeaders;
	writer.AddInt32(kFieldTransferSize, transferSize);
	BMessage context;
	folder.AddTo(&context, "path");
	context.AddString("name", name);
	context.AddString("localpath", localPath);
	BString what = BString("the upload of ") << fileName;
	return _Request(&writer, kCmdPutFile, what.String(), &HotlineSession::_HandleUpload,
		nullptr, &context);
}


// Only the newest banner matters: a server that announces banners without
// end and never answers must not grow the table without end.
uint32
HotlineSession::RequestBanner()
{
	_DropRequests(&HotlineSession::_HandleBanner);
	TransactionWriter writer;
	return _Request(&writer, kCmdDownloadBanner, "the banner", &HotlineSession::_HandleBanner,
		&HotlineSession::_IgnoreRefusal);
}


uint32
HotlineSession::AskNews(const BMessage& ask)
{
	NewsPath path = NewsRequest::PathOf(ask);
	if (!NewsRequest::FitsPath(path, fEncoding))
		return 0;
	uint32 id = (uint32)ask.GetInt32("id", 0);
	std::string text = fEncoding.Encode(ask.GetString("text", ""), kMaxParamDataSize).String();
	// NewsRequest keeps 255 bytes of a title or a name: cut here, they end between characters.
	std::string title = fEncoding.Encode(ask.GetString("title", ""), kMaxNewsNameLength)
		.String();
	std::string name = fEncoding.Encode(ask.GetString("name", ""), kMaxNewsNameLength).String();
	TransactionWriter writer;
	Handler reply = &HotlineSession::_HandleNewsDone;
	const char* what = "the news";
	uint32 command = (uint32)ask.GetInt32("command", 0);
	switch (command) {
		case kCmdGetNews:
			reply = &HotlineSession::_HandleNewsBoard;
			what = "the message board";
			break;
		case kCmdPostNews:
			NewsRequest::PostBoard(&writer, text);
			what = "the post";
			break;
		case kCmdNewsListBundle:
			NewsRequest::ListBundle(&writer, fEncoding, path);
			reply = &HotlineSession::_HandleNewsListing;
			what = "the list of news bundles";
			break;
		case kCmdNewsListArticles:
			NewsRequest::ListArticles(&writer, fEncoding, path);
			reply = &HotlineSession::_HandleNewsArticles;
			what = "the list of articles";
			break;
		case kCmdNewsGetArticle:
			NewsRequest::GetArticle(&writer, fEncoding, path, id);
			reply = &HotlineSession::_HandleNewsArticle;
			what = "the article";
			break;
		case kCmdNewsPostArticle:
			NewsRequest::PostArticle(&writer, fEncoding, path, (uint32)ask.GetInt32("parent", 0),
				title, text);
			what = "the article";
			break;
		case kCmdNewsDeleteArticle:
			NewsRequest::DeleteArticle(&writer, fEncoding, path, id);
			what = "the deletion of the article";
			break;
		case kCmdNewsDeleteItem:
			NewsRequest::DeleteItem(&writer, fEncoding, path);
			what = "the deletion";
			break;
		case kCmdNewsNewBundle:
			NewsRequest::NewBundle(&writer, fEncoding, path, name,
				ask.GetBool("terminated", false));
			what = "the new bundle";
			break;
		case kCmdNewsNewCategory:
			NewsRequest::NewCategory(&writer, fEncoding, path, name);
			what = "the new category";
			break;
		default:
			return 0;
	}
	return _Request(&writer, command, what, reply);
}


uint32
HotlineSession::GetFileInfo(const FolderPath& folder, const char* name)
{
	return _FileRequest(kCmdGetFileInfo, "the information of", folder, name,
		[&](FileCommands& commands) { return commands.GetInfo(folder, name); }, nullptr,
		&HotlineSession::_HandleFileInfo);
}


uint32
HotlineSession::SetFileInfo(const FolderPath& folder, const char* name, const char* newName,
	const char* comment)
{
	BString encodedName = newName != nullptr
		? fEncoding.Encode(newName, kMaxParamDataSize) : BString();
	BString encodedComment = comment != nullptr
		? fEncoding.Encode(comment, kMaxParamDataSize) : BString();
	return _FileRequest(kCmdSetFileInfo, "the change of", folder, name,
		[&](FileCommands& commands) {
			return commands.SetInfo(folder, name,
				newName != nullptr ? encodedName.String() : nullptr,
				comment != nullptr ? encodedComment.String() : nullptr);
		});
}


uint32
HotlineSession::DeleteFile(const FolderPath& folder, const char* name)
{
	return _FileRequest(kCmdDeleteFile, "the deletion of", folder, name,
		[&](FileCommands& commands) { return commands.Delete(folder, name); });
}


uint32
HotlineSession::NewFolder(const FolderPath& parent, const char* name)
{
	BString encoded = fEncoding.Encode(name != nullptr ? name : "", kMaxParamDataSize);
	return _FileRequest(kCmdMakeDir, "the new folder", parent, encoded.String(),
		[&](FileCommands& commands) { return commands.NewFolder(parent, encoded.String()); });
}


uint32
HotlineSession::MoveFile(const FolderPath& folder, const char* name,
	const FolderPath& destination)
{
	return _FileRequest(kCmdMoveFile, "the move of", folder, name,
		[&](FileCommands& commands) { return commands.Move(folder, name, destination); },
		&destination);
}


uint32
HotlineSession::MakeAlias(const FolderPath& folder, const char* name,
	const FolderPath& destination, const char* aliasName)
{
	BString encoded = aliasName != nullptr
		? fEncoding.Encode(aliasName, kMaxParamDataSize) : BString();
	return _FileRequest(kCmdMakeAlias, "the alias of", folder, name,
		[&](FileCommands& commands) {
			return commands.MakeAlias(folder, name, destination, encoded.String());
		}, &destination);
}


// The fields come from FileCommands, and nothing is sent when they would name nothing. The
// reply's handler learns what was asked from the context: the command, the folder, the name
// and where it goes.
uint32
HotlineSession::_FileRequest(uint32 command, const char* what, const FolderPath& folder,
	const char* name, const std::function<bool(FileCommands&)>& fill,
	const FolderPath* destination, Handler reply)
{
	TransactionWriter writer;
	FileCommands commands(&writer, fEncoding);
	if (!fill(commands))
		return 0;
	BMessage context;
	context.AddInt32("command", (int32)command);
	folder.AddTo(&context, "path");
	context.AddString("name", name);
	if (destination != nullptr)
		destination->AddTo(&context, "destination");
	BString described(what);
	described << " " << fEncoding.Decode(name, strlen(name));
	return _Request(&writer, command, described.String(), reply, nullptr, &context);
}


// The names decoded, with "/" between them, for the user to read.
BString
HotlineSession::_Shown(const FolderPath& path)
{
	BString shown;
	for (int32 i = 0; i < path.CountNames(); i++) {
		const std::string& name = path.NameAt(i);
		if (i > 0)
			shown << "/";
		shown << fEncoding.Decode(name.data(), name.size());
	}
	return shown;
}


// Adds the file name and the folder path of a download or upload; false when
// the request is not to be sent: for a file name that is missing or longer
// than a parameter can carry (cut, it would name another file), and for a
// folder whose path is too long.
bool
HotlineSession::_StartFileRequest(TransactionWriter* writer, const FolderPath& folder,
	const char* fileName)
{
	if (fileName == nullptr || fileName[0] == '\0')
		return false;
	size_t nameLength = strlen(fileName);
	if (nameLength > kMaxParamDataSize)
		return false;
	writer->AddParam(kFieldFileName, fileName, (uint16)nameLength);
	return writer->AddFolderPath(folder, fEncoding) != TransactionWriter::kPathTooLong;
}


// In the server's encoding, cut to 63 bytes; an empty nickname adds nothing.
// A 304 leaves 113 out until something has been refused, as it did before.
void
HotlineSession::_AddRefusals(TransactionWriter* writer, bool always)
{
	BAutolock lock(fRequestLock);
	if (fRefusals == 0 && !fRefusalsTold && !always)
		return;
	fRefusalsTold = fRefusalsTold || fRefusals != 0;
	writer->AddInt16(kFieldBan, fRefusals);
	if ((fRefusals & kAutomaticReply) == 0)
		return;
	BString text = fEncoding.Encode(fAutoReply.String(), kMaxParamDataSize);
	writer->AddParam(kFieldAutoReply, text.String(), (uint16)text.Length());
}


void
HotlineSession::_AddNick(TransactionWriter* writer, const char* nick)
{
	BString encoded = fEncoding.Encode(nick, kMaxNickBytes);
	if (!encoded.IsEmpty())
		writer->AddParam(kFieldNick, encoded.String(), (uint16)encoded.Length());
}


// #pragma mark - replies


// Error 1 refuses a request; a refusal of a request nothing waits for is
// reported all the same, one that comes after its request expired is dropped. Any other error code is taken as success, except for
// the login, which only 0 accepts.
void
HotlineSession::_HandleReply()
{
	std::unique_ptr<Request> request = _Take(fTransaction.trans);
	if (request == nullptr && _HasExpired(fTransaction.trans))
		return;
	bool isLogin = request != nullptr && request->reply == &HotlineSession::_HandleLogin;
	if (fTransaction.error == 1 || (isLogin && fTransaction.error != 0)) {
		if (request != nullptr && request->refusal != nullptr)
			(this->*request->refusal)(*request);
		else
			_HandleTaskError(request.get());
		return;
	}
	if (request != nullptr && request->reply != nullptr)
		(this->*request->reply)(*request);
}


void
HotlineSession::_HandleLogin(const Request& request)
{
	uint16 ownSocket = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldSocket)
			ReadWide16(data, len, &ownSocket);
		return true;
	});
	fOwnSocket = ownSocket;
	RequestUserList();
	_HandleServerInfo(request);
	BMessage loggedIn(kHLLoggedIn);
	_NotifyReply(&loggedIn, request);
}


void
HotlineSession::_HandleServerInfo(const Request& request)
{
	uint16 version = fServerVersion;
	BString name;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldVersion)
			ReadInt16(data, len, &version);
		else if (type == kFieldServerName)
			name = fEncoding.Decode(data, len, kMaxServerNameLength);
		return true;
	});
	{
		BAutolock lock(fServerInfoLock);
		fServerName = name;
	}
	fServerVersion = version;
	BMessage message(kHLServerInfo);
	message.AddString("serverName", name);
	message.AddUInt16("version", version);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleUserList(const Request& request)
{
	// A server that sends an agreement does so right after the login reply, before it
	// answers this request; without one, the nickname and icon go in 304.
	if (!fNickSent && !fAgreementSeen)
		ChangeNickAndIcon(fNick.String(), fIcon);
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type != kFieldUserList || len < kUserEntryHeaderSize)
			return true;
		// The name is cut to the bytes its parameter really holds.
		uint32 nameLength = std::min<uint32>(HotlineRead16(data + 6),
			len - kUserEntryHeaderSize);
		BMessage message(kHLUserJoined);
		message.AddUInt16("socket", HotlineRead16(data));
		message.AddUInt16("icon", HotlineRead16(data + 2));
		message.AddUInt16("color", HotlineRead16(data + 4));
		BString nick = fEncoding.Decode(data + kUserEntryHeaderSize, nameLength, kMaxNickBytes);
		message.AddString("nick", nick);
		AddRawNick(&message, nick, ReadText(data + kUserEntryHeaderSize, nameLength,
			kMaxRawNickLength));
		_NotifyReply(&message, request);
		return true;
	});
}


// The names decoded for showing; when any of them reads otherwise than its
// bytes, "rawname" holds the server's bytes of each, for the requests that
// name the entry. A reply without any field lists an empty folder, as one
// server sends it.
void
HotlineSession::_HandleFileList(const Request& request)
{
	BMessage message(kHLFileListReceived);
	FolderPath::From(request.context, "path").AddTo(&message, "path");
	bool decoded = false;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		int32 nameLength = type == kFieldFileList ? FileEntryNameLength(data, len) : -1;
		if (nameLength < 0)
			return true;
		const char* raw = reinterpret_cast<const char*>(data + kFileEntryHeaderSize);
		BString name = fEncoding.Decode(raw, nameLength);
		decoded = decoded || (size_t)name.Length() != strnlen(raw, nameLength)
			|| memcmp(name.String(), raw, name.Length()) != 0;
		message.AddString("name", name);
		message.AddString("type", ReadText(data, 4));
		message.AddString("creator", ReadText(data + 4, 4));
		message.AddInt32("size", (int32)HotlineRead32(data + 8));
		return true;
	});
	if (decoded) {
		_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
			int32 nameLength = type == kFieldFileList ? FileEntryNameLength(data, len) : -1;
			if (nameLength >= 0)
				message.AddString("rawname", ReadText(data + kFileEntryHeaderSize, nameLength));
			return true;
		});
	}
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleDownload(const Request& request)
{
	uint32 ref;
	uint32 size;
	if (!_TransferOffered(request, &ref, &size))
		return;
	// The server's bytes were asked for; the file is named by what they read as.
	BString fileName = request.context.GetString("name", "");
	uint16 waiting = 0;
	uint32 fileSize = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldWaitingCount)
			ReadInt16(data, len, &waiting);
		else if (type == kFieldFileSize)
			ReadWide32(data, len, &fileSize);
		return true;
	});
	BMessage message(kHLDownloadReady);
	message.AddUInt32("ref", ref);
	message.AddUInt32("size", size);
	// The file's own size, which some servers give beside the transfer's.
	if (fileSize > 0)
		message.AddUInt32("filesize", fileSize);
	message.AddString("filename", fEncoding.Decode(fileName.String(), fileName.Length()));
	_AddDownloadTask(&message, request);
	message.AddUInt16("waiting", waiting);
	_NotifyTransfer(&message, request);
}


void
HotlineSession::_HandleUpload(const Request& request)
{
	uint32 ref;
	uint32 size;
	if (!_TransferOffered(request, &ref, &size))
		return;
	// "servername", the name for the transfer's file object: the bytes the request sent, cut
	// between two characters to what the object holds, when that reads otherwise.
	BString sent = request.context.GetString("name", "");
	BString fileName = fEncoding.Decode(sent.String(), sent.Length());
	sent.Truncate((int32)fEncoding.CutLength(sent.String(), sent.Length(), kUploadNameLimit));
	BMessage message(kHLUploadReady);
	message.AddUInt32("ref", ref);
	message.AddString("filename", fileName);
	message.AddString("localpath", request.context.GetString("localpath", ""));
	if (fileName != sent)
		message.AddString("servername", sent);
	_NotifyTransfer(&message, request);
}


void
HotlineSession::_HandleBanner(const Request& request)
{
	uint32 ref;
	uint32 size;
	_ReadTransfer(&ref, &size);
	if (ref == 0 || size == 0)
		return;
	BMessage message(kHLBannerReady);
	message.AddUInt32("ref", ref);
	message.AddUInt32("size", size);
	_NotifyTransfer(&message, request);
}


// One server refuses 121 after a login that already carried the nickname and
// icon, and then never announces its banner, which is asked for instead.
void
HotlineSession::_HandleAgreedRefusal(const Request& request)
{
	if (fNick.IsEmpty()) {
		_HandleTaskError(&request);
		return;
	}
	RequestBanner();
}


// A refusal the user has nothing to learn from: a server without a banner
// refuses to send one.
void
HotlineSession::_HandleUserInfo(const Request& request)
{
	BMessage message(kHLUserInfo);
	message.AddUInt16("socket", request.context.GetUInt16("socket", 0));
	BString nick;
	BString text;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldNick)
			nick = fEncoding.Decode(data, len);
		else if (type == kFieldData)
			text = UserInfoText::Decode(data, len, fEncoding.GetChoice());
		return true;
	});
	message.AddString("nick", nick);
	message.AddString("text", text);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleAccountList(const Request& request)
{
	BMessage message(kHLAccountList);
	for (const HotlineAccount& account : HotlineAccount::ParseList(fTransaction.payload,
			fTransaction.payloadLength, fEncoding))
		account.AddTo(&message);
	_NotifyReply(&message, request);
}


// A reply without a login reads as a refusal: there is no account to show.
void
HotlineSession::_HandleAccount(const Request& request)
{
	HotlineAccount account;
	if (!HotlineAccount::Parse(fTransaction.payload, fTransaction.payloadLength, fEncoding,
			&account)) {
		BMessage refused(kHLTaskError);
		refused.AddString("error", "The server sent no account");
		_NotifyReply(&refused, request);
		return;
	}
	BMessage message(kHLAccount);
	account.AddTo(&message);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleDone(const Request& request)
{
	BMessage done(kHLRequestDone);
	_NotifyReply(&done, request);
}


void
HotlineSession::_IgnoreRefusal(const Request&)
{
}


// A refused download names its kind and path, so that the transfer waiting
// for its reply can be told.
void
HotlineSession::_HandleTaskError(const Request* request)
{
	BString error;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldError)
			error = fEncoding.Decode(data, len);
		return true;
	});
	if (error.IsEmpty())
		error = "The server refused the request without giving a reason";
	BMessage message(kHLTaskError);
	message.AddString("error", error);
	if (request == nullptr) {
		_Notify(&message);
		return;
	}
	if (request->reply == &HotlineSession::_HandleDownload) {
		message.AddInt32("task", kTaskDownload);
		_AddDownloadTask(&message, *request);
	}
	_NotifyReply(&message, *request);
}


void
HotlineSession::_HandleNewsBoard(const Request& request)
{
	BMessage message(kHLNewsBoard);
	NewsReplies::ReadBoard(fTransaction, &fEncoding, &message);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleNewsListing(const Request& request)
{
	BMessage message(kHLNewsListing);
	NewsReplies::ReadListing(fTransaction, &fEncoding, &message);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleNewsArticles(const Request& request)
{
	BMessage message(kHLNewsArticles);
	NewsReplies::ReadArticles(fTransaction, &fEncoding, &message);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleNewsArticle(const Request& request)
{
	BMessage message(kHLNewsArticle);
	NewsReplies::ReadArticle(fTransaction, &fEncoding, &message);
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleNewsDone(const Request& request)
{
	BMessage message(kHLNewsDone);
	_NotifyReply(&message, request);
}


// The reply's transfer; false, and the user told, when it offers none.
bool
HotlineSession::_TransferOffered(const Request& request, uint32* ref, uint32* size)
{
	_ReadTransfer(ref, size);
	if (*ref != 0)
		return true;
	_ReportNoTransfer(request);
	return false;
}


// The user asked for the transfer and is waiting: a reply that offers nothing
// to fetch or to send to is an answer too.
void
HotlineSession::_ReportNoTransfer(const Request& request)
{
	bool download = request.reply == &HotlineSession::_HandleDownload;
	FolderPath folder = download ? FolderPath::From(request.context, "path") : FolderPath();
	BMessage refused(kHLTaskError);
	refused.AddString("error", BString("The server sent no transfer for ")
		<< _Shown(folder.Child(request.context.GetString("name", ""))));
	if (download) {
		refused.AddInt32("task", kTaskDownload);
		_AddDownloadTask(&refused, request);
	}
	_NotifyReply(&refused, request);
}


// The folder ("path") and the server's bytes of the name ("name") a download asked for.
void
HotlineSession::_AddDownloadTask(BMessage* message, const Request& request)
{
	FolderPath::From(request.context, "path").AddTo(message, "path");
	message->AddString("name", request.context.GetString("name", ""));
}


// Some servers send the transfer size in two bytes; it is read as a 16-bit
// value then, not dropped. What is missing stays 0.
void
HotlineSession::_ReadTransfer(uint32* ref, uint32* size)
{
	*ref = 0;
	*size = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldTransferRef)
			ReadInt32(data, len, ref);
		else if (type == kFieldTransferSize)
			ReadWide32(data, len, size);
		return true;
	});
}


// Transfer notifications end with where the transfer connection goes.
void
HotlineSession::_NotifyTransfer(BMessage* message, const Request& request)
{
	message->AddString("address", fAddress);
	message->AddUInt16("port", fPort);
	_NotifyReply(message, request);
}


// #pragma mark - server transactions


void
HotlineSession::_HandleChat()
{
	BString text;
	uint32 chatRef = 0;
	_IterateParams([&](uint16 type, uint8* data, uint16 len) {
		if (type == kFieldData)
			text = ReadLines(fEncoding, data, len);
		else if (type == kFieldChatRef)
			ReadWide32(data, len, &chatRef);
		return true;
	});
	if (text.IsEmpty())
		return;
	BMessage message(kHLChatReceived);
	message.AddString("text", text);
	message.AddUInt32("chatRef", chatRef);
	_Notify(&message);
}


void
HotlineSession::_HandleMessage()
{
	BString text;
	UserFields user;
	_IterateParams([&](uint16 type, uint8* data, uint16 len) {
		if (type == kFieldData)
			text = ReadLines(fEncoding, data, len);
		else
			user.Read(fEncoding, type, data, len);
		return true;
	});
	if (text.IsEmpty())
		return;
	BMessage message(kHLMsgReceived);
	message.AddString("text", text);
	message.AddString("nick", user.nick);
	message.AddUInt16("socket", user.socket);
	message.AddUInt16("icon", user.icon);
	_Notify(&message);
}


void
HotlineSession::_HandleUserChange()
{
	UserFields user;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		user.Read(fEncoding, type, data, len);
		return true;
	});
	bool loginEcho = _IsLoginEcho(user.socket, user.nick, user.icon);
	BMessage message(kHLUserChanged);
	message.AddUInt16("socket", user.socket);
	message.AddUInt16("icon", user.icon);
	message.AddUInt16("color", user.color);
	message.AddString("nick", user.nick);
	AddRawNick(&message, user.nick, user.rawNick);
	if (loginEcho)
		message.AddBool("loginEcho", true);
	_Notify(&message);
}


// The login names nobody, so the server lists us under a name of its own until the nickname
// of the login's 121 or 304 comes back as a change of ours. Without our number from the login
// reply, ours is the first user who then takes exactly that nickname and icon.
bool
HotlineSession::_IsLoginEcho(uint16 socket, const BString& nick, uint16 icon)
{
	if (!fLoginEcho || !fNickSent || socket == 0)
		return false;
	if (fOwnSocket != 0 ? socket != fOwnSocket : (nick != fNick || icon != fIcon))
		return false;
	fOwnSocket = socket;
	fLoginEcho = false;
	return true;
}


void
HotlineSession::_HandleUserLeave()
{
	uint16 socket = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldSocket)
			ReadWide16(data, len, &socket);
		return true;
	});
	BMessage message(kHLUserLeft);
	message.AddUInt16("socket", socket);
	_Notify(&message);
}


void
HotlineSession::_HandleAgreement()
{
	fAgreementSeen = true;
	BString text;
	bool noAgreement = false;
	_IterateParams([&](uint16 type, uint8* data, uint16 len) {
		if (type == kFieldData)
			text = ReadLines(fEncoding, data, len);
		else if (IsAgreementFlag(type, data, len))
			noAgreement = true;
		return true;
	});
	if (noAgreement || text.IsEmpty()) {
		SendAgreed(fNick.String(), fIcon);
		return;
	}
	BMessage message(kHLAgreement);
	message.AddString("text", text);
	_Notify(&message);
}


void
HotlineSession::_HandlePoliteQuit()
{
	BMessage message(kHLPoliteQuit);
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldData)
			message.AddString("text", fEncoding.Decode(data, len));
		return type != kFieldData;
	});
	_Notify(&message);
}


// One server's mask claims everything for every account; its 354 carries the user's own
// entry too, which tells it apart.
void
HotlineSession::_HandleUserAccess()
{
	const uint8* bits = nullptr;
	uint16 length = 0;
	bool ownEntry = false;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldAccess && bits == nullptr) {
			bits = data;
			length = len;
		} else if (type == kFieldUserList)
			ownEntry = true;
		return true;
	});
	if (bits == nullptr)
		return;
	BMessage message(kHLPrivileges);
	AccessPrivileges::FromField(bits, length, ownEntry).AddTo(&message);
	_Notify(&message);
}


// A notice without a text tells nothing.
void
HotlineSession::_HandleNewsPost()
{
	BMessage message(kHLNewsPosted);
	NewsReplies::ReadBoard(fTransaction, &fEncoding, &message);
	if (message.GetString("text", "")[0] != '\0')
		_Notify(&message);
}


void
HotlineSession::_HandleBroadcast()
{
	BString text;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldData)
			text = fEncoding.Decode(data, len);
		return true;
	});
	if (text.IsEmpty())
		return;
	BMessage message(kHLBroadcast);
	message.AddString("text", text);
	_Notify(&message);
}


void
HotlineSession::_HandleServerBanner()
{
	_Notify(kHLServerBanner);
	RequestBanner();
}


// A queued download's new place in the server's queue.
void
HotlineSession::_HandleDownloadQueued()
{
	uint32 ref = 0;
	uint16 waiting = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldTransferRef)
			ReadInt32(data, len, &ref);
		else if (type == kFieldWaitingCount)
			ReadInt16(data, len, &waiting);
		return true;
	});
	if (ref == 0)
		return;
	BMessage message(kHLDownloadQueued);
	message.AddUInt32("ref", ref);
	message.AddUInt16("waiting", waiting);
	_Notify(&message);
}


// #pragma mark - private chat rooms


uint32
HotlineSession::SendChat(const char* text, uint32 room, bool action)
{
	if (text == nullptr)
		return 0;
	TransactionWriter writer;
	RoomRequests::AddChatOptions(&writer, room, action);
	return _Send(&writer, kCmdSendChat, text);
}


uint32
HotlineSession::CreateChat(uint16 socket)
{
	TransactionWriter writer;
	if (!RoomRequests::AddCreate(&writer, socket))
		return 0;
	return _Request(&writer, kCmdCreateChat, "a private chat",
		&HotlineSession::_HandleChatCreated);
}


uint32
HotlineSession::InviteToChat(uint32 room, uint16 socket)
{
	TransactionWriter writer;
	if (!RoomRequests::AddInvite(&writer, room, socket))
		return 0;
	return _Request(&writer, kCmdInviteToChat, "an invitation to a private chat",
		&HotlineSession::_HandleChatInvited);
}


uint32
HotlineSession::DeclineChat(uint32 room)
{
	return _SendRoomRequest(kCmdDeclineChat, room);
}


uint32
HotlineSession::LeaveChat(uint32 room)
{
	return _SendRoomRequest(kCmdLeaveChat, room);
}


uint32
HotlineSession::SetChatSubject(uint32 room, const char* subject)
{
	BString encoded = fEncoding.Encode(subject != nullptr ? subject : "",
		RoomEvents::kMaxSubjectLength);
	TransactionWriter writer;
	if (!RoomRequests::AddSubject(&writer, room, encoded.String(), (uint16)encoded.Length()))
		return 0;
	return _Send(&writer, kCmdSetChatSubject);
}


// The reply names no room: the request remembers which it joins.
uint32
HotlineSession::JoinChat(uint32 room)
{
	TransactionWriter writer;
	if (!RoomRequests::AddRoom(&writer, room))
		return 0;
	BMessage context;
	context.AddUInt32("room", room);
	return _Request(&writer, kCmdJoinChat, "a private chat", &HotlineSession::_HandleChatJoined,
		nullptr, &context);
}


uint32
HotlineSession::_SendRoomRequest(uint32 command, uint32 room)
{
	TransactionWriter writer;
	if (!RoomRequests::AddRoom(&writer, room))
		return 0;
	return _Send(&writer, command);
}


void
HotlineSession::_HandleChatInvitation()
{
	BMessage message;
	if (RoomEvents::ReadInvitation(fEncoding, fTransaction.payload, fTransaction.payloadLength,
			&message))
		_Notify(&message);
}


void
HotlineSession::_HandleChatMemberJoined()
{
	BMessage message;
	if (RoomEvents::ReadMemberJoined(fEncoding, fTransaction.payload,
			fTransaction.payloadLength, &message))
		_Notify(&message);
}


void
HotlineSession::_HandleChatMemberLeft()
{
	BMessage message;
	if (RoomEvents::ReadMemberLeft(fTransaction.payload, fTransaction.payloadLength, &message))
		_Notify(&message);
}


void
HotlineSession::_HandleChatSubject()
{
	BMessage message;
	if (RoomEvents::ReadSubject(fEncoding, fTransaction.payload, fTransaction.payloadLength,
			&message))
		_Notify(&message);
}


void
HotlineSession::_HandleChatCreated(const Request& request)
{
	BMessage message;
	if (RoomEvents::ReadCreated(fEncoding, fTransaction.payload, fTransaction.payloadLength,
			&message))
		_NotifyReply(&message, request);
}


// One server echoes the invitee, the other answers empty: neither says more than that the
// invitation went.
void
HotlineSession::_HandleChatInvited(const Request&)
{
}


void
HotlineSession::_HandleChatJoined(const Request& request)
{
	BMessage message;
	if (RoomEvents::ReadJoined(fEncoding, request.context.GetUInt32("room", 0),
			fTransaction.payload, fTransaction.payloadLength, &message))
		_NotifyReply(&message, request);
}


// A success that names nothing real (size 0, no dates) is passed on as such: the window
// says so rather than showing an empty file.
void
HotlineSession::_HandleFileInfo(const Request& request)
{
	FileInfo info = FileInfo::FromReply(fTransaction.payload, fTransaction.payloadLength);
	BMessage message(kHLFileInfo);
	FolderPath::From(request.context, "path").AddTo(&message, "path");
	message.AddString("name", request.context.GetString("name", ""));
	message.AddString("infoname", fEncoding.Decode(info.name.String(), info.name.Length()));
	message.AddString("kind", fEncoding.Decode(info.kind.String(), info.kind.Length()));
	message.AddString("typecode", info.typeCode);
	message.AddString("creator", fEncoding.Decode(info.creator.String(),
		info.creator.Length()));
	message.AddString("comment", fEncoding.Decode(info.comment.String(),
		info.comment.Length()));
	message.AddInt64("size", info.size);
	if (info.hasCreated)
		message.AddInt64("created", (int64)info.created);
	if (info.hasModified)
		message.AddInt64("modified", (int64)info.modified);
	message.AddBool("folder", info.IsFolder());
	message.AddBool("missing", info.LooksMissing());
	_NotifyReply(&message, request);
}


void
HotlineSession::_HandleFileChanged(const Request& request)
{
	BMessage message(kHLFileChanged);
	message.AddInt32("command", request.context.GetInt32("command", 0));
	FolderPath::From(request.context, "path").AddTo(&message, "path");
	message.AddString("name", request.context.GetString("name", ""));
	FolderPath::From(request.context, "destination").AddTo(&message, "destination");
	_NotifyReply(&message, request);
}
