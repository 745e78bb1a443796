/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The Hotline control protocol of one connection, without a socket or a
 * thread: it encodes the requests, keeps those waiting for a reply by their
 * transaction number, and turns the server's transactions into notifications.
 * Frames and notifications go to a HotlineSender; the server's bytes come in
 * through Room()/Received() or Feed(). Request methods may be called from any
 * thread, the bytes are given on one thread only.
 *
 * Every request method returns the request's number (0 when it was not sent),
 * and every notification about its reply carries that number in "request", so
 * whoever asked matches the reply by it. Every notification carries
 * "connection", the session's Connection(), so that one from a connection that
 * has been replaced can be told apart and dropped.
 *
 * Adding a request and the handler of its reply:
 * 1. A public request method fills a TransactionWriter and ends with
 *        return _Request(&writer, kCmdGetNews, "the news", &HotlineSession::_HandleNews);
 *    What the handler needs to know of the request (a folder, a file name)
 *    goes into the context message, the last argument of _Request().
 * 2. The handler, void _HandleNews(const Request& request), reads the reply
 *    with _IterateParams() and posts what it found with _NotifyReply(&message,
 *    request). A refusal is posted as kHLTaskError naming the request, unless
 *    _Request() was given a refusal handler of its own.
 * 3. The new notification and its fields are listed in HotlineProtocol.h.
 * A transaction the server sends unasked gets a line in kServerHandlers, in
 * HotlineSession.cpp, and a handler void _HandleX().
 */
#ifndef HOTLINE_SESSION_H
#define HOTLINE_SESSION_H

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <Locker.h>
#include <Message.h>
#include <OS.h>
#include <String.h>

#include "FolderPath.h"
#include "HotlineProtocol.h"
#include "TextEncoding.h"
#include "TransactionReader.h"


class FileCommands;
class HotlineAccount;
class HotlineSender;
class TransactionWriter;


// Chat and message texts are cut to what a 16-bit parameter length can carry.
const uint32 kMaxParamDataSize = 65535;
// How long a request waits for its reply: some servers send nothing at all for
// a request they do not know, for an internal error or for a missing field.
const bigtime_t kReplyTimeout = 30000000;


class HotlineSession {
public:
	HotlineSession(HotlineSender& sender);
	virtual ~HotlineSession() = default;

	HotlineSession(const HotlineSession&) = delete;
	HotlineSession& operator=(const HotlineSession&) = delete;

	// Unique among the sessions of the program, never 0.
	uint32 Connection() const { return fConnection; }

	// Texts are read and written in it from the next one on; set it
	// before Login() for the login's nickname. Automatic by default.
	// File and folder names from the server are sent back as the
	// server's own bytes, never encoded again.
	void SetTextEncoding(TextEncoding::Choice choice) { fEncoding.SetChoice(choice); }
	// Where the connection goes; transfer notifications name it.
	void SetPeer(const char* address, uint16 port);
	const char* Address() const { return fAddress.String(); }
	uint16 Port() const { return fPort; }
	// Set by the login reply: read them once kHLLoggedIn has arrived.
	// Safe to ask at any time.
	BString ServerName() const;
	uint16 ServerVersion() const { return fServerVersion; }

	uint32 Login(const char* login, const char* password, const char* nick, uint16 icon);
	uint32 SendChat(const char* text);
	uint32 SendPrivateMsg(uint16 socket, const char* text);
	uint32 RequestUserList();
	uint32 ChangeNickAndIcon(const char* nick, uint16 icon);
	uint32 GetUserInfo(uint16 socket);
	uint32 SendAgreed(const char* nick, uint16 icon);
	// Folders are paths of the server's names; a file's name is the server's bytes for a
	// download, the user's text for an upload. A request naming a folder whose path does
	// not fit the path field is not sent: cut, the path would name another folder.
	bool FitsPath(const FolderPath& folder) const;
	// Why a request naming these folders returned 0, as a row or a line says it.
	const char* WhyNotSent(const FolderPath& folder,
		const FolderPath& other = FolderPath()) const;
	// The same as a sentence of its own: the folder whose path is too long, by its name.
	BString NotSentSentence(const FolderPath& folder, const FolderPath& other = FolderPath());
	static constexpr const char* kPathTooLong
		= "the folder's path is too long to send to the server";
	static constexpr const char* kNotSent = "the request could not be sent";
	uint32 RequestFileList(const FolderPath& path);
	// resumeFrom: the bytes of the data fork already held.
	uint32 RequestDownload(const FolderPath& folder, const char* fileName,
		uint32 resumeFrom = 0);
	uint32 RequestUpload(const FolderPath& folder, const char* fileName, uint32 fileSize,
		const char* localPath);
	uint32 RequestBanner();
	// A request of the message board or threaded news, as the News window asks it:
	// "command" (101, 103, 370, 371, 400, 410, 411, 380, 381 or 382), "path" (B_RAW_TYPE,
	// one per name, the server's bytes), and as the command needs "id", "parent", "title",
	// "text", "name" (UTF-8) and "terminated" (381: end the name with a zero byte). The
	// replies are the notifications of NewsReplies.h. A path too long for its field is not
	// sent.
	uint32 AskNews(const BMessage& ask);

	// Administration; each success ends in kHLRequestDone. A ban sends 113 = 1, which one
	// server takes as a ban for a time of its own and the other as a temporary one.
	uint32 DisconnectUser(uint16 socket, bool ban);
	uint32 Broadcast(const char* text);
	uint32 KeepAlive();
	uint32 ListAccounts();
	uint32 ReadAccount(const char* login);
	// A null password keeps the account's own on a modify, and sets none on a create.
	uint32 CreateAccount(const HotlineAccount& account, const char* password);
	uint32 ModifyAccount(const HotlineAccount& account, const char* password);
	uint32 DeleteAccount(const char* login);

	enum {
		kRefuseMessages = 0x0001,
		kRefuseChat = 0x0002,
		kAutomaticReply = 0x0004
	};
	// What the user refuses (113) and the automatic reply (215), sent with every later 121
	// and 304 (a 304 leaves them out until something has been refused).
	void SetRefusals(uint16 flags, const char* autoReply);

	// Private chat rooms; RoomEvents.h lists what the server tells of them. Room 0 is the
	// public chat and never a room: a request that would name it is not sent. Whether the
	// room or the user is one the server still knows is for the caller to know.
	uint32 SendChat(const char* text, uint32 room, bool action);
	uint32 CreateChat(uint16 socket);
	uint32 InviteToChat(uint32 room, uint16 socket);
	// Neither server answers these three.
	uint32 DeclineChat(uint32 room);
	uint32 LeaveChat(uint32 room);
	uint32 SetChatSubject(uint32 room, const char* subject);
	uint32 JoinChat(uint32 room);

	// Folders and names are the server's bytes (as listings give them); a new
	// name, a new folder's name and a comment are the user's text. A null
	// newName or comment leaves that one as it is.
	uint32 GetFileInfo(const FolderPath& folder, const char* name);
	uint32 SetFileInfo(const FolderPath& folder, const char* name, const char* newName,
		const char* comment);
	uint32 DeleteFile(const FolderPath& folder, const char* name);
	uint32 NewFolder(const FolderPath& parent, const char* name);
	uint32 MoveFile(const FolderPath& folder, const char* name, const FolderPath& destination);
	// aliasName, the user's text, may be null.
	uint32 MakeAlias(const FolderPath& folder, const char* name, const FolderPath& destination,
		const char* aliasName = nullptr);

	// The server's bytes: written at Room(), at most *room of them, and
	// taken with Received(), or copied in with Feed(), which returns how
	// many it took. Either routes every transaction that is whole.
	uint8* Room(size_t* room) { return fReader.Room(room); }
	void Received(size_t count);
	size_t Feed(const uint8* data, size_t length);
	// A stream that announced an oversized transaction; nothing more is read.
	bool IsBroken() const { return fReader.IsBroken(); }

	// A request that waits this long for its reply ends with kHLNoAnswer, and
	// its reply is dropped if it comes later.
	void SetReplyTimeout(bigtime_t timeout) { fReplyTimeout = timeout; }
	// Ends every request that has waited for the reply time-out by now.
	void ExpireRequests(bigtime_t now);
	// When the first waiting request expires; B_INFINITE_TIMEOUT without one.
	bigtime_t NextExpiry() const;
	// Ends every waiting request, as its connection has ended: the
	// kHLNoAnswer notifications of those the user is to be told of, in the
	// order they were asked, to be handled as if they had been posted.
	std::vector<BMessage> EndRequests();

	// kHLTaskError's "task" for a refused download.
	static constexpr int32 kTaskDownload = 5;

protected:
	void _Notify(uint32 what);
	void _Notify(BMessage* message);

private:
	struct Request;
	typedef void (HotlineSession::*Handler)(const Request& request);

	struct Request {
		uint32 number;
		// What was asked, as the user reads it.
		BString what;
		Handler reply;
		// Null: a refusal is posted as kHLTaskError.
		Handler refusal;
		// What the handlers need to know of the request.
		BMessage context;
		bigtime_t sent;
	};

	uint32 _Request(TransactionWriter* writer, uint32 command, const char* what,
		Handler reply, Handler refusal = nullptr, const BMessage* context = nullptr);
	uint32 _Send(TransactionWriter* writer, uint32 command, const char* text = nullptr);
	std::unique_ptr<Request> _Take(uint32 number);
	void _DropRequests(Handler reply);
	bool _HasExpired(uint32 number) const;
	bool _IsTold(const Request& request, bool connectionEnded) const;
	BMessage _NoAnswer(const Request& request);
	bool _StartFileRequest(TransactionWriter* writer, const FolderPath& folder,
		const char* fileName);
	void _AddNick(TransactionWriter* writer, const char* nick);
	void _AddRefusals(TransactionWriter* writer, bool always);

	void _RouteWhole();
	void _Route();
	void _NotifyReply(BMessage* message, const Request& request);

	// The parameters' bytes may be changed in place by the visitor.
	template<typename Visitor>
	void _IterateParams(Visitor&& visitor) { fTransaction.IterateParams(visitor); }

	void _HandleReply();
	void _HandleChat();
	void _HandleMessage();
	void _HandleUserChange();
	bool _IsLoginEcho(uint16 socket, const BString& nick, uint16 icon);
	void _HandleUserLeave();
	void _HandleAgreement();
	void _HandlePoliteQuit();
	void _HandleBroadcast();
	void _HandleServerBanner();
	void _HandleDownloadQueued();
	void _HandleUserAccess();
	void _HandleChatInvitation();
	void _HandleChatMemberJoined();
	void _HandleChatMemberLeft();
	void _HandleChatSubject();
	void _HandleNewsPost();

	void _HandleLogin(const Request& request);
	void _HandleServerInfo(const Request& request);
	void _HandleUserList(const Request& request);
	void _HandleFileList(const Request& request);
	void _HandleDownload(const Request& request);
	void _HandleUpload(const Request& request);
	void _HandleBanner(const Request& request);
	void _HandleUserInfo(const Request& request);
	void _HandleAccountList(const Request& request);
	void _HandleAccount(const Request& request);
	void _HandleDone(const Request& request);
	uint32 _FileRequest(uint32 command, const char* what, const FolderPath& folder,
		const char* name, const std::function<bool(FileCommands&)>& fill,
		const FolderPath* destination = nullptr,
		Handler reply = &HotlineSession::_HandleFileChanged);
	BString _Shown(const FolderPath& path);
	void _HandleFileInfo(const Request& request);
	void _HandleFileChanged(const Request& request);
	void _HandleNewsBoard(const Request& request);
	void _HandleNewsListing(const Request& request);
	void _HandleNewsArticles(const Request& request);
	void _HandleNewsArticle(const Request& request);
	void _HandleNewsDone(const Request& request);
	void _HandleAgreedRefusal(const Request& request);
	void _IgnoreRefusal(const Request& request);
	void _HandleChatCreated(const Request& request);
	void _HandleChatInvited(const Request& request);
	void _HandleChatJoined(const Request& request);
	uint32 _SendRoomRequest(uint32 command, uint32 room);
	void _HandleTaskError(const Request* request);
	bool _TransferOffered(const Request& request, uint32* ref, uint32* size);
	void _ReportNoTransfer(const Request& request);
	void _ReadTransfer(uint32* ref, uint32* size);
	void _NotifyTransfer(BMessage* message, const Request& request);
	void _AddDownloadTask(BMessage* message, const Request& request);

	struct ServerHandler {
		uint32 type;
		void (HotlineSession::*handle)();
	};
	static const ServerHandler kServerHandlers[];

	HotlineSender& fSender;
	const uint32 fConnection;
	TextEncoding fEncoding;
	std::atomic<uint32> fNextNumber;
	BString fNick;
	uint16 fIcon;
	// The nickname went to the server (121 or 304); an agreement (109) came.
	std::atomic<bool> fNickSent;
	std::atomic<bool> fAgreementSeen;
	// The user's own number: one server gives it in the login reply, the other only echoes
	// the nickname and icon we sent back in a 301. Until that echo has come, fLoginEcho.
	std::atomic<uint16> fOwnSocket;
	std::atomic<bool> fLoginEcho;
	// With fRequestLock.
	uint16 fRefusals;
	BString fAutoReply;
	bool fRefusalsTold;
	BString fAddress;
	uint16 fPort;
	mutable BLocker fServerInfoLock;
	BString fServerName;
	std::atomic<uint16> fServerVersion;

	// Used on the receiving thread only: the stream and the transaction
	// being routed.
	TransactionReader fReader;
	TransactionReader::Transaction fTransaction;

	std::atomic<bigtime_t> fReplyTimeout;
	mutable BLocker fRequestLock;
	// In the order they were asked, so the first expires first.
	std::vector<std::unique_ptr<Request>> fRequests;
	// The latest numbers that expired, for dropping their late replies.
	std::vector<uint32> fExpired;
};


#endif	// HOTLINE_SESSION_H
