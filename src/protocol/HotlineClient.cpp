/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineClient.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>

#include <Autolock.h>
#include <Looper.h>
#include <Message.h>


namespace {

// Bytes of requests the server has not taken yet, beyond what the socket holds: a server that
// leaves this much unread has stopped reading, and the connection is taken as broken.
const size_t kMaxOutgoing = 1024 * 1024;
// Without a wake pipe, while requests wait to go out, the connection's thread looks at the
// socket this often.
const int kOutgoingSliceMs = 50;

}	// namespace


HotlineClient::HotlineClient(BLooper* target)
	:
	HotlineSession(*static_cast<HotlineSender*>(this)),
	NetWorker(BMessenger(target)),
	fSendLock("HL send"),
	fConnected(false),
	fTimeout(kDefaultTimeout),
	fSendBuffer(0),
	fConnectPort(kDefaultPort),
	fConnIcon(128)
{
}


HotlineClient::~HotlineClient()
{
	fConnected = false;
	Stop();
	Join();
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
HotlineClient::SetSendBuffer(int bytes)
{
	if (!IsStarted())
		fSendBuffer = bytes;
}


void
HotlineClient::Disconnect()
{
	fConnected = false;
	Stop();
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
	Login(fConnLogin.String(), fConnPassword.String(), fConnNick.String(), fConnIcon);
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
	socket.SetSendBuffer(fSendBuffer);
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
	// Transfers go to the address this connection reached, never resolved again.
	BString peer = Socket().PeerAddress();
	SetPeer(peer.IsEmpty() ? fConnectAddress.String() : peer.String(), fConnectPort);
	fConnected = true;
	if (!IsStopped())
		return true;
	fConnected = false;
	return false;
}


// #pragma mark - receiving


// Takes whatever the socket has into the reader's buffer and routes every
// transaction that is whole (one receive takes many short transactions); waits
// only when the socket has nothing. Requests that have waited too long for
// their replies are ended on the way.
status_t
HotlineClient::_ReceiveLoop()
{
	while (!IsStopped()) {
		ExpireRequests(system_time());
		size_t room;
		uint8* into = Room(&room);
		if (into == nullptr)
			break;
		ssize_t received = recv(Socket().Descriptor(), into, room, MSG_DONTWAIT);
		if (received > 0) {
			Received((size_t)received);
			continue;
		}
		if (received == 0)
			break;
		if (errno == EINTR)
			continue;
		if (errno != EAGAIN && errno != EWOULDBLOCK)
			break;
		_AwaitInput();
	}
	fConnected = false;
	_Close();
	_Notify(kHLDisconnected);
	return B_OK;
}


// Waits until the socket has bytes or has ended, the first waiting request
// expires, or another thread has left bytes to send or a request to wait for;
// sends what the server takes meanwhile.
void
HotlineClient::_AwaitInput()
{
	bool sending;
	{
		BAutolock lock(fSendLock);
		sending = !fOutgoing.empty();
	}
	pollfd entries[2] = {
		{Socket().Descriptor(), (short)(POLLIN | (sending ? POLLOUT : 0)), 0},
		{fWake.Descriptor(), POLLIN, 0}
	};
	if (poll(entries, 2, _WaitMs(sending)) <= 0)
		return;
	if ((entries[1].revents & POLLIN) != 0)
		fWake.Drain();
	if ((entries[0].revents & POLLOUT) != 0) {
		BAutolock lock(fSendLock);
		_Flush();
	}
}


// Until the first waiting request expires; without a wake pipe, bytes waiting
// to go out are looked at in short slices.
int
HotlineClient::_WaitMs(bool sending) const
{
	bigtime_t expiry = NextExpiry();
	int ms = -1;
	if (expiry != B_INFINITE_TIMEOUT) {
		bigtime_t left = std::max<bigtime_t>(expiry - system_time(), 0);
		ms = (int)std::min<bigtime_t>((left + 999) / 1000, INT_MAX);
	}
	if (sending && fWake.Descriptor() < 0 && (ms < 0 || ms > kOutgoingSliceMs))
		ms = kOutgoingSliceMs;
	return ms;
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


// #pragma mark - encoding and sending


// The frame and its trailing bytes go out under one hold of the lock, so that
// no other request comes between them.
status_t
HotlineClient::SendFrame(const void* frame, size_t size, const void* trailing,
	size_t trailingSize)
{
	status_t status;
	{
		BAutolock lock(fSendLock);
		status = _Send(frame, size);
		if (status == B_OK && trailingSize > 0)
			status = _Send(trailing, trailingSize);
	}
	// What the socket did not take is sent by the connection's thread, and a
	// request to wait for may come before the first one it waits for.
	if (status == B_OK)
		fWake.Wake();
	return status;
}


void
HotlineClient::Notify(BMessage* notification)
{
	Post(notification);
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
