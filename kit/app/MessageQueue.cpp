/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MessageQueue.h>

#include <Looper.h>

// The queue is the looper's batch (what its thread has taken from the port), topped up from
// the port when the batch runs out.
BMessageQueue::BMessageQueue(BLooper* looper)
	:
	fLooper(looper)
{
}

int32
BMessageQueue::CountMessages() const
{
	return fLooper->CountQueuedMessages();
}

bool
BMessageQueue::IsEmpty() const
{
	return CountMessages() == 0;
}

BMessage*
BMessageQueue::FindMessage(int32 index) const
{
	if (index < 0)
		return nullptr;
	while ((size_t)index >= fLooper->fBatch.size()) {
		if (!fLooper->_TakeQueue())
			return nullptr;
	}
	const QueuedMessage& queued = fLooper->fBatch[(size_t)index];
	bool own = queued.handlerToken == BHandler::kNoToken
		|| queued.handlerToken == fLooper->fToken;
	return own ? queued.message : nullptr;
}

BMessage*
BMessageQueue::NextMessage()
{
	BMessage* message = FindMessage(0);
	if (message == nullptr)
		return nullptr;
	fLooper->fBatch.pop_front();
	fLooper->fBatchCount = (int32)fLooper->fBatch.size();
	return message;
}
