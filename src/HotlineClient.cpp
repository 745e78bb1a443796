/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineClient.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

#include <Autolock.h>
#include <Looper.h>
#include <Message.h>


namespace {

// Bytes of requests the server has not taken yet, beyond what the socket holds: a server that
// leaves this much unread has stopped reading, and the connection is taken as broken.
const size_t kMaxOutgoing = 1024 * 1024;
// While requests wait to go out, the connection's thread looks at the socket this often.
const int kOutgoingSliceMs = 50;

}	// namespace


HotlineClient::HotlineClient(BLooper* target)
	:
	HotlineSession(*static_cast<HotlineSender*>(this)),
	NetWorker(BMessenger(target)),
	fSendLock("HL send"),
	fConnected(false),
	fTimeout(kDefaultTimeout),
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
HotlineClient::Disconnect()
{
	fConnected = false;
	Stop();
	DropRequests();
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
	SetPeer(fConnectAddress.String(), fConnectPort);
	fConnected = true;
	if (!IsStopped())
		return true;
	fConnected = false;
	return false;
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
		uint8* into = Room(&room);
		if (into == nullptr)
			break;
		ssize_t received = Socket().Receive(into, room);
		// A quiet server is no broken one.
		if (received == B_TIMED_OUT)
			continue;
		if (received <= 0)
			break;
		Received((size_t)received);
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


// #pragma mark - encoding and sending


// The frame and its trailing bytes go out under one hold of the lock, so that
// no other request comes between them.
status_t
HotlineClient::SendFrame(const void* frame, size_t size, const void* trailing,
	size_t trailingSize)
{
	BAutolock lock(fSendLock);
	status_t status = _Send(frame, size);
	if (status == B_OK && trailingSize > 0)
		status = _Send(trailing, trailingSize);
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
