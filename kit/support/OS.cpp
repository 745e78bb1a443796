/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <OS.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Threads are real pthreads, created detached; their records stay in a registry until someone
// waits for them, so wait_for_thread() works before and after the thread has ended.
namespace {

// Runs each spawned thread through three states, kept in a record that the registry, the thread
// and its waiters share. spawn_thread() creates the pthread at once, but thread_entry() blocks
// until start() moves the record to kRunning. When the function returns, its result is stored and
// the waiters are woken. wait_for_thread() then takes the record out of the registry.
enum class ThreadState { kWaiting, kRunning, kDone };

// The fields from id to data are set before the pthread exists and stay unchanged, so the thread
// reads them without the lock. state and result change under lock, and changed signals each new
// state.
struct ThreadRecord {
	thread_id id;
	std::string name;
	int32 priority;
	thread_func function;
	void* data;
	ThreadState state = ThreadState::kWaiting;
	status_t result = B_OK;
	std::mutex lock;
	std::condition_variable changed;
};

// Guards sThreads. Where both locks are held, this one is taken before a record's lock.
std::mutex sRegistryLock;
std::map<thread_id, std::shared_ptr<ThreadRecord>> sThreads;
std::atomic<thread_id> sNextID(1);
thread_local thread_id tCurrentID = -1;

std::shared_ptr<ThreadRecord>
lookup(thread_id id)
{
	std::lock_guard<std::mutex> guard(sRegistryLock);
	auto it = sThreads.find(id);
	return it == sThreads.end() ? nullptr : it->second;
}

// Linux has per-thread nice values: priority 10 is nice 0, every step below adds one.
// Raising priority above normal needs privileges, so it is tried and may fail.
void
apply_priority(int32 priority)
{
	// Priority 5 gives nice 5 and priority 20 gives -10; 19 is the weakest nice value Linux has.
	int nice = B_NORMAL_PRIORITY - priority;
	if (nice > 19)
		nice = 19;
	if (nice != 0)
		setpriority(PRIO_PROCESS, (id_t)gettid(), nice);
}

void*
thread_entry(void* argument)
{
	// Takes over the heap copy made by spawn_thread() and frees it early. self then keeps the
	// record alive even if it leaves the registry.
	std::unique_ptr<std::shared_ptr<ThreadRecord>> handed(
		static_cast<std::shared_ptr<ThreadRecord>*>(argument));
	std::shared_ptr<ThreadRecord> self = std::move(*handed);
	handed.reset();

	tCurrentID = self->id;
	// Linux allows 16 bytes for a thread name, the terminator included.
	pthread_setname_np(pthread_self(), self->name.substr(0, 15).c_str());
	apply_priority(self->priority);
	{
		std::unique_lock<std::mutex> guard(self->lock);
		// The condition covers spurious wakeups and a resume that came before this wait: the state
		// is then already kRunning and nothing blocks.
		self->changed.wait(guard, [&] { return self->state != ThreadState::kWaiting; });
	}
	status_t result = self->function(self->data);
	{
		std::lock_guard<std::mutex> guard(self->lock);
		self->result = result;
		self->state = ThreadState::kDone;
	}
	self->changed.notify_all();
	return nullptr;
}

void
start(ThreadRecord& record)
{
	{
		std::lock_guard<std::mutex> guard(record.lock);
		// A thread that is running or done must not be set back to kRunning, so a repeated resume
		// does nothing.
		if (record.state != ThreadState::kWaiting)
			return;
		record.state = ThreadState::kRunning;
	}
	record.changed.notify_all();
}

} // namespace

thread_id
spawn_thread(thread_func function, const char* name, int32 priority, void* data)
{
	if (function == nullptr)
		return B_BAD_VALUE;
	auto record = std::make_shared<ThreadRecord>();
	record->id = sNextID++;
	record->name = name != nullptr ? name : "thread";
	record->priority = priority;
	record->function = function;
	record->data = data;
	{
		std::lock_guard<std::mutex> guard(sRegistryLock);
		sThreads[record->id] = record;
	}

	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t thread;
	auto* argument = new std::shared_ptr<ThreadRecord>(record);
	int error = pthread_create(&thread, &attributes, thread_entry, argument);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		// The thread never began, so the heap copy is still owned here.
		delete argument;
		std::lock_guard<std::mutex> guard(sRegistryLock);
		sThreads.erase(record->id);
		return B_NO_MORE_THREADS;
	}
	return record->id;
}

status_t
resume_thread(thread_id thread)
{
	std::shared_ptr<ThreadRecord> record = lookup(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	start(*record);
	return B_OK;
}

status_t
wait_for_thread(thread_id thread, status_t* returnValue)
{
	std::shared_ptr<ThreadRecord> record = lookup(thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	// A thread waiting for itself would never see kDone.
	if (record->id == tCurrentID)
		return B_BAD_THREAD_ID;
	start(*record);
	{
		std::unique_lock<std::mutex> guard(record->lock);
		record->changed.wait(guard, [&] { return record->state == ThreadState::kDone; });
		if (returnValue != nullptr)
			*returnValue = record->result;
	}
	// The record's lock is released by now. Taking the registry lock while holding it would
	// reverse the order in find_thread() and could deadlock. Later calls for this id get
	// B_BAD_THREAD_ID.
	std::lock_guard<std::mutex> guard(sRegistryLock);
	sThreads.erase(thread);
	return B_OK;
}

thread_id
find_thread(const char* name)
{
	if (name == nullptr) {
		// Threads not made by spawn_thread() get an id on first use. It comes from the same
		// counter, so it can't clash, but they have no record and can't be waited for.
		if (tCurrentID < 0)
			tCurrentID = sNextID++;
		return tCurrentID;
	}
	std::lock_guard<std::mutex> guard(sRegistryLock);
	// The map is ordered by id, so the lowest id wins among equal names. A thread not yet resumed
	// counts as live.
	for (const auto& [id, record] : sThreads) {
		std::lock_guard<std::mutex> recordGuard(record->lock);
		if (record->name == name && record->state != ThreadState::kDone)
			return id;
	}
	return B_NAME_NOT_FOUND;
}

status_t
snooze(bigtime_t microseconds)
{
	if (microseconds > 0)
		std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
	return B_OK;
}

bigtime_t
system_time()
{
	using namespace std::chrono;
	// The steady clock never runs backwards, so differences are reliable, but the value is not the
	// time of day.
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
