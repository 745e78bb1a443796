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


class BLooper;
class BMessage;


// The largest payload a transaction may announce (a listing of some hundred
// thousand files); a larger announcement is taken as a broken connection.
const uint32 kMaxPayloadSize = 8 * 1024 * 1024;
// Chat and message texts are cut to what a 16-bit parameter length can carry.
const uint32 kMaxParamDataSize = 65535;


class HotlineClient : private NetWorker {
public:
								HotlineClient(BLooper* target);
								~HotlineClient();

								HotlineClient(const HotlineClient&) = delete;
			HotlineClient&		operator=(const HotlineClient&) = delete;

			void				Connect(const char* address, uint16 port, const char* login,
									const char* password, const char* nick, uint16 icon);
			void				Disconnect();

			bool				IsConnected() const { return fConnected; }
			// Set by the login reply: read them once kHLLoggedIn has arrived.
			// Safe to ask at any time: a replaced client's late notification may
			// make the controller ask while this client's receive thread fills
			// them in.
			BString				ServerName() const;
			uint16				ServerVersion() const { return fServerVersion; }
			// Set at the handshake: read them once kHLConnected has arrived.
			const char*			Address() const { return fAddress.String(); }
			uint16				Port() const { return fPort; }

			void				SendChat(const char* text);
			void				SendPrivateMsg(uint16 socket, const char* text);
			void				RequestUserList();
			void				ChangeNickAndIcon(const char* nick, uint16 icon);
			void				GetUserInfo(uint16 socket);
			void				SendAgreed(const char* nick, uint16 icon);

			void				RequestFileList(const char* path);
			void				RequestDownload(const char* dirPath, const char* fileName);
			void				RequestUpload(const char* dirPath, const char* fileName,
									uint32 fileSize, const char* localPath);
			void				RequestBanner();

private:
	// Feeds received bytes straight to the transaction reader, for fuzzing.
	friend class HotlineStreamFeeder;

	struct TaskInfo {
			uint32				transID;
			uint32				type;
			BString				path;
			BString				extra;
	};

	enum {
		kTaskUserList = 1,
		kTaskLogin = 2,
		kTaskFileList = 3,
		kTaskUserInfo = 4,
		kTaskDownload = 5,
		kTaskUpload = 6,
		kTaskBanner = 7
	};

			status_t			Work() override;
			const char*			_Connect();
			const char*			_Handshake();
			bool				_Publish();
			void				_SendLogin();

			status_t			_ReceiveLoop();
			// Takes count bytes that arrived at fBufferPos; false when the
			// connection must be treated as broken.
			bool				_Received(size_t count);
			bool				_ProcessHeader();
			void				_ProcessPayload();
			void				_ResetBuffer();
			bool				_ReserveBuffer(uint32 capacity);

			uint32				_BuildHeader(uint8* buf, uint32 type, uint32 totalDataLen,
									uint16 paramCount);
			void				_BuildParam(uint8* buf, uint16 type, const void* data,
									uint16 len);
			void				_BuildParamInt16(uint8* buf, uint16 type, uint16 value);
			void				_BuildParamInt32(uint8* buf, uint16 type, uint32 value);
			void				_AppendParam(std::vector<uint8>* frame, uint16 type,
									const void* data, uint16 len);
			void				_AppendParamInt16(std::vector<uint8>* frame, uint16 type,
									uint16 value);
			void				_AppendParamInt32(std::vector<uint8>* frame, uint16 type,
									uint32 value);
			uint16				_AppendFolderPath(std::vector<uint8>* frame,
									const char* path);
			uint16				_AppendNick(std::vector<uint8>* frame, const char* nick);
			uint16				_StartFileRequest(std::vector<uint8>* frame,
									const char* dirPath, const char* fileName);
			void				_SendRequest(std::vector<uint8>* frame, uint32 command,
									uint16 count, uint32 task = 0,
									const char* path = nullptr,
									const char* extra = nullptr);
			void				_SendWithText(std::vector<uint8>* frame, uint32 command,
									uint16 count, const char* text);
			void				_SendFrame(const std::vector<uint8>& frame);

			// The parameters' bytes may be changed in place by the visitor.
			template<typename Visitor>
			void				_IterateParams(Visitor&& visitor)
								{
									HotlineIterateParams(fBuffer + kHeaderSize,
										fBufferPos - kHeaderSize, visitor);
								}

			status_t			_Send(const void* data, size_t len);

			void				_AddTask(uint32 trans, uint32 type, const char* path,
									const char* extra);
			std::unique_ptr<TaskInfo> _TakeTask(uint32 trans);
			void				_DropTasks(uint32 type);
			void				_DeleteTasks();

			void				_Notify(uint32 what);
			void				_Notify(BMessage* msg);

			void				_HandleTask();
			void				_HandleChat();
			void				_HandleMessage();
			void				_HandleUserChange();
			void				_HandleUserLeave();
			void				_HandleAgreement();
			void				_HandlePoliteQuit();
			void				_HandleBroadcast();
			void				_HandleServerBanner();
			void				_HandleUserList();
			void				_HandleServerInfo();
			void				_HandleTaskError();
			void				_HandleFileList(const char* path);
			void				_HandleDownload(TaskInfo* task);
			void				_HandleUpload(TaskInfo* task);
			void				_HandleBannerDownload(TaskInfo* task);
			void				_ReadTransfer(uint32* ref, uint32* size);
			void				_NotifyTransfer(BMessage* message);

			BLocker				fSendLock;
			std::atomic<bool>	fConnected;
			BString				fConnectAddress;
			uint16				fConnectPort;
			BString				fConnLogin;
			BString				fConnPassword;
			BString				fConnNick;
			uint16				fConnIcon;
			std::atomic<uint32>	fTransID;
			uint32				fLoginTrans;
			uint8*				fBuffer;
			uint32				fBufferCapacity;
			uint32				fBufferPos;
			uint32				fBufferNeeded;
			int32				fParseState;
			mutable BLocker		fServerInfoLock;
			BString				fServerName;
			std::atomic<uint16>	fServerVersion;
			BString				fAddress;
			uint16				fPort;

			BLocker				fTaskLock;
			std::vector<std::unique_ptr<TaskInfo>> fTasks;
};


#endif	// HOTLINE_CLIENT_H
