/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Looper.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <AppDefs.h>

// The lock lives apart from the looper, shared with anyone who is about to take it, so that a
// looper being deleted never frees a mutex somebody is waiting on.
struct BLooper::LockState {
	std::recursive_mutex mutex;
	std::atomic<thread_id> owner{-1};
	int32 count = 0;
	std::atomic<bool> retired{false};
};

// The queue, shared with the messengers and with senders waiting for room, so that none of
// them touches a looper that has gone: `looper` is valid while the port is open, and only
// with `lock` held.
struct LooperPort {
	std::mutex lock;
	// The looper's own thread waits here for messages, senders for room.
	std::condition_variable changed;
	std::condition_variable room;
	std::deque<QueuedMessage> queue;
	BLooper* looper = nullptr;
	int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY;
	bool open = true;
	// Senders wait only once somebody drains the queue.
	bool running = false;
	std::atomic<thread_id> dispatcher{-1};
	bool quitPending = false;
};

namespace {

std::mutex sRegistryLock;
std::unordered_map<int32, BLooper*> sLoopers;
// The same loopers by address, so that Lock() can be asked of a pointer that may be stale.
std::unordered_set<const BLooper*> sLiveLoopers;
std::atomic<int32> sNextLooperID(1);

} // namespace

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fID(sNextLooperID++),
	fPriority(priority),
	fLockState(std::make_shared<LockState>()),
	fPort(std::make_shared<LooperPort>()),
	fBatchCount(0),
	fMessageQueue(this),
	fThread(-1),
	fCurrentMessage(nullptr)
{
	fPort->looper = this;
	fPort->capacity = portCapacity > 0 ? portCapacity : B_LOOPER_PORT_DEFAULT_CAPACITY;
	AddHandler(this);
	std::lock_guard<std::mutex> guard(sRegistryLock);
	sLoopers[fID] = this;
	sLiveLoopers.insert(this);
}

BLooper::~BLooper()
{
	_Retire();
	_DropBatch();
	// Wait until whoever holds the lock is done with this looper.
	std::lock_guard<std::recursive_mutex> guard(fLockState->mutex);
}

status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}

status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return _Post(fPort, *message, handler != nullptr ? handler->fToken : kNoToken, kNeverWait);
}

// With kNeverWait the message joins the queue whatever its length; other time-outs apply to
// senders that may wait, and a time-out of 0 then refuses at once when the queue is full.
status_t
BLooper::_Post(const std::shared_ptr<LooperPort>& port, const BMessage& message,
	int32 handlerToken, bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(port->lock);
	if (!port->open)
		return B_BAD_PORT_ID;
	bool mayWait = timeout != kNeverWait && port->running
		&& port->dispatcher != find_thread(nullptr);
	if (mayWait && (int32)port->queue.size() >= port->capacity) {
		if (timeout <= 0)
			return B_WOULD_BLOCK;
		auto hasRoom = [&port] {
			return !port->open || !port->running
				|| (int32)port->queue.size() < port->capacity;
		};
		if (timeout == B_INFINITE_TIMEOUT)
			port->room.wait(guard, hasRoom);
		else if (!port->room.wait_for(guard, std::chrono::microseconds(timeout), hasRoom))
			return B_TIMED_OUT;
		if (!port->open)
			return B_BAD_PORT_ID;
	}
	bool wasEmpty = port->queue.empty();
	port->queue.push_back(QueuedMessage{new BMessage(message), handlerToken});
	if (wasEmpty)
		port->looper->_MessagePosted();
	return B_OK;
}

bool
BLooper::_IsOpen(const std::shared_ptr<LooperPort>& port)
{
	std::lock_guard<std::mutex> guard(port->lock);
	return port->open;
}

bool
BLooper::_Find(int32 looperID, BLooper** looper)
{
	std::lock_guard<std::mutex> guard(sRegistryLock);
	auto it = sLoopers.find(looperID);
	if (it == sLoopers.end())
		return false;
	if (looper != nullptr)
		*looper = it->second;
	return true;
}

void
BLooper::_MessagePosted()
{
	fPort->changed.notify_one();
}

void
BLooper::_SetDispatchThread(thread_id thread)
{
	{
		std::lock_guard<std::mutex> guard(fPort->lock);
		fPort->dispatcher = thread;
		fPort->running = thread >= 0;
	}
	fPort->room.notify_all();
}

void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void
BLooper::MessageReceived(BMessage*)
{
}

void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr)
		return;
	handler->fLooper = this;
	if (handler != this)
		handler->fNextHandler = this;
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler->fLooper != this || handler == this)
		return false;
	handler->fLooper = nullptr;
	handler->fNextHandler = nullptr;
	return true;
}

bool
BLooper::_TakeQueue()
{
	std::deque<QueuedMessage> taken;
	{
		std::lock_guard<std::mutex> guard(fPort->lock);
		taken.swap(fPort->queue);
	}
	if (taken.empty())
		return false;
	fPort->room.notify_all();
	if (fBatch.empty())
		fBatch.swap(taken);
	else
		fBatch.insert(fBatch.end(), taken.begin(), taken.end());
	fBatchCount = (int32)fBatch.size();
	return true;
}

void
BLooper::_DropBatch()
{
	for (QueuedMessage& queued : fBatch)
		delete queued.message;
	fBatch.clear();
	fBatchCount = 0;
}

bool
BLooper::_DispatchNextMessage()
{
	if (_IsRetired()) {
		_DropBatch();
		return false;
	}
	if (fBatch.empty() && !_TakeQueue())
		return false;
	QueuedMessage next = fBatch.front();
	fBatch.pop_front();
	fBatchCount = (int32)fBatch.size();
	std::unique_ptr<BMessage> message(next.message);
	if (!Lock())
		return false;
	BHandler* handler = _TargetOf(next);
	if (handler == nullptr) {
		Unlock();
		return true;
	}
	fCurrentMessage = message.get();
	DispatchMessage(message.get(), handler);
	fCurrentMessage = nullptr;
	Unlock();
	return true;
}

BHandler*
BLooper::_TargetOf(const QueuedMessage& queued)
{
	if (queued.handlerToken == kNoToken || queued.handlerToken == fToken)
		return this;
	BHandler* handler = _FromToken(queued.handlerToken);
	return handler != nullptr && handler->Looper() == this ? handler : nullptr;
}

thread_id
BLooper::Run()
{
	if (fThread >= 0)
		return B_ALREADY_RUNNING;
	BString name = Name();
	if (name.IsEmpty())
		name = "looper";
	fThread = spawn_thread(_LoopThread, name.String(), fPriority, this);
	if (fThread < 0)
		return fThread;
	_SetDispatchThread(fThread);
	resume_thread(fThread);
	return fThread;
}

status_t
BLooper::_LoopThread(void* data)
{
	static_cast<BLooper*>(data)->_Loop();
	return B_OK;
}

void
BLooper::_Loop()
{
	std::shared_ptr<LooperPort> port = fPort;
	while (true) {
		if (fBatch.empty()) {
			std::unique_lock<std::mutex> guard(port->lock);
			port->changed.wait(guard, [&port] {
				return port->quitPending || !port->queue.empty();
			});
			if (port->quitPending)
				break;
		}
		_DispatchNextMessage();
		std::lock_guard<std::mutex> guard(port->lock);
		if (port->quitPending)
			break;
	}
	delete this;
}

void
BLooper::Quit()
{
	// Hold the lock whatever happens, so that the looper's thread cannot delete the looper
	// before this function is done with it; after the last unlock only locals are touched.
	std::shared_ptr<LockState> state = fLockState;
	std::shared_ptr<LooperPort> port = fPort;
	thread_id self = find_thread(nullptr);
	if (state->owner != self)
		_Acquire(*state);
	_Retire();
	{
		std::lock_guard<std::mutex> guard(port->lock);
		port->quitPending = true;
	}
	if (fThread < 0) {
		_ReleaseCompletely(*state);
		delete this;
		return;
	}
	if (fThread == self)
		return;
	thread_id thread = fThread;
	port->changed.notify_one();
	_ReleaseCompletely(*state);
	wait_for_thread(thread, nullptr);
}

bool
BLooper::QuitRequested()
{
	return true;
}

void
BLooper::_Acquire(LockState& state)
{
	state.mutex.lock();
	state.owner = find_thread(nullptr);
	state.count++;
}

void
BLooper::_Release(LockState& state)
{
	if (--state.count == 0)
		state.owner = -1;
	state.mutex.unlock();
}

void
BLooper::_ReleaseCompletely(LockState& state)
{
	while (state.owner == find_thread(nullptr))
		_Release(state);
}

// Closes the port: senders waiting for room give up, later ones fail. The batch already
// taken is the dispatching thread's to drop.
void
BLooper::_Retire()
{
	{
		std::lock_guard<std::mutex> guard(sRegistryLock);
		sLoopers.erase(fID);
		sLiveLoopers.erase(this);
	}
	fLockState->retired = true;
	std::deque<QueuedMessage> dropped;
	{
		std::lock_guard<std::mutex> guard(fPort->lock);
		fPort->open = false;
		fPort->looper = nullptr;
		dropped.swap(fPort->queue);
	}
	fPort->room.notify_all();
	for (QueuedMessage& queued : dropped)
		delete queued.message;
}

bool
BLooper::_IsRetired() const
{
	return fLockState->retired;
}

bool
BLooper::Lock()
{
	std::shared_ptr<LockState> state;
	{
		std::lock_guard<std::mutex> guard(sRegistryLock);
		if (sLiveLoopers.count(this) == 0)
			return false;
		state = fLockState;
	}
	_Acquire(*state);
	if (state->retired) {
		_Release(*state);
		return false;
	}
	return true;
}

void
BLooper::Unlock()
{
	if (IsLocked())
		_Release(*fLockState);
}

bool
BLooper::IsLocked() const
{
	return fLockState->owner == find_thread(nullptr);
}

thread_id
BLooper::LockingThread() const
{
	return fLockState->owner;
}

int32
BLooper::CountQueuedMessages() const
{
	std::lock_guard<std::mutex> guard(fPort->lock);
	return (int32)fPort->queue.size() + fBatchCount;
}
