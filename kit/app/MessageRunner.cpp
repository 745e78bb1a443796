/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MessageRunner.h>

#include <chrono>

// Runs a thread of its own that sends a copy of the message each time the interval ends. The count
// and the stop flag are shared with the caller's threads under fLock; destruction sets the flag,
// wakes the thread and joins it.
BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
	int32 count)
	:
	BMessageRunner(target, message != nullptr ? *message : BMessage(), interval, count)
{
	if (message == nullptr)
		fCount = 0;
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
	int32 count)
	:
	fTarget(target),
	fMessage(message),
	fInterval(interval),
	fCount(count),
	fStopping(false)
{
	if (InitCheck() == B_OK)
		fThread = std::thread(&BMessageRunner::_Run, this);
}

BMessageRunner::~BMessageRunner()
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStopping = true;
	}
	fChanged.notify_all();
	if (fThread.joinable())
		fThread.join();
}

status_t
BMessageRunner::InitCheck() const
{
	std::lock_guard<std::mutex> guard(fLock);
	return fInterval > 0 && fCount != 0 ? B_OK : B_BAD_VALUE;
}

status_t
BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
	std::lock_guard<std::mutex> guard(fLock);
	if (interval != nullptr)
		*interval = fInterval;
	if (count != nullptr)
		*count = fCount;
	return B_OK;
}

void
BMessageRunner::_Run()
{
	std::unique_lock<std::mutex> guard(fLock);
	auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(fInterval);
	while (!fStopping && fCount != 0) {
		if (fChanged.wait_until(guard, due, [this] { return fStopping || fCount == 0; }))
			break;
		// A negative count is left as it is, so the sending has no end.
		if (fCount > 0)
			fCount--;
		// Counted from the previous due time, so delays in sending do not add up.
		due += std::chrono::microseconds(fInterval);
		BMessage message(fMessage);
		// SendMessage can block on a full queue, so the lock is released to let GetInfo and the
		// destructor in.
		guard.unlock();
		fTarget.SendMessage(&message);
		guard.lock();
	}
}
