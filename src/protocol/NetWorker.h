/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A network job on a thread of its own: the one way a connection's thread is
 * started, stopped, heard from and waited for.
 *
 * How to use it:
 * - Derive and put the job in Work(). It uses Socket() (connect, send,
 *   receive) and reports with Post(); it returns once IsStopped() is true or
 *   its job is done. Post() waits while the target's queue is full, so a
 *   worker that reads faster than its target handles stops reading.
 * - The owner calls Start(name) to run Work() on a new thread (or Run() to run
 *   it on the calling thread), and Join() before it destroys the worker. The
 *   destructor of the most derived class must Stop() and Join(), so that Work()
 *   never runs on a half-destroyed object.
 * - Stop() may come from any thread, the worker's own included: it shuts the
 *   socket down, which wakes Work() out of any blocking call. Once Stop() has
 *   returned, Post() posts nothing more.
 * - A worker held by a std::shared_ptr may be given up instead of joined (for
 *   one stuck in name resolution): Stop() it and drop the pointer. Its thread
 *   holds a share of its own and frees the worker when Work() returns, so such
 *   a Work() must touch nothing outside the worker.
 */
#ifndef NET_WORKER_H
#define NET_WORKER_H

#include <atomic>
#include <memory>

#include <Locker.h>
#include <Messenger.h>
#include <OS.h>

#include "NetSocket.h"

class BMessage;

class NetWorker : public std::enable_shared_from_this<NetWorker> {
public:
	NetWorker(const BMessenger& target);
	virtual ~NetWorker();

	NetWorker(const NetWorker&) = delete;
	NetWorker& operator=(const NetWorker&) = delete;

	// Runs Work() on a new thread; B_BUSY when it was started before.
	status_t Start(const char* name, int32 priority = B_NORMAL_PRIORITY);
	// Runs Work() on the calling thread.
	status_t Run();
	void Stop();
	// Waits for the thread of Start(); returns at once without one, and
	// on that thread itself.
	void Join();

	bool IsStarted() const { return fThread >= 0; }
	bool IsStopped() const { return fStopped; }
	// Set as Work() returns; nothing of the worker is used after that.
	bool IsFinished() const { return fFinished; }

protected:
	virtual status_t Work() = 0;

	NetSocket& Socket() { return fSocket; }
	// Posts to the target unless stopped; B_CANCELED then. While the target's
	// queue is full it waits for room, and Stop() ends the wait.
	status_t Post(BMessage* message);
	status_t Post(uint32 what);

private:
	static status_t _ThreadEntry(void* data);

	BMessenger fTarget;
	NetSocket fSocket;
	// Held while posting, so that Stop() waits for a post under way.
	BLocker fPostLock;
	std::atomic<bool> fStopped;
	std::atomic<bool> fFinished;
	thread_id fThread;
};

#endif // NET_WORKER_H
