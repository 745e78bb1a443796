/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The control connection to one Hotline server: a HotlineSession on a socket.
 *
 * A client serves one connection attempt: Connect() resolves, connects,
 * handshakes and logs in on a thread of its own, which then reads transactions
 * until the connection ends and sends what the socket did not take at once.
 * Every event is reported by posting a HotlineNotification to the target
 * looper; nothing else is called back. Disconnect() closes at once and does
 * not wait; after it the client posts nothing more. The destructor waits for
 * the client's thread; a client made with std::make_shared may instead be let
 * go after Disconnect(), never waited for: its thread, which may be resolving a
 * name that no name server answers, frees it when it ends.
 */
#ifndef HOTLINE_CLIENT_H
#define HOTLINE_CLIENT_H

#include <atomic>
#include <vector>

#include <Locker.h>
#include <OS.h>
#include <String.h>

#include "HotlineSender.h"
#include "HotlineSession.h"
#include "NetWorker.h"
#include "WakePipe.h"


class BLooper;
class BMessage;


const bigtime_t kDefaultTimeout = 10000000;


// The worker is a public base, so that a client held by a std::shared_ptr can be given up
// without a wait (see NetWorker).
class HotlineClient : private HotlineSender, public HotlineSession, public NetWorker {
public:
	HotlineClient(BLooper* target);
	~HotlineClient();

	void Connect(const char* address, uint16 port, const char* login,
		const char* password, const char* nick, uint16 icon);
	void Disconnect();
	// Connecting, and each send, may take this long; a send that takes
	// longer ends the connection. Only before Connect().
	void SetTimeout(bigtime_t timeout);
	// The socket's send buffer, as NetSocket::SetSendBuffer(). Only before
	// Connect().
	void SetSendBuffer(int bytes);

	bool IsConnected() const { return fConnected; }

private:
	status_t SendFrame(const void* frame, size_t size, const void* trailing,
		size_t trailingSize) override;
	void Notify(BMessage* notification) override;

	status_t Work() override;
	const char* _Connect();
	const char* _Handshake();
	bool _Publish();

	status_t _ReceiveLoop();
	void _AwaitInput();
	int _WaitMs(bool sending) const;
	void _Close();

	status_t _Send(const void* data, size_t len);
	status_t _Flush();
	void _Break();

	BLocker fSendLock;
	// Request bytes the socket has not taken yet; with fSendLock.
	std::vector<uint8> fOutgoing;
	std::atomic<bool> fConnected;
	WakePipe fWake;
	bigtime_t fTimeout;
	int fSendBuffer;
	BString fConnectAddress;
	uint16 fConnectPort;
	BString fConnLogin;
	BString fConnPassword;
	BString fConnNick;
	uint16 fConnIcon;
};


#endif	// HOTLINE_CLIENT_H
