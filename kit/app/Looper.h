/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LOOPER_H
#define _LOOPER_H

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include <Handler.h>
#include <Message.h>
#include <OS.h>

// A message queue handled one message at a time, in posting order. After Run() the queue is
// handled on a thread of the looper's own; a looper that is dispatched elsewhere (a window,
// on the GUI thread) overrides _MessagePosted() and drains the queue with
// _DispatchNextMessage().
//
// Loopers are registered by id. Posting goes through the registry, so a looper that has quit
// refuses messages with an error instead of being touched after it was freed; Lock() on a
// looper that has quit returns false.
class BLooper : public BHandler {
public:
	BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY);
	virtual ~BLooper();

	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message, BHandler* handler = nullptr,
		BHandler* replyTo = nullptr);

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;
	BMessage* CurrentMessage() const { return fCurrentMessage; }

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);

	virtual thread_id Run();
	// Ends the looper and deletes it. From the looper's own thread the looper goes once the
	// current message has been handled; from another thread Quit() waits for that.
	virtual void Quit();
	virtual bool QuitRequested();

	bool Lock();
	void Unlock();
	bool IsLocked() const;
	thread_id Thread() const { return fThread; }
	thread_id LockingThread() const;
	int32 CountQueuedMessages() const;

protected:
	// Called on the posting thread after a message has joined the queue.
	virtual void _MessagePosted();
	// Handles the oldest queued message under the looper's lock; false when there was none.
	bool _DispatchNextMessage();
	// Unregisters the looper, refuses further messages and drops the queued ones. Lock()
	// fails from then on.
	void _Retire();
	bool _IsRetired() const;
	bool _QuitPending() const { return fQuitPending; }

private:
	friend class BMessenger;

	struct LockState;
	struct Queued {
		BMessage* message;
		BHandler* handler;
	};

	static status_t _Post(int32 looperID, const BMessage& message, BHandler* handler);
	static bool _Find(int32 looperID, BLooper** looper);
	static status_t _LoopThread(void* data);
	void _Loop();
	static void _Acquire(LockState& state);
	static void _Release(LockState& state);
	static void _ReleaseCompletely(LockState& state);

	int32 fID;
	int32 fPriority;
	std::shared_ptr<LockState> fLockState;
	mutable std::mutex fQueueLock;
	std::condition_variable fQueueChanged;
	std::deque<Queued> fQueue;
	thread_id fThread;
	BMessage* fCurrentMessage;
	bool fQuitPending;
};

#endif // _LOOPER_H
