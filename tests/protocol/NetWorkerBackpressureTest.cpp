/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A worker posting to a target whose queue is full waits for room, and Stop() from another
// thread (the target's own, in the program) ends that wait at once instead of waiting
// behind it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <Looper.h>
#include <Message.h>

#include "NetWorker.h"
#include "WaitUntil.h"

namespace {

const int32 kCapacity = 8;

// A running target whose thread is held on its first message until the gate opens.
class GatedTarget : public BLooper {
public:
	GatedTarget() : BLooper("gated target", B_NORMAL_PRIORITY, kCapacity) {}

	void MessageReceived(BMessage*) override
	{
		while (!fGateOpen)
			snooze(1000);
		fHandled++;
	}

	std::atomic<bool> fGateOpen{false};
	std::atomic<int32> fHandled{0};
};

// Posts until stopped or refused; counts what went in.
class FloodingWorker : public NetWorker {
public:
	FloodingWorker(const BMessenger& target) : NetWorker(target) {}

	~FloodingWorker() override
	{
		Stop();
		Join();
	}

	std::atomic<int32> fPosted{0};
	std::atomic<status_t> fLast{B_OK};

protected:
	status_t Work() override
	{
		while (true) {
			status_t result = Post('item');
			fLast = result;
			if (result != B_OK)
				return result;
			fPosted++;
		}
	}
};

}	// namespace


TEST(NetWorkerBackpressureTest, AWorkerWaitsForRoomAndStopEndsTheWait)
{
	GatedTarget* target = new GatedTarget;
	target->Run();
	FloodingWorker worker{BMessenger(target)};
	ASSERT_EQ(worker.Start("flooding worker"), B_OK);

	// What the target's thread took first is held there; then the queue fills and the worker
	// waits, with nothing more going in.
	ASSERT_TRUE(WaitUntil([&] { return worker.fPosted > kCapacity; }));
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	int32 posted = worker.fPosted;
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	EXPECT_EQ(worker.fPosted.load(), posted);
	EXPECT_FALSE(worker.IsFinished());

	// Stop() from another thread, the target still full: it returns, and the worker ends.
	std::atomic<bool> stopped{false};
	std::thread stopper([&] {
		worker.Stop();
		stopped = true;
	});
	bool stopReturned = WaitUntil([&] { return stopped.load(); });
	EXPECT_TRUE(stopReturned) << "Stop() waited behind the blocked post";
	EXPECT_TRUE(WaitUntil([&] { return worker.IsFinished(); }));
	target->fGateOpen = true;
	stopper.join();
	worker.Join();
	EXPECT_EQ(worker.fLast.load(), B_CANCELED);
	EXPECT_TRUE(WaitUntil([&] { return target->fHandled == posted; }));
	if (target->Lock())
		target->Quit();
}
