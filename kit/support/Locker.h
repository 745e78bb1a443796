/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LOCKER_H
#define _LOCKER_H

#include <atomic>
#include <mutex>

#include <OS.h>

// A recursive lock owned by the thread that holds it.
class BLocker {
public:
	BLocker(const char* name = nullptr);

	bool Lock();
	void Unlock();
	bool IsLocked() const;
	thread_id LockingThread() const { return fOwner.load(); }

private:
	std::recursive_mutex fMutex;
	std::atomic<thread_id> fOwner;
	int32 fCount;
};

#endif // _LOCKER_H
