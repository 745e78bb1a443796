/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A HotlineSender for driving a HotlineSession without a socket: the frames
 * the session sends are decoded as a server reads them, its notifications are
 * kept in order. Used on one thread only.
 */
#ifndef RECORDING_SENDER_H
#define RECORDING_SENDER_H

#include <vector>

#include <Message.h>

#include "HotlineSender.h"
#include "WireDecoder.h"


class RecordingSender : public HotlineSender {
public:
	status_t
	SendFrame(const void* frame, size_t size, const void* trailing, size_t trailingSize) override
	{
		if (fRefusing)
			return B_ERROR;
		fDecoder.Feed(static_cast<const uint8_t*>(frame), size);
		fDecoder.Feed(static_cast<const uint8_t*>(trailing), trailingSize);
		WireTransaction request;
		while (fDecoder.Next(&request))
			fRequests.push_back(request);
		return B_OK;
	}

	void
	Notify(BMessage* notification) override
	{
		fNotifications.push_back(*notification);
	}

	// Frames are refused from now on, as by a connection that has ended.
	void SetRefusing(bool refusing) { fRefusing = refusing; }

	std::vector<WireTransaction> fRequests;
	std::vector<BMessage> fNotifications;

private:
	WireDecoder fDecoder;
	bool fRefusing = false;
};


#endif	// RECORDING_SENDER_H
