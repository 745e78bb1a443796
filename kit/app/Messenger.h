/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <OS.h>

class BHandler;
class BLooper;
class BMessage;

// Names a looper by its id, never by pointer: sending to a looper that has gone fails with an
// error and touches nothing of it.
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
	BHandler* fHandler;
};

#endif // _MESSENGER_H
