/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NetWorker.h"

#include <Autolock.h>
#include <Message.h>


namespace {

// How long a post to a full queue waits for room, holding the post lock, before
// it lets the lock go for a moment and looks again.
const bigtime_t kFullTargetWait = 10000;

// What the thread is handed: the worker, and a share of it when it has an
// owner that may give it up.
struct ThreadStart {
	NetWorker*					worker;
	std::shared_ptr<NetWorker>	share;
};

}	// namespace


NetWorker::NetWorker(const BMessenger& target)
	:
	fTarget(target),
	fPostLock("worker post"),
	fStopped(false),
	fFinished(false),
	fThread(-1)
{
}


NetWorker::~NetWorker()
{
	Join();
}


status_t
NetWorker::Start(const char* name, int32 priority)
{
	if (fThread >= 0)
		return B_BUSY;
	auto* start = new ThreadStart{this, weak_from_this().lock()};
	thread_id thread = spawn_thread(_ThreadEntry, name, priority, start);
	if (thread < 0) {
		delete start;
		return thread;
	}
	fThread = thread;
	resume_thread(thread);
	return B_OK;
}


status_t
NetWorker::Run()
{
	status_t result = Work();
	fFinished = true;
	return result;
}


// The flag is raised before the lock is asked for: a post that keeps taking the lock again
// for its next wait then sees it and lets go for good, so Stop() is not starved of the lock.
// Once it holds the lock, no post is under way and none follows.
void
NetWorker::Stop()
{
	fStopped = true;
	BAutolock lock(fPostLock);
	fSocket.Shutdown();
}


// A worker given up by its owner is freed on its own thread, which must not
// wait for itself.
void
NetWorker::Join()
{
	if (fThread < 0 || find_thread(nullptr) == fThread)
		return;
	wait_for_thread(fThread, nullptr);
	fThread = -1;
}


// A target whose queue is full is waited for in short waits that end as soon
// as there is room, with the lock let go between them, so that Stop() never
// waits behind a post for longer than one of them: it may come from the very
// thread that makes room.
status_t
NetWorker::Post(BMessage* message)
{
	while (true) {
		BAutolock lock(fPostLock);
		if (fStopped)
			return B_CANCELED;
		status_t result = fTarget.SendMessage(message, nullptr, kFullTargetWait);
		if (result != B_TIMED_OUT)
			return result;
	}
}


status_t
NetWorker::Post(uint32 what)
{
	BMessage message(what);
	return Post(&message);
}


status_t
NetWorker::_ThreadEntry(void* data)
{
	std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(data));
	return start->worker->Run();
}
