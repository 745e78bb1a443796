/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>

class BLooper;

// Holds a lock (a locker's or a looper's) for the life of the object.
class BAutolock {
public:
	BAutolock(BLocker* locker);
	BAutolock(BLocker& locker);
	BAutolock(BLooper* looper);
	~BAutolock();

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	bool IsLocked() const { return fIsLocked; }
	void Unlock();

private:
	BLocker* fLocker;
	BLooper* fLooper;
	bool fIsLocked;
};

#endif // _AUTOLOCK_H
