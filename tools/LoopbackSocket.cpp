/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>


// A peer that stops reading cannot stall a sender for longer than this.
static const int kSendTimeoutSeconds = 5;


int
LoopbackListen(uint16_t port, uint16_t* boundPort)
{
	int listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (listenSocket < 0)
		return -1;
	int yes = 1;
	// Lets a fixed port be bound again while connections of an earlier listener linger in
	// TIME_WAIT.
	setsockopt(listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));

	sockaddr_in address {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	// getsockname() overwrites address with what the kernel bound, so for port 0 the number stored
	// below is the real one. On failure boundPort stays untouched.
	if (bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
		|| listen(listenSocket, 16) != 0
		|| getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
		close(listenSocket);
		return -1;
	}
	if (boundPort != nullptr)
		*boundPort = ntohs(address.sin_port);
	return listenSocket;
}


int
LoopbackAccept(int listenSocket, int timeoutMs)
{
	if (listenSocket < 0 || LoopbackWaitReadable(listenSocket, timeoutMs) != 1)
		return -1;
	int client = accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
	if (client < 0)
		return -1;
	timeval timeout {};
	timeout.tv_sec = kSendTimeoutSeconds;
	// A send() blocked this long fails, which makes LoopbackSendAll() return false.
	setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
	int yes = 1;
	// Turns off Nagle's algorithm, so that small pieces leave at once instead of being held back
	// and merged.
	setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
	return client;
}


int
LoopbackWaitReadable(int socket, int timeoutMs)
{
	pollfd entry {};
	entry.fd = socket;
	entry.events = POLLIN;
	int result;
	do {
		result = poll(&entry, 1, timeoutMs);
	} while (result < 0 && errno == EINTR);
	if (result < 0)
		return -1;
	if (result == 0)
		return 0;
	// A hang-up or socket error counts as readable because the recv() that follows reports it.
	// Anything else, such as POLLNVAL for a closed descriptor, gives -1.
	return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0 ? 1 : -1;
}


ssize_t
LoopbackReceive(int socket, uint8_t* buffer, size_t length)
{
	ssize_t result;
	do {
		result = recv(socket, buffer, length, 0);
	} while (result < 0 && errno == EINTR);
	return result;
}


bool
LoopbackSendAll(int socket, const uint8_t* data, size_t length)
{
	size_t sent = 0;
	while (sent < length) {
		// send() may take fewer bytes than offered: if it takes 6 of 10, the next call starts at
		// offset 6 with 4 left.
		ssize_t result = send(socket, data + sent, length - sent, MSG_NOSIGNAL);
		if (result < 0 && errno == EINTR)
			continue;
		if (result <= 0)
			return false;
		sent += static_cast<size_t>(result);
	}
	return true;
}


void
LoopbackClose(int socket)
{
	if (socket >= 0)
		close(socket);
}
