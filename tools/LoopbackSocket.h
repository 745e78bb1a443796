/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Small POSIX socket helpers shared by the loopback servers. Every wait has a
 * time-out, so that no test can hang on a silent peer.
 */
#ifndef LOOPBACK_SOCKET_H
#define LOOPBACK_SOCKET_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>


// Listens on 127.0.0.1; port 0 picks a free one. Returns the socket or -1 and
// stores the port actually bound.
int					LoopbackListen(uint16_t port, uint16_t* boundPort);
// Accepts one connection within the time-out, or returns -1.
int					LoopbackAccept(int listenSocket, int timeoutMs);
// 1 when readable (data or end of stream), 0 on time-out, -1 on error.
int					LoopbackWaitReadable(int socket, int timeoutMs);
// Receives what is there (at most length bytes); retries on EINTR.
ssize_t				LoopbackReceive(int socket, uint8_t* buffer, size_t length);
// Sends everything or fails; never raises SIGPIPE.
bool				LoopbackSendAll(int socket, const uint8_t* data, size_t length);
void				LoopbackClose(int socket);


#endif	// LOOPBACK_SOCKET_H
