/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MESSAGE_RUNNER_H
#define _MESSAGE_RUNNER_H

#include <condition_variable>
#include <mutex>
#include <thread>

#include <Message.h>
#include <Messenger.h>

// Sends a message to a target at an interval, a set number of times (count > 0) or without
// end (count < 0). Deleting the runner stops it.
class BMessageRunner {
public:
	BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
		int32 count = -1);
	BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
		int32 count = -1);
	~BMessageRunner();

	BMessageRunner(const BMessageRunner&) = delete;
	BMessageRunner& operator=(const BMessageRunner&) = delete;

	status_t InitCheck() const;
	status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
	void _Run();

	BMessenger fTarget;
	BMessage fMessage;
	bigtime_t fInterval;
	int32 fCount;
	bool fStopping;
	mutable std::mutex fLock;
	std::condition_variable fChanged;
	std::thread fThread;
};

#endif // _MESSAGE_RUNNER_H
