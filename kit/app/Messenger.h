/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <memory>

#include <OS.h>

class BHandler;
class BLooper;
class BMessage;
struct LooperPort;

// Names a looper by its port and a handler of it by the handler's token, never by pointer:
// sending to a looper that has gone fails with an error and touches nothing of it, and a
// message for a handler that has gone or left its looper is dropped there. SendMessage() from a thread other than the looper's
// waits while the looper's queue is full, up to the time-out (B_TIMED_OUT; B_WOULD_BLOCK
// for a time-out of 0).
class BMessenger {
public:
	BMessenger();
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
		status_t* result = nullptr);
	BMessenger(const BMessenger& other) = default;
	BMessenger& operator=(const BMessenger& other) = default;

	bool IsValid() const;
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT) const;
	// Locks the target looper if it still exists; the caller unlocks it.
	bool LockTarget() const;

	bool operator==(const BMessenger& other) const;

private:
	int32 fLooperID;
	std::shared_ptr<LooperPort> fPort;
	int32 fHandlerToken;
};

#endif // _MESSENGER_H
