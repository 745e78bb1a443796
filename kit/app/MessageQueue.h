/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// The handler by its token (BHandler's), or none for the looper's own.
struct QueuedMessage {
	BMessage* message;
	int32 handlerToken;
};

// A looper's queued messages, oldest first, as its own thread sees them while it handles one:
// a handler can take the messages that follow (several appends inserted in one go).
class BMessageQueue {
public:
	explicit BMessageQueue(BLooper* looper);

	int32 CountMessages() const;
	bool IsEmpty() const;
	// The message at the index, still queued (owned by the queue); null when there is none
	// or when it is addressed to another of the looper's handlers.
	BMessage* FindMessage(int32 index) const;
	// Takes the oldest message out of the queue, as FindMessage(0) finds it; the caller
	// deletes it.
	BMessage* NextMessage();

private:
	BLooper* fLooper;
};

#endif // _MESSAGE_QUEUE_H
