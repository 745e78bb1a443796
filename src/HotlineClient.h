/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The control connection to one Hotline server.
 *
 * A client serves one connection attempt: Connect() resolves, connects,
 * handshakes and logs in on a thread of its own, which then reads transactions
 * until the connection ends. Every event is reported by posting a
 * HotlineNotification to the target looper; nothing else is called back.
 * Disconnect() closes at once and does not wait; after it the client posts
 * nothing more. The destructor waits for the client's thread, so it must not
 * run on it.
 */
#ifndef HOTLINE_CLIENT_H
#define HOTLINE_CLIENT_H

#include <atomic>
#include <memory>
#include <vector>

#include <Locker.h>
#include <Messenger.h>
#include <OS.h>
#include <String.h>

#include "HotlineProtocol.h"
#include "NetWorker.h"
#include "TextEncoding.h"
#include "TransactionReader.h"
#include "TransactionWriter.h"


class BLooper;
class BMessage;


const bigtime_t kDefaultTimeout = 10000000;
// Chat and message texts are cut to what a 16-bit parameter length can carry.
const uint32 kMaxParamDataSize = 65535;


class HotlineClient : private NetWorker {
public:
	HotlineClient(BLooper* target);
	~HotlineClient();

	HotlineClient(const HotlineClient&) = delete;
	HotlineClient& operator=(const HotlineClient&) = delete;

	void Connect(const char* address, uint16 port, const char* login,
		const char* password, const char* nick, uint16 icon);
	void Disconnect();
	// Connecting, and each send, may take this long; a send that takes
	// longer ends the connection. Only before Connect().
	void SetTimeout(bigtime_t timeout);

	bool IsConnected() const { return fConnected; }
	// Set by the login reply: read them once kHLLoggedIn has arrived.
	// Safe to ask at any time: a replaced client's late notification may
	// make the controller ask while this client's receive thread fills
	// them in.
	BString ServerName() const;
	uint16 ServerVersion() const { return fServerVersion; }
	// Set at the handshake: read them once kHLConnected has arrived.
	const char* Address() const { return fAddress.String(); }
	uint16 Port() const { return fPort; }

	// Texts are read and written in it from the next one on; set it
	// before Connect() for the login's nickname. Automatic by default.
	// File and folder names from the server are sent back as the
	// server's own bytes, never encoded again.
	void SetTextEncoding(TextEncoding::Choice choice) { fEncoding.SetChoice(choice); }

	void SendChat(const char* text);
	void SendPrivateMsg(uint16 socket, const char* text);
	void RequestUserList();
	void ChangeNickAndIcon(const char* nick, uint16 icon);
	void GetUserInfo(uint16 socket);
	void SendAgreed(const char* nick, uint16 icon);

	void RequestFileList(const char* path);
	// resumeFrom: the bytes of the data fork already held.
	void RequestDownload(const char* dirPath, const char* fileName, uint32 resumeFrom = 0);
	void RequestUpload(const char* dirPath, const char* fileName, uint32 fileSize,
		const char* localPath);
	void RequestBanner();

	// Kinds of request, as kHLTaskError's "task" names them.
	enum {
		kTaskUserList = 1,
		kTaskLogin = 2,
		kTaskFileList = 3,
		kTaskUserInfo = 4,
		kTaskDownload = 5,
		kTaskUpload = 6,
		kTaskBanner = 7,
		kTaskAgreed = 8
	};

private:
	// Hands bytes to the reader and routes them, for fuzzing the handlers.
	friend class HotlineClientFeeder;

	struct TaskInfo {
		uint32 transID;
		uint32 type;
		BString path;
		BString extra;
	};

	status_t Work() override;
	const char* _Connect();
	const char* _Handshake();
	bool _Publish();
	void _SendLogin();

	status_t _ReceiveLoop();
	bool _AwaitInput();
	void _Close();
	void _RouteWhole();
	void _Route();

	bool _StartFileRequest(TransactionWriter* writer, const char* dirPath, const char* fileName);
	void _AddNick(TransactionWriter* writer, const char* nick);
	void _SendRequest(TransactionWriter* writer, uint32 command, uint32 task = 0,
		const char* path = nullptr, const char* extra = nullptr);
	void _SendWithText(TransactionWriter* writer, uint32 command, const char* text);
	void _SendFrame(const TransactionWriter& writer);
	status_t _Send(const void* data, size_t len);
	status_t _Flush();
	void _Break();

	// The parameters' bytes may be changed in place by the visitor.
	template<typename Visitor>
	void _IterateParams(Visitor&& visitor) { fTransaction.IterateParams(visitor); }

	void _AddTask(uint32 trans, uint32 type, const char* path, const char* extra);
	// Type 0 takes a request of any type.
	std::unique_ptr<TaskInfo> _TakeTask(uint32 trans, uint32 type = 0);
	void _DropTasks(uint32 type);
	void _DeleteTasks();

	void _Notify(uint32 what);
	void _Notify(BMessage* msg);

	void _HandleTask();
	void _HandleChat();
	void _HandleMessage();
	void _HandleUserChange();
	void _HandleUserLeave();
	void _HandleAgreement();
	void _HandlePoliteQuit();
	void _HandleBroadcast();
	void _HandleServerBanner();
	void _HandleUserList();
	void _HandleServerInfo();
	void _HandleTaskError(const TaskInfo* task = nullptr);
	void _HandleRefusal(const TaskInfo* task);
	void _HandleFileList(const char* path);
	void _HandleDownload(TaskInfo* task);
	void _HandleDownloadQueued();
	void _HandleUpload(TaskInfo* task);
	void _ReportNoTransfer(const TaskInfo* task);
	void _HandleBannerDownload(TaskInfo* task);
	void _ReadTransfer(uint32* ref, uint32* size);
	void _NotifyTransfer(BMessage* message);

	BLocker fSendLock;
	// Request bytes the socket has not taken yet; with fSendLock.
	std::vector<uint8> fOutgoing;
	std::atomic<bool> fConnected;
	TextEncoding fEncoding;
	bigtime_t fTimeout;
	BString fConnectAddress;
	uint16 fConnectPort;
	BString fConnLogin;
	BString fConnPassword;
	BString fConnNick;
	uint16 fConnIcon;
	std::atomic<uint32> fTransID;
	uint32 fLoginTrans;
	// Used by the connection's thread only: the stream and the
	// transaction being routed.
	TransactionReader fReader;
	TransactionReader::Transaction fTransaction;
	mutable BLocker fServerInfoLock;
	BString fServerName;
	std::atomic<uint16> fServerVersion;
	BString fAddress;
	uint16 fPort;

	BLocker fTaskLock;
	std::vector<std::unique_ptr<TaskInfo>> fTasks;
};


#endif	// HOTLINE_CLIENT_H
