/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include <OS.h>

namespace {

// Filled in by the probe thread. The plain fields are read only after wait_for_thread() has
// returned; 'ran' is atomic because tests read it before that.
struct Probe {
	std::atomic<bool> ran{false};
	std::string name;
	// Outside the range of nice values, so a thread that never stored its own can't be mistaken
	// for one that did.
	int nice = -100;
	thread_id self = -1;
};

status_t
ProbeThread(void* data)
{
	Probe* probe = static_cast<Probe*>(data);
	std::ifstream comm("/proc/self/task/" + std::to_string(gettid()) + "/comm");
	std::getline(comm, probe->name);
	probe->nice = getpriority(PRIO_PROCESS, (id_t)gettid());
	probe->self = find_thread(nullptr);
	probe->ran = true;
	return 42;
}

} // namespace

TEST(ThreadTest, SpawnedThreadWaitsForResumeAndCarriesItsName)
{
	Probe probe;
	thread_id thread = spawn_thread(ProbeThread, "HL:Receive", B_NORMAL_PRIORITY, &probe);
	ASSERT_GE(thread, 0);
	// Gives a thread that started too early the time to set 'ran' and be noticed.
	snooze(20000);
	EXPECT_FALSE(probe.ran);
	EXPECT_EQ(find_thread("HL:Receive"), thread);

	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t result = 0;
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 42);
	EXPECT_EQ(probe.name, "HL:Receive");
	EXPECT_EQ(probe.self, thread);
	EXPECT_NE(find_thread(nullptr), thread);
	// The first wait used up the thread's result, so its id is no longer known.
	EXPECT_EQ(wait_for_thread(thread, &result), B_BAD_THREAD_ID);
}

TEST(ThreadTest, LowPriorityRunsNicerThanNormal)
{
	Probe low;
	Probe normal;
	thread_id a = spawn_thread(ProbeThread, "HL:Cleanup", B_LOW_PRIORITY, &low);
	thread_id b = spawn_thread(ProbeThread, "HL:Connect", B_NORMAL_PRIORITY, &normal);
	// wait_for_thread starts a thread that was never resumed.
	wait_for_thread(a, nullptr);
	wait_for_thread(b, nullptr);
	// A higher nice value means a smaller claim to the processor.
	EXPECT_GT(low.nice, normal.nice);
}

TEST(ThreadTest, WaitingForAThreadThatAlreadyEndedGivesItsResult)
{
	Probe probe;
	thread_id thread = spawn_thread(ProbeThread, "quick", B_NORMAL_PRIORITY, &probe);
	resume_thread(thread);
	while (!probe.ran)
		snooze(1000);
	// 'ran' is set just before the thread returns, so this leaves it time to end before the wait
	// begins.
	snooze(10000);
	status_t result = 0;
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 42);
}
