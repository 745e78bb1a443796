/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Locker.h>


BLocker::BLocker(const char*)
	:
	fOwner(-1),
	fCount(0)
{
}

bool
BLocker::Lock()
{
	fMutex.lock();
	fOwner = find_thread(nullptr);
	fCount++;
	return true;
}

void
BLocker::Unlock()
{
	if (--fCount == 0)
		fOwner = -1;
	fMutex.unlock();
}

bool
BLocker::IsLocked() const
{
	return fOwner.load() == find_thread(nullptr);
}
