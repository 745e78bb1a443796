/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * One TCP socket: connecting with a time-out, whole sends and receives, time-outs, and a
 * shutdown that any thread may call to wake a thread blocked on the socket.
 *
 * One thread uses the socket (connects, receives; sends may come from others under a lock
 * of their own); Shutdown() may come from any thread at any time. The descriptor is given
 * back only by Close() or the destructor, once no thread can be blocked on it, so that its
 * number is never reused under a reader.
 */
#ifndef NET_SOCKET_H
#define NET_SOCKET_H

#include <atomic>

#include <Locker.h>
#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

struct addrinfo;

class NetSocket {
public:
	NetSocket();
	~NetSocket();

	NetSocket(const NetSocket&) = delete;
	NetSocket& operator=(const NetSocket&) = delete;

	// Resolves the host (IPv6 included) and tries every address it gives, in the
	// resolver's order, each for at most timeout. B_NAME_NOT_FOUND when the name
	// does not resolve, B_CANCELED after Shutdown(), B_NO_INIT when no socket could
	// be made, B_TIMED_OUT or B_ERROR when no address answered; ErrorText() says
	// more about the last failure.
	status_t Connect(const char* host, uint16 port, bigtime_t timeout);
	// The same over a resolved list, tried in its order.
	status_t Connect(const addrinfo* addresses, bigtime_t timeout);
	// Takes over a connected descriptor.
	void SetTo(int descriptor);

	// Any thread: wakes whoever is blocked on the socket; every later call fails.
	void Shutdown();
	void Close();

	// Applies to every later blocking send and receive (0: none).
	void SetTimeouts(bigtime_t timeout);
	void SetNoDelay(bool noDelay);
	// The bytes the system holds for sending, beyond what the peer has taken
	// (0: the system's own choice, which grows with the connection).
	void SetSendBuffer(int bytes);

	// B_OK once every byte went out within the time-out; B_TIMED_OUT or
	// B_ERROR otherwise, with an unknown part of the bytes sent.
	status_t SendAll(const void* data, size_t length);
	// B_OK once length bytes arrived; B_TIMED_OUT, B_ERROR (closed) otherwise.
	status_t ReceiveExactly(void* buffer, size_t length);
	// Waits for bytes and takes what has arrived, up to length: the count, 0 when
	// the peer closed, B_TIMED_OUT after the receive time-out, B_ERROR otherwise.
	ssize_t Receive(void* buffer, size_t length);

	int Descriptor() const { return fDescriptor; }
	// The numeric address the socket is connected to ("127.0.0.1", "::1"), empty when
	// it is not connected: a second connection to the same host goes there without
	// resolving its name again.
	BString PeerAddress() const;
	const char* ErrorText() const { return fErrorText.String(); }

private:
	status_t _ConnectOne(const addrinfo* address, bigtime_t timeout);
	status_t _WaitConnected(int descriptor, bigtime_t timeout);
	status_t _WaitWritable(bigtime_t deadline);
	int _Register(int descriptor);
	void _ApplyOptions();
	status_t _Fail(status_t status, int error);

	// Guards the descriptor's hand-over against Shutdown().
	BLocker fLock;
	std::atomic<int> fDescriptor;
	std::atomic<bool> fShutDown;
	bigtime_t fTimeout;
	bool fNoDelay;
	int fSendBuffer = 0;
	BString fErrorText;
};

#endif // NET_SOCKET_H
