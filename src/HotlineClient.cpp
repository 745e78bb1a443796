/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineClient.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <string>

#include <poll.h>
#include <sys/socket.h>

#include <Autolock.h>
#include <Looper.h>
#include <Message.h>


namespace {

const int32 kMaxNickLength = 63;
const int32 kMaxServerNameLength = 255;
const uint32 kMaxFolderNameLength = 255;
const uint32 kUploadNameLimit = 128;
// The information fork without its name, and the object and fork headers.
const uint32 kUploadInfoForkFixed = 74;
const uint32 kUploadObjectHeaders = 56;
const uint16 kLoginVersion = 151;
// Bytes of requests the server has not taken yet, beyond what the socket holds: a server that
// leaves this much unread has stopped reading, and the connection is taken as broken.
const size_t kMaxOutgoing = 1024 * 1024;
// While requests wait to go out, the connection's thread looks at the socket this often.
const int kOutgoingSliceMs = 50;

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
struct UserFields {
	BString		nick;
	uint16		socket = 0;
	uint16		icon = 0;
	uint16		color = 0;

	void
	Read(TextEncoding& encoding, uint16 type, const uint8* data, uint16 len)
	{
		if (type == kFieldNick)
			nick = encoding.Decode(data, len, kMaxNickLength);
		else if (type == kFieldSocket)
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


HotlineClient::HotlineClient(BLooper* target)
	:
	NetWorker(BMessenger(target)),
	fSendLock("HL send"),
	fConnected(false),
	fTimeout(kDefaultTimeout),
	fConnectPort(kDefaultPort),
	fConnIcon(128),
	fTransID(1),
	fLoginTrans(0),
	fTransaction(),
	fServerVersion(0),
	fPort(0),
	fTaskLock("HL tasks")
{
}


HotlineClient::~HotlineClient()
{
	fConnected = false;
	Stop();
	Join();
	_DeleteTasks();
}


void
HotlineClient::Connect(const char* address, uint16 port, const char* login,
	const char* password, const char* nick, uint16 icon)
{
	if (IsStarted())
		return;
	fConnectAddress.SetTo(address);
	fConnectPort = port;
	fConnLogin.SetTo(login);
	fConnPassword.SetTo(password);
	fConnNick.SetTo(nick != nullptr ? nick : "HaikuUser");
	fConnIcon = icon;

	if (Start("HL:Connection") != B_OK) {
		BMessage failed(kHLConnectFailed);
		failed.AddString("error", "Could not create connect thread");
		_Notify(&failed);
	}
}


void
HotlineClient::SetTimeout(bigtime_t timeout)
{
	if (!IsStarted())
		fTimeout = timeout;
}


void
HotlineClient::Disconnect()
{
	fConnected = false;
	Stop();
	_DeleteTasks();
}


// #pragma mark - connecting


// Connects, logs in and then reads the connection until it ends. An attempt
// called off by Disconnect() posts nothing more.
status_t
HotlineClient::Work()
{
	const char* error = _Connect();
	if (error != nullptr) {
		// A server that answered wrongly is not kept connected until the client goes.
		_Close();
		BMessage failed(kHLConnectFailed);
		failed.AddString("error", error);
		_Notify(&failed);
		return B_ERROR;
	}
	if (!_Publish())
		return B_ERROR;
	_SendLogin();
	_Notify(kHLConnected);
	return _ReceiveLoop();
}


// Resolves, connects and handshakes; the error to report, or null.
const char*
HotlineClient::_Connect()
{
	NetSocket& socket = Socket();
	socket.SetTimeouts(fTimeout);
	// A chat line goes out as a header piece and a text piece; without this
	// the text would wait for the server's delayed acknowledgement.
	socket.SetNoDelay(true);
	status_t status = socket.Connect(fConnectAddress.String(), fConnectPort, fTimeout);
	if (status == B_NAME_NOT_FOUND)
		return "Could not resolve address";
	if (status == B_NO_INIT)
		return "Could not create socket";
	if (status != B_OK)
		return "Could not connect to server";
	return _Handshake();
}


const char*
HotlineClient::_Handshake()
{
	if (Socket().SendAll(kClientMagic, kClientMagicLen) != B_OK)
		return "Failed to send handshake";
	uint8 answer[kServerMagicLen];
	if (Socket().ReceiveExactly(answer, sizeof(answer)) != B_OK)
		return "Server did not respond to handshake";
	if (memcmp(answer, kServerMagic, 4) != 0)
		return "Invalid server response";
	return nullptr;
}


// Makes the connection usable, unless the attempt has been called off
// meanwhile: Disconnect() clears fConnected before it stops, so whichever
// comes second leaves it cleared.
bool
HotlineClient::_Publish()
{
	fTransID = 1;
	fAddress = fConnectAddress;
	fPort = fConnectPort;
	fConnected = true;
	if (!IsStopped())
		return true;
	fConnected = false;
	return false;
}


// The login frame grows with what it carries; each text is cut to the 65535
// bytes a parameter can hold.
void
HotlineClient::_SendLogin()
{
	TransactionWriter writer;
	writer.AddInt16(kFieldIcon, fConnIcon);
	std::vector<uint8> login = EncodedCredential(fConnLogin);
	if (!login.empty())
		writer.AddParam(kFieldLogin, login.data(), (uint16)login.size());
	std::vector<uint8> password = EncodedCredential(fConnPassword);
	if (!password.empty())
		writer.AddParam(kFieldPassword, password.data(), (uint16)password.size());
	BString nick = fEncoding.Encode(fConnNick.String(), kMaxParamDataSize);
	if (!nick.IsEmpty())
		writer.AddParam(kFieldNick, nick.String(), (uint16)nick.Length());
	writer.AddInt16(kFieldVersion, kLoginVersion);

	uint32 trans = fTransID.fetch_add(1);
	writer.Finish(kCmdLogin, trans);
	fLoginTrans = trans;
	_AddTask(trans, kTaskLogin, nullptr, nullptr);
	_SendFrame(writer);
}


// #pragma mark - receiving


// Reads whatever the socket has into the reader's buffer, then routes every
// transaction that is whole: one receive takes many short transactions.
status_t
HotlineClient::_ReceiveLoop()
{
	while (!IsStopped()) {
		if (!_AwaitInput())
			continue;
		size_t room;
		uint8* into = fReader.Room(&room);
		if (into == nullptr)
			break;
		ssize_t received = Socket().Receive(into, room);
		// A quiet server is no broken one.
		if (received == B_TIMED_OUT)
			continue;
		if (received <= 0)
			break;
		fReader.Received((size_t)received);
		_RouteWhole();
	}
	fConnected = false;
	_Close();
	_Notify(kHLDisconnected);
	return B_OK;
}


// While requests wait to go out, waits for bytes in short slices and sends
// what the server takes meanwhile; true once something can be read (or the
// connection has ended). Without waiting requests the receive blocks as usual.
bool
HotlineClient::_AwaitInput()
{
	{
		BAutolock lock(fSendLock);
		if (fOutgoing.empty())
			return true;
	}
	pollfd entry = {Socket().Descriptor(), POLLIN | POLLOUT, 0};
	if (poll(&entry, 1, kOutgoingSliceMs) <= 0)
		return false;
	if ((entry.revents & POLLOUT) != 0) {
		BAutolock lock(fSendLock);
		_Flush();
	}
	return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}


// Gives the descriptor back as soon as the connection has ended; no send can
// be using it meanwhile.
void
HotlineClient::_Close()
{
	BAutolock lock(fSendLock);
	fOutgoing.clear();
	Socket().Close();
}


void
HotlineClient::_RouteWhole()
{
	while (fReader.Next(&fTransaction))
		_Route();
}


// A reply without any field still answers its request (a bare login reply
// logs in, a bare refusal is a refusal), and one server sends its agreement
// without any field and still waits for the acceptance; every other
// transaction without payload is dropped.
void
HotlineClient::_Route()
{
	uint32 type = fTransaction.type;
	if (fTransaction.payloadLength == 0 && type != kSrvTask && type != kSrvAgreement)
		return;
	switch (type) {
		case kSrvChat:
			_HandleChat();
			break;
		case kSrvMsg:
			_HandleMessage();
			break;
		case kSrvUserChange:
			_HandleUserChange();
			break;
		case kSrvUserLeave:
			_HandleUserLeave();
			break;
		case kSrvTask:
			_HandleTask();
			break;
		case kSrvAgreement:
			_HandleAgreement();
			break;
		case kSrvPoliteQuit:
			_HandlePoliteQuit();
			break;
		case kSrvBroadcast:
			_HandleBroadcast();
			break;
		case kSrvServerBanner:
			_HandleServerBanner();
			break;
		case kSrvDownloadQueued:
			_HandleDownloadQueued();
			break;
		default:
			break;
	}
}


// #pragma mark - encoding and sending


void
HotlineClient::_SendFrame(const TransactionWriter& writer)
{
	BAutolock lock(fSendLock);
	_Send(writer.Data(), writer.Size());
}


// Never waits for the server: what the socket does not take at once is kept,
// in order, and sent by the connection's thread as the server reads. A server
// that leaves kMaxOutgoing bytes unread, or a send that fails, ends the
// connection as broken, so that the stream is never out of step and whoever
// sends (the window's thread above all) is never held. With fSendLock held.
status_t
HotlineClient::_Send(const void* data, size_t len)
{
	if (IsStopped() || !fConnected)
		return B_CANCELED;
	if (fOutgoing.size() + len > kMaxOutgoing) {
		_Break();
		return B_ERROR;
	}
	const uint8* bytes = static_cast<const uint8*>(data);
	fOutgoing.insert(fOutgoing.end(), bytes, bytes + len);
	return _Flush();
}


// Sends as much of what is waiting as the socket takes without waiting. With
// fSendLock held.
status_t
HotlineClient::_Flush()
{
	size_t done = 0;
	while (done < fOutgoing.size()) {
		ssize_t sent = send(Socket().Descriptor(), fOutgoing.data() + done,
			fOutgoing.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
		if (sent > 0) {
			done += (size_t)sent;
			continue;
		}
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			break;
		fOutgoing.erase(fOutgoing.begin(), fOutgoing.begin() + done);
		_Break();
		return B_ERROR;
	}
	fOutgoing.erase(fOutgoing.begin(), fOutgoing.begin() + done);
	return B_OK;
}


// The connection's thread sees the end and reports it. With fSendLock held.
void
HotlineClient::_Break()
{
	fConnected = false;
	fOutgoing.clear();
	Socket().Shutdown();
}


// #pragma mark - pending requests


void
HotlineClient::_AddTask(uint32 trans, uint32 type, const char* path, const char* extra)
{
	auto task = std::make_unique<TaskInfo>();
	task->transID = trans;
	task->type = type;
	task->path.SetTo(path);
	task->extra.SetTo(extra);
	BAutolock lock(fTaskLock);
	fTasks.push_back(std::move(task));
}


// The entry leaves the table before its handler runs, so that Disconnect()
// on another thread cannot delete it under the handler.
std::unique_ptr<HotlineClient::TaskInfo>
HotlineClient::_TakeTask(uint32 trans, uint32 type)
{
	BAutolock lock(fTaskLock);
	auto found = std::find_if(fTasks.begin(), fTasks.end(),
		[trans, type](const std::unique_ptr<TaskInfo>& task) {
			return task->transID == trans && (type == 0 || task->type == type);
		});
	if (found == fTasks.end())
		return nullptr;
	std::unique_ptr<TaskInfo> task = std::move(*found);
	fTasks.erase(found);
	return task;
}


void
HotlineClient::_DropTasks(uint32 type)
{
	BAutolock lock(fTaskLock);
	std::erase_if(fTasks,
		[type](const std::unique_ptr<TaskInfo>& task) { return task->type == type; });
}


void
HotlineClient::_DeleteTasks()
{
	BAutolock lock(fTaskLock);
	while (!fTasks.empty())
		fTasks.pop_back();
}


// #pragma mark - notifications


void
HotlineClient::_Notify(uint32 what)
{
	Post(what);
}


void
HotlineClient::_Notify(BMessage* msg)
{
	Post(msg);
}


// #pragma mark - requests


void
HotlineClient::SendChat(const char* text)
{
	if (!fConnected || text == nullptr)
		return;
	TransactionWriter writer;
	_SendWithText(&writer, kCmdSendChat, text);
}


void
HotlineClient::SendPrivateMsg(uint16 socket, const char* text)
{
	if (!fConnected || text == nullptr)
		return;
	TransactionWriter writer;
	writer.AddInt16(kFieldSocket, socket);
	_SendWithText(&writer, kCmdSendMsg, text);
}


void
HotlineClient::RequestUserList()
{
	TransactionWriter writer;
	_SendRequest(&writer, kCmdGetUserList, kTaskUserList);
}


void
HotlineClient::ChangeNickAndIcon(const char* nick, uint16 icon)
{
	if (!fConnected)
		return;
	TransactionWriter writer;
	writer.AddInt16(kFieldIcon, icon);
	_AddNick(&writer, nick);
	_SendRequest(&writer, kCmdUserChange);
}


void
HotlineClient::GetUserInfo(uint16 socket)
{
	TransactionWriter writer;
	writer.AddInt16(kFieldSocket, socket);
	_SendRequest(&writer, kCmdGetUserInfo, kTaskUserInfo);
}


void
HotlineClient::SendAgreed(const char* nick, uint16 icon)
{
	if (!fConnected)
		return;
	TransactionWriter writer;
	_AddNick(&writer, nick);
	writer.AddInt16(kFieldIcon, icon);
	writer.AddInt16(kFieldBan, 0);
	_SendRequest(&writer, kCmdAgreed, kTaskAgreed);
}


void
HotlineClient::RequestFileList(const char* path)
{
	TransactionWriter writer;
	writer.AddFolderPath(path);
	_SendRequest(&writer, kCmdGetFileList, kTaskFileList, path);
}


void
HotlineClient::RequestDownload(const char* dirPath, const char* fileName, uint32 resumeFrom)
{
	TransactionWriter writer;
	if (!_StartFileRequest(&writer, dirPath, fileName))
		return;
	uint8 resumeInfo[sizeof(kResumeInfo)];
	memcpy(resumeInfo, kResumeInfo, sizeof(resumeInfo));
	HotlineWrite32(resumeInfo + kResumeDataOffset, resumeFrom);
	writer.AddParam(kFieldResumeInfo, resumeInfo, sizeof(resumeInfo));

	BString taskPath;
	if (dirPath != nullptr && dirPath[0] != '\0')
		taskPath.SetToFormat("%s/%s", dirPath, fileName);
	else
		taskPath = fileName;
	_SendRequest(&writer, kCmdGetFile, kTaskDownload, taskPath.String());
}


void
HotlineClient::RequestUpload(const char* dirPath, const char* fileName, uint32 fileSize,
	const char* localPath)
{
	// Our own file's name, so in the server's encoding; the transfer's file
	// object carries the same bytes.
	BString name = fEncoding.Encode(fileName);
	TransactionWriter writer;
	if (!_StartFileRequest(&writer, dirPath, name.String()))
		return;
	uint32 transferSize = fileSize
		+ (uint32)std::min<size_t>(name.Length(), kUploadNameLimit)
		+ kUploadInfoForkFixed + kUploadObjectHeaders;
	writer.AddInt32(kFieldTransferSize, transferSize);
	_SendRequest(&writer, kCmdPutFile, kTaskUpload, name.String(), localPath);
}


void
HotlineClient::RequestBanner()
{
	if (!fConnected)
		return;
	// Only the newest banner matters: a server that announces banners
	// without end and never answers must not grow the table without end.
	_DropTasks(kTaskBanner);
	TransactionWriter writer;
	_SendRequest(&writer, kCmdDownloadBanner, kTaskBanner);
}


// Adds the file name and the folder path of a download or upload; false when
// the request is not to be sent: when not connected, and for a file name that
// is missing or longer than a parameter can carry (cut, it would name another
// file).
bool
HotlineClient::_StartFileRequest(TransactionWriter* writer, const char* dirPath,
	const char* fileName)
{
	if (!fConnected || fileName == nullptr || fileName[0] == '\0')
		return false;
	size_t nameLength = strlen(fileName);
	if (nameLength > kMaxParamDataSize)
		return false;
	writer->AddParam(kFieldFileName, fileName, (uint16)nameLength);
	writer->AddFolderPath(dirPath);
	return true;
}


// In the server's encoding, cut to 63 bytes; an empty nickname adds nothing.
void
HotlineClient::_AddNick(TransactionWriter* writer, const char* nick)
{
	BString encoded = fEncoding.Encode(nick, kMaxNickLength);
	if (!encoded.IsEmpty())
		writer->AddParam(kFieldNick, encoded.String(), (uint16)encoded.Length());
}


// Writes the header of a frame whose parameters are in place, registers the
// request when its reply is acted on (before any byte goes out, so that even
// an immediate reply finds it), and sends the frame.
void
HotlineClient::_SendRequest(TransactionWriter* writer, uint32 command, uint32 task,
	const char* path, const char* extra)
{
	uint32 trans = fTransID.fetch_add(1);
	writer->Finish(command, trans);
	if (task != 0)
		_AddTask(trans, task, path, extra);
	_SendFrame(*writer);
}


// The text, in the server's encoding and cut to what a parameter can hold,
// goes out as a piece of its own behind the frame; both pieces are sent under
// one hold of the lock.
void
HotlineClient::_SendWithText(TransactionWriter* writer, uint32 command, const char* text)
{
	BString encoded = fEncoding.Encode(text, kMaxParamDataSize);
	uint16 len = (uint16)encoded.Length();
	writer->AddTrailingParam(kFieldData, len);
	writer->Finish(command, fTransID.fetch_add(1));
	BAutolock lock(fSendLock);
	if (_Send(writer->Data(), writer->Size()) == B_OK)
		_Send(encoded.String(), len);
}


// #pragma mark - reply routing


void
HotlineClient::_HandleTask()
{
	uint32 trans = fTransaction.trans;
	uint32 error = fTransaction.error;

	// Number 0 is never one of ours, so a stray reply 0 cannot pass for the
	// login reply once that has been handled.
	if (fLoginTrans != 0 && trans == fLoginTrans) {
		fLoginTrans = 0;
		if (error == 0) {
			RequestUserList();
			_HandleServerInfo();
			_Notify(kHLLoggedIn);
		} else
			_HandleTaskError();
		_TakeTask(trans);
		return;
	}
	if (error == 1) {
		std::unique_ptr<TaskInfo> task = _TakeTask(trans);
		_HandleRefusal(task.get());
		return;
	}
	std::unique_ptr<TaskInfo> task = _TakeTask(trans);
	if (task == nullptr)
		return;
	switch (task->type) {
		case kTaskUserList:
			_HandleUserList();
			break;
		case kTaskFileList:
			_HandleFileList(task->path.String());
			break;
		case kTaskDownload:
			_HandleDownload(task.get());
			break;
		case kTaskUpload:
			_HandleUpload(task.get());
			break;
		case kTaskBanner:
			_HandleBannerDownload(task.get());
			break;
		default:
			break;
	}
}


// #pragma mark - server transactions


void
HotlineClient::_HandleChat()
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
HotlineClient::_HandleMessage()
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
HotlineClient::_HandleUserChange()
{
	UserFields user;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		user.Read(fEncoding, type, data, len);
		return true;
	});
	BMessage message(kHLUserChanged);
	message.AddUInt16("socket", user.socket);
	message.AddUInt16("icon", user.icon);
	message.AddUInt16("color", user.color);
	message.AddString("nick", user.nick);
	_Notify(&message);
}


void
HotlineClient::_HandleUserLeave()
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
HotlineClient::_HandleAgreement()
{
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
		SendAgreed(fConnNick.String(), fConnIcon);
		return;
	}
	BMessage message(kHLAgreement);
	message.AddString("text", text);
	_Notify(&message);
}


void
HotlineClient::_HandlePoliteQuit()
{
	_Notify(kHLPoliteQuit);
}


void
HotlineClient::_HandleBroadcast()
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
HotlineClient::_HandleServerBanner()
{
	_Notify(kHLServerBanner);
	RequestBanner();
}


// #pragma mark - replies


void
HotlineClient::_HandleUserList()
{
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
		message.AddString("nick", fEncoding.Decode(data + kUserEntryHeaderSize, nameLength,
			kMaxNickLength));
		_Notify(&message);
		return true;
	});
}


BString
HotlineClient::ServerName() const
{
	BAutolock lock(fServerInfoLock);
	return fServerName;
}


void
HotlineClient::_HandleServerInfo()
{
	uint16 version = fServerVersion;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldVersion)
			ReadInt16(data, len, &version);
		else if (type == kFieldServerName) {
			BAutolock lock(fServerInfoLock);
			fServerName = fEncoding.Decode(data, len, kMaxServerNameLength);
		}
		return true;
	});
	fServerVersion = version;
	BMessage message(kHLServerInfo);
	message.AddString("serverName", fServerName);
	message.AddUInt16("version", version);
	_Notify(&message);
}


// A refused download names its kind and path, so that the transfer waiting
// for its reply can be told.
void
HotlineClient::_HandleTaskError(const TaskInfo* task)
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
	if (task != nullptr && task->type == kTaskDownload) {
		message.AddInt32("task", task->type);
		message.AddString("path", task->path);
	}
	_Notify(&message);
}


// A reply without any field: one server lists an empty folder so. Any other such reply is
// dropped, and its request stays pending.
// Refusals the user has nothing to learn from are not reported. One server refuses 121
// after a login that already carried the nickname and icon, and then never announces its
// banner, which is asked for instead; a server without a banner refuses to send one.
void
HotlineClient::_HandleRefusal(const TaskInfo* task)
{
	if (task != nullptr && task->type == kTaskAgreed && !fConnNick.IsEmpty()) {
		RequestBanner();
		return;
	}
	if (task != nullptr && task->type == kTaskBanner)
		return;
	_HandleTaskError(task);
}


// The names decoded for showing; when any of them reads otherwise than its
// bytes, "rawname" holds the server's bytes of each, for the requests that
// name the entry.
void
HotlineClient::_HandleFileList(const char* path)
{
	BMessage message(kHLFileListReceived);
	message.AddString("path", path != nullptr ? path : "");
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
	_Notify(&message);
}


// Some servers send the transfer size in two bytes; it is read as a 16-bit
// value then, not dropped. What is missing stays 0.
void
HotlineClient::_ReadTransfer(uint32* ref, uint32* size)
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
HotlineClient::_NotifyTransfer(BMessage* message)
{
	message->AddString("address", fAddress);
	message->AddUInt16("port", fPort);
	_Notify(message);
}


void
HotlineClient::_HandleDownload(TaskInfo* task)
{
	uint32 ref;
	uint32 size;
	_ReadTransfer(&ref, &size);
	if (ref == 0) {
		_ReportNoTransfer(task);
		return;
	}
	// The server's bytes were asked for; the file is named by what they read as.
	// A name that ends in "/" has nothing after it: the whole of it is kept, and
	// the download makes a name fit for the folder of it.
	BString fileName = task->path;
	int32 slash = fileName.FindLast('/');
	if (slash >= 0 && slash + 1 < fileName.Length())
		fileName.Remove(0, slash + 1);
	uint16 waiting = 0;
	_IterateParams([&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldWaitingCount)
			ReadInt16(data, len, &waiting);
		return true;
	});
	BMessage message(kHLDownloadReady);
	message.AddUInt32("ref", ref);
	message.AddUInt32("size", size);
	message.AddString("filename", fEncoding.Decode(fileName.String(), fileName.Length()));
	message.AddString("path", task->path);
	message.AddUInt16("waiting", waiting);
	_NotifyTransfer(&message);
}


// The user asked for the transfer and is waiting: a reply that offers nothing
// to fetch or to send to is an answer too.
void
HotlineClient::_ReportNoTransfer(const TaskInfo* task)
{
	BMessage refused(kHLTaskError);
	refused.AddString("error", BString("The server sent no transfer for ")
		<< fEncoding.Decode(task->path.String(), task->path.Length()));
	if (task->type == kTaskDownload) {
		refused.AddInt32("task", task->type);
		refused.AddString("path", task->path);
	}
	_Notify(&refused);
}


// A queued download's new place in the server's queue.
void
HotlineClient::_HandleDownloadQueued()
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


void
HotlineClient::_HandleUpload(TaskInfo* task)
{
	uint32 ref;
	uint32 size;
	_ReadTransfer(&ref, &size);
	if (ref == 0) {
		_ReportNoTransfer(task);
		return;
	}
	// "servername", the name as the request sent it, when it reads otherwise.
	BString fileName = fEncoding.Decode(task->path.String(), task->path.Length());
	BMessage message(kHLUploadReady);
	message.AddUInt32("ref", ref);
	message.AddString("filename", fileName);
	message.AddString("localpath", task->extra);
	if (fileName != task->path)
		message.AddString("servername", task->path);
	_NotifyTransfer(&message);
}


void
HotlineClient::_HandleBannerDownload(TaskInfo*)
{
	uint32 ref;
	uint32 size;
	_ReadTransfer(&ref, &size);
	if (ref == 0 || size == 0)
		return;
	BMessage message(kHLBannerReady);
	message.AddUInt32("ref", ref);
	message.AddUInt32("size", size);
	_NotifyTransfer(&message);
}
