/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Looper.h>

#include <atomic>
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

namespace {

std::mutex sRegistryLock;
std::unordered_map<int32, BLooper*> sLoopers;
// The same loopers by address, so that Lock() can be asked of a pointer that may be stale.
std::unordered_set<const BLooper*> sLiveLoopers;
std::atomic<int32> sNextLooperID(1);

} // namespace

BLooper::BLooper(const char* name, int32 priority)
	:
	BHandler(name),
	fID(sNextLooperID++),
	fPriority(priority),
	fLockState(std::make_shared<LockState>()),
	fThread(-1),
	fCurrentMessage(nullptr),
	fQuitPending(false)
{
	AddHandler(this);
	std::lock_guard<std::mutex> guard(sRegistryLock);
	sLoopers[fID] = this;
	sLiveLoopers.insert(this);
}

BLooper::~BLooper()
{
	_Retire();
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
	return _Post(fID, *message, handler);
}

status_t
BLooper::_Post(int32 looperID, const BMessage& message, BHandler* handler)
{
	std::lock_guard<std::mutex> guard(sRegistryLock);
	auto it = sLoopers.find(looperID);
	if (it == sLoopers.end())
		return B_BAD_PORT_ID;
	BLooper* looper = it->second;
	{
		std::lock_guard<std::mutex> queueGuard(looper->fQueueLock);
		looper->fQueue.push_back(Queued{new BMessage(message), handler});
	}
	looper->_MessagePosted();
	return B_OK;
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
	fQueueChanged.notify_one();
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
	if (handler != nullptr)
		handler->fLooper = this;
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler->fLooper != this || handler == this)
		return false;
	handler->fLooper = nullptr;
	return true;
}

bool
BLooper::_DispatchNextMessage()
{
	Queued next;
	{
		std::lock_guard<std::mutex> guard(fQueueLock);
		if (fQueue.empty())
			return false;
		next = fQueue.front();
		fQueue.pop_front();
	}
	std::unique_ptr<BMessage> message(next.message);
	if (!Lock())
		return false;
	fCurrentMessage = message.get();
	DispatchMessage(message.get(), next.handler != nullptr ? next.handler : this);
	fCurrentMessage = nullptr;
	Unlock();
	return true;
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
	while (true) {
		{
			std::unique_lock<std::mutex> guard(fQueueLock);
			fQueueChanged.wait(guard, [this] { return fQuitPending || !fQueue.empty(); });
			if (fQuitPending)
				break;
		}
		_DispatchNextMessage();
		std::lock_guard<std::mutex> guard(fQueueLock);
		if (fQuitPending)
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
	thread_id self = find_thread(nullptr);
	if (state->owner != self)
		_Acquire(*state);
	_Retire();
	{
		std::lock_guard<std::mutex> guard(fQueueLock);
		fQuitPending = true;
	}
	if (fThread < 0) {
		_ReleaseCompletely(*state);
		delete this;
		return;
	}
	if (fThread == self)
		return;
	thread_id thread = fThread;
	fQueueChanged.notify_one();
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

void
BLooper::_Retire()
{
	{
		std::lock_guard<std::mutex> guard(sRegistryLock);
		sLoopers.erase(fID);
		sLiveLoopers.erase(this);
	}
	fLockState->retired = true;
	std::deque<Queued> dropped;
	{
		std::lock_guard<std::mutex> guard(fQueueLock);
		dropped.swap(fQueue);
	}
	for (Queued& queued : dropped)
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
	std::lock_guard<std::mutex> guard(fQueueLock);
	return (int32)fQueue.size();
}
