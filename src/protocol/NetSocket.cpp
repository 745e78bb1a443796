/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NetSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <Autolock.h>


namespace {

// A connect is waited for in slices, so that a shutdown before the socket was
// registered cannot be missed for long.
const bigtime_t kConnectSlice = 100000;


// A receive that outlasts SO_RCVTIMEO fails with EAGAIN or EWOULDBLOCK, so on a blocking socket
// these mean a time-out, not "try again".
status_t
StatusFor(int error)
{
	if (error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT)
		return B_TIMED_OUT;
	return B_ERROR;
}

}	// namespace


NetSocket::NetSocket()
	:
	fLock("socket"),
	fDescriptor(-1),
	fShutDown(false),
	fTimeout(0),
	fNoDelay(false)
{
}


NetSocket::~NetSocket()
{
	Close();
}


status_t
NetSocket::Connect(const char* host, uint16 port, bigtime_t timeout)
{
	BString service;
	// Given to the resolver as text, the port is already filled in in each address it returns.
	service << (uint32)port;
	addrinfo hints = {};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* found = nullptr;
	int resolved = getaddrinfo(host != nullptr ? host : "", service.String(), &hints, &found);
	if (resolved != 0 || found == nullptr) {
		// Resolver codes are not errno values, so _Fail() with its strerror() would give the wrong
		// text.
		fErrorText = resolved != 0 ? gai_strerror(resolved) : "No address";
		return B_NAME_NOT_FOUND;
	}
	std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> results(found, freeaddrinfo);
	return Connect(found, timeout);
}


status_t
NetSocket::Connect(const addrinfo* addresses, bigtime_t timeout)
{
	// Also the result for an empty list. If one address times out and the next gets no socket,
	// B_TIMED_OUT is kept, while the error text is that of the last failure.
	status_t status = B_NO_INIT;
	fErrorText = "No address";
	for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
		status_t attempt = _ConnectOne(address, timeout);
		if (attempt == B_OK || attempt == B_CANCELED)
			return attempt;
		// A failure to make a socket says less than a failure to connect one.
		if (attempt != B_NO_INIT || status == B_NO_INIT)
			status = attempt;
	}
	return status;
}


void
NetSocket::SetTo(int descriptor)
{
	// _Register() overwrites the old descriptor without closing it. After a Shutdown() it closes
	// the new one instead, so the caller gives up ownership either way.
	Close();
	if (_Register(descriptor) < 0)
		return;
	_ApplyOptions();
}


void
NetSocket::Shutdown()
{
	BAutolock lock(fLock);
	// Set under the lock _Register() takes: either that call sees the flag and closes its
	// descriptor, or the descriptor is already registered and is shut down here.
	fShutDown = true;
	if (fDescriptor >= 0)
		shutdown(fDescriptor, SHUT_RDWR);
}


void
NetSocket::Close()
{
	BAutolock lock(fLock);
	if (fDescriptor >= 0)
		close(fDescriptor);
	fDescriptor = -1;
}


void
NetSocket::SetTimeouts(bigtime_t timeout)
{
	// Kept as well as applied, so that it can be set before there is a descriptor; _ConnectOne()
	// and SetTo() apply it later.
	fTimeout = timeout;
	_ApplyOptions();
}


void
NetSocket::SetNoDelay(bool noDelay)
{
	fNoDelay = noDelay;
	_ApplyOptions();
}


void
NetSocket::SetSendBuffer(int bytes)
{
	fSendBuffer = bytes;
	_ApplyOptions();
}


// The time-out bounds the whole send, not each piece of it, so that a peer
// reading a byte now and then cannot hold the sender for longer.
status_t
NetSocket::SendAll(const void* data, size_t length)
{
	const uint8* bytes = static_cast<const uint8*>(data);
	bigtime_t deadline = fTimeout > 0 ? system_time() + fTimeout : B_INFINITE_TIMEOUT;
	size_t done = 0;
	while (done < length) {
		if (fShutDown)
			return B_ERROR;
		// MSG_DONTWAIT leaves all waiting to _WaitWritable() and its one deadline; MSG_NOSIGNAL
		// makes a closed peer an error instead of a SIGPIPE. A short send only advances done.
		ssize_t sent = send(fDescriptor, bytes + done, length - done,
			MSG_NOSIGNAL | MSG_DONTWAIT);
		if (sent > 0) {
			done += (size_t)sent;
			continue;
		}
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
			return B_ERROR;
		status_t waited = _WaitWritable(deadline);
		if (waited != B_OK)
			return waited;
	}
	return B_OK;
}


status_t
NetSocket::ReceiveExactly(void* buffer, size_t length)
{
	uint8* bytes = static_cast<uint8*>(buffer);
	size_t done = 0;
	while (done < length) {
		// A peer that closes before length bytes have come gives 0, which becomes B_ERROR here;
		// negative results are passed on as the status.
		ssize_t received = Receive(bytes + done, length - done);
		if (received <= 0)
			return received < 0 ? (status_t)received : B_ERROR;
		done += (size_t)received;
	}
	return B_OK;
}


ssize_t
NetSocket::Receive(void* buffer, size_t length)
{
	while (true) {
		if (fShutDown)
			return B_ERROR;
		ssize_t received = recv(fDescriptor, buffer, length, 0);
		if (received >= 0)
			return received;
		if (errno != EINTR)
			return StatusFor(errno);
	}
}


// #pragma mark - private


status_t
NetSocket::_WaitWritable(bigtime_t deadline)
{
	bigtime_t left = deadline == B_INFINITE_TIMEOUT ? -1 : deadline - system_time();
	if (deadline != B_INFINITE_TIMEOUT && left <= 0)
		return B_TIMED_OUT;
	pollfd entry = {fDescriptor, POLLOUT, 0};
	// Rounded up to whole milliseconds: 400 µs left waits 1 ms and 2500 µs waits 3, so a short
	// remainder never turns into a busy loop of zero waits.
	int wait = left < 0 ? -1 : (int)std::min<bigtime_t>(left / 1000 + 1, INT32_MAX);
	// An interrupted or elapsed poll also returns B_OK: SendAll() tries again and comes back with
	// the same deadline, which is checked first.
	if (poll(&entry, 1, wait) < 0 && errno != EINTR)
		return B_ERROR;
	return B_OK;
}


status_t
NetSocket::_ConnectOne(const addrinfo* address, bigtime_t timeout)
{
	int descriptor = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC,
		address->ai_protocol);
	if (descriptor < 0)
		return _Fail(B_NO_INIT, errno);
	// Registered before connecting, so that Shutdown() can reach a connect under way. On failure
	// the descriptor has already been closed.
	if (_Register(descriptor) < 0)
		return B_CANCELED;

	// Non-blocking only while connecting, so that the time-out is ours; the old flags are put back
	// on success because Receive() relies on a recv() that blocks.
	int flags = fcntl(descriptor, F_GETFL, 0);
	fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
	status_t status = B_OK;
	if (connect(descriptor, address->ai_addr, address->ai_addrlen) != 0) {
		status = errno == EINPROGRESS ? _WaitConnected(descriptor, timeout)
			: _Fail(B_ERROR, errno);
	}
	// Catches a shutdown that came while connect() succeeded at once, without passing through
	// _WaitConnected().
	if (status == B_OK && fShutDown)
		status = B_CANCELED;
	if (status != B_OK) {
		Close();
		return status;
	}
	fcntl(descriptor, F_SETFL, flags);
	_ApplyOptions();
	return B_OK;
}


status_t
NetSocket::_WaitConnected(int descriptor, bigtime_t timeout)
{
	bigtime_t deadline = system_time() + timeout;
	while (true) {
		if (fShutDown)
			return B_CANCELED;
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			return _Fail(B_TIMED_OUT, ETIMEDOUT);
		pollfd entry = {descriptor, POLLOUT, 0};
		// At most 101 ms a turn; a turn that ends with nothing ready goes back to check the flag
		// and the deadline.
		int ready = poll(&entry, 1, (int)(std::min(left, kConnectSlice) / 1000) + 1);
		if (ready < 0 && errno != EINTR)
			return _Fail(B_ERROR, errno);
		if (ready > 0)
			break;
	}
	if (fShutDown)
		return B_CANCELED;
	// A failed connect makes the socket writable too; only SO_ERROR tells the two apart, with 0
	// for connected.
	int error = 0;
	socklen_t length = sizeof(error);
	if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
		error = errno;
	return error == 0 ? B_OK : _Fail(B_ERROR, error);
}


// Makes the descriptor the socket's unless it has been shut down meanwhile;
// then the descriptor is closed and -1 returned.
int
NetSocket::_Register(int descriptor)
{
	BAutolock lock(fLock);
	if (fShutDown) {
		close(descriptor);
		fErrorText = strerror(ECANCELED);
		return -1;
	}
	fDescriptor = descriptor;
	return descriptor;
}


void
NetSocket::_ApplyOptions()
{
	int descriptor = fDescriptor;
	if (descriptor < 0)
		return;
	// 2500000 µs becomes 2 s and 500000 µs; a zero timeval means no limit, which matches a
	// time-out of 0.
	timeval timeout = {(time_t)(fTimeout / 1000000), (suseconds_t)(fTimeout % 1000000)};
	setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
	setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
	int noDelay = fNoDelay ? 1 : 0;
	setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
	if (fSendBuffer > 0)
		setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &fSendBuffer, sizeof(fSendBuffer));
}


status_t
NetSocket::_Fail(status_t status, int error)
{
	fErrorText = strerror(error);
	return status;
}


BString
NetSocket::PeerAddress() const
{
	// Large enough for an IPv4 or an IPv6 address, whichever the connection uses.
	sockaddr_storage peer;
	socklen_t length = sizeof(peer);
	if (fDescriptor < 0 || getpeername(fDescriptor, (sockaddr*)&peer, &length) != 0)
		return BString();
	char host[NI_MAXHOST];
	// NI_NUMERICHOST keeps this from a reverse name lookup, which could block.
	if (getnameinfo((sockaddr*)&peer, length, host, sizeof(host), nullptr, 0,
			NI_NUMERICHOST) != 0) {
		return BString();
	}
	return BString(host);
}
