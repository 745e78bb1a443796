/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LOOPER_H
#define _LOOPER_H

#include <atomic>
#include <deque>
#include <memory>

#include <Handler.h>
#include <Message.h>
#include <MessageQueue.h>
#include <OS.h>

#define B_LOOPER_PORT_DEFAULT_CAPACITY 200

struct LooperPort;

// A message queue handled one message at a time, in posting order. After Run() the queue is
// handled on a thread of the looper's own; a looper that is dispatched elsewhere (a window,
// on the GUI thread) overrides _MessagePosted() and drains the queue with
// _DispatchNextMessage().
//
// The queue lives in a port shared with every messenger, so a looper that has quit refuses
// messages with an error instead of being touched after it was freed; Lock() on a looper that
// has quit returns false. The port has a capacity: once the looper runs, a sender on another
// thread that gives SendMessage() a time-out waits while the queue is full. PostMessage() and
// whatever its own dispatching thread sends never wait (that thread is the one to make room).
// The dispatching thread takes the whole queue under one lock and handles it from there.
class BLooper : public BHandler {
public:
	BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
		int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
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
	// What is queued and not yet handled, oldest first; only for the looper's own thread.
	BMessageQueue* MessageQueue() { return &fMessageQueue; }

protected:
	// Called on the posting thread when a message has joined a queue that was empty, with the
	// queue locked: the looper has not gone.
	virtual void _MessagePosted();
	// The thread that dispatches the looper's messages, which never waits for room in it;
	// -1 when nobody dispatches them any more (senders then stop waiting).
	void _SetDispatchThread(thread_id thread);
	// Handles the oldest queued message under the looper's lock; false when there was none.
	bool _DispatchNextMessage();
	// Unregisters the looper, refuses further messages and drops the queued ones. Lock()
	// fails from then on.
	void _Retire();
	bool _IsRetired() const;

private:
	friend class BMessageQueue;
	friend class BMessenger;

	struct LockState;

	static const bigtime_t kNeverWait = -1;

	static status_t _Post(const std::shared_ptr<LooperPort>& port, const BMessage& message,
		int32 handlerToken, bigtime_t timeout);
	// The handler a queued message names, null when it has gone or left this looper.
	BHandler* _TargetOf(const QueuedMessage& queued);
	static bool _Find(int32 looperID, BLooper** looper);
	static bool _IsOpen(const std::shared_ptr<LooperPort>& port);
	// Moves everything queued in the port into the batch; false when there was nothing.
	bool _TakeQueue();
	void _DropBatch();
	static status_t _LoopThread(void* data);
	void _Loop();
	static void _Acquire(LockState& state);
	static void _Release(LockState& state);
	static void _ReleaseCompletely(LockState& state);

	int32 fID;
	int32 fPriority;
	std::shared_ptr<LockState> fLockState;
	std::shared_ptr<LooperPort> fPort;
	// Taken from the port, not yet handled; only the dispatching thread touches it.
	std::deque<QueuedMessage> fBatch;
	std::atomic<int32> fBatchCount;
	BMessageQueue fMessageQueue;
	thread_id fThread;
	BMessage* fCurrentMessage;
};

#endif // _LOOPER_H
