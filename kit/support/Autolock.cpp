/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Autolock.h>

#include <Looper.h>

BAutolock::BAutolock(BLocker* locker)
	:
	fLocker(locker),
	fLooper(nullptr),
	fIsLocked(locker != nullptr && locker->Lock())
{
}

BAutolock::BAutolock(BLocker& locker)
	:
	BAutolock(&locker)
{
}

BAutolock::BAutolock(BLooper* looper)
	:
	fLocker(nullptr),
	fLooper(looper),
	fIsLocked(looper != nullptr && looper->Lock())
{
}

BAutolock::~BAutolock()
{
	Unlock();
}

void
BAutolock::Unlock()
{
	if (!fIsLocked)
		return;
	fIsLocked = false;
	if (fLocker != nullptr)
		fLocker->Unlock();
	else
		fLooper->Unlock();
}
