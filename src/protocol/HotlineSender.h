/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Where a HotlineSession's requests and notifications go: the connection's
 * send queue and the target looper for HotlineClient, a recording fake in the
 * tests, nowhere in the fuzz targets.
 */
#ifndef HOTLINE_SENDER_H
#define HOTLINE_SENDER_H

#include <cstddef>

#include <SupportDefs.h>


class BMessage;


class HotlineSender {
public:
	virtual ~HotlineSender() = default;

	// Queues the frame and, right behind it as one piece, the trailing bytes
	// the frame's last parameter announced. Never waits for the server; an
	// error when the frame will not go out (not connected, or the connection
	// has broken).
	virtual status_t SendFrame(const void* frame, size_t size, const void* trailing,
		size_t trailingSize) = 0;
	// Hands a notification to whoever listens to the connection.
	virtual void Notify(BMessage* notification) = 0;
};


#endif	// HOTLINE_SENDER_H
