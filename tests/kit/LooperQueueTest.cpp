/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A looper's queue: its capacity (senders on other threads wait for room, the looper's own
// thread and PostMessage never do), shared messages that stay as they were posted, and a
// handler taking the messages queued behind the one it handles.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <MessageQueue.h>
#include <Messenger.h>

#include "RecordingLooper.h"
#include "WaitUntil.h"

namespace {

const int32 kCapacity = 4;

// Counts what it handles. On 'gate' it holds its thread until the gate opens (and then quits
// if told to), so that what is sent meanwhile stays queued; on 'self' it sends itself more
// than its queue holds.
class SmallLooper : public BLooper {
public:
	SmallLooper() : BLooper("small", B_NORMAL_PRIORITY, kCapacity) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'gate') {
			fAtGate = true;
			while (!fGateOpen)
				snooze(1000);
			if (fQuitAtGate) {
				Quit();
				return;
			}
		}
		if (message->what == 'self') {
			BMessenger self(this);
			for (int32 i = 0; i < kCapacity * 3; i++)
				fSelfSent += self.SendMessage('echo') == B_OK ? 1 : 0;
		}
		fHandled++;
	}

	std::atomic<bool> fAtGate{false};
	std::atomic<bool> fGateOpen{false};
	std::atomic<bool> fQuitAtGate{false};
	std::atomic<int32> fHandled{0};
	std::atomic<int32> fSelfSent{0};
};

void
QuitLooper(BLooper* looper)
{
	if (looper->Lock())
		looper->Quit();
}

// Holds the looper's thread at the gate, then fills its queue: exactly its capacity goes in.
void
FillAtTheGate(SmallLooper* looper, BMessenger& messenger)
{
	ASSERT_EQ(messenger.SendMessage('gate'), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return looper->fAtGate.load(); }));
	BMessage fill('fill');
	for (int32 i = 0; i < kCapacity; i++)
		ASSERT_EQ(messenger.SendMessage(&fill, nullptr, 0), B_OK);
}

} // namespace

TEST(LooperQueueTest, AFullQueueRefusesOrDelaysSendersOnOtherThreads)
{
	struct Case {
		const char* how;
		bigtime_t timeout;
		status_t expected;
	};
	for (const Case& c : {Case{"no time to wait", 0, B_WOULD_BLOCK},
			Case{"a short wait", 20000, B_TIMED_OUT}}) {
		SCOPED_TRACE(c.how);
		SmallLooper* looper = new SmallLooper;
		looper->Run();
		BMessenger messenger(looper);
		FillAtTheGate(looper, messenger);
		BMessage refused('late');
		EXPECT_EQ(messenger.SendMessage(&refused, nullptr, c.timeout), c.expected);
		// PostMessage never waits and is never refused for room.
		EXPECT_EQ(looper->PostMessage('post'), B_OK);
		looper->fGateOpen = true;
		// The gate, the fill and the post; the refused one never arrives.
		int32 expected = kCapacity + 2;
		EXPECT_TRUE(WaitUntil([&] { return looper->fHandled == expected; }));
		snooze(10000);
		EXPECT_EQ(looper->fHandled.load(), expected);
		QuitLooper(looper);
	}
}

TEST(LooperQueueTest, AWaitingSenderGoesOnWhenThereIsRoomAndFailsWhenTheLooperGoes)
{
	for (bool quit : {false, true}) {
		SCOPED_TRACE(quit ? "the looper quits" : "the looper drains");
		SmallLooper* looper = new SmallLooper;
		thread_id thread = looper->Run();
		BMessenger messenger(looper);
		std::atomic<bool> returned{false};
		std::atomic<status_t> result{B_ERROR};
		FillAtTheGate(looper, messenger);
		std::thread sender([&] {
			BMessage waiting('wait');
			result = messenger.SendMessage(&waiting);
			returned = true;
		});
		snooze(30000);
		EXPECT_FALSE(returned) << "the sender did not wait for room";
		looper->fQuitAtGate = quit;
		looper->fGateOpen = true;
		sender.join();
		EXPECT_EQ(result.load(), quit ? (status_t)B_BAD_PORT_ID : (status_t)B_OK);
		if (!quit) {
			EXPECT_TRUE(WaitUntil([&] { return looper->fHandled == kCapacity + 2; }));
			QuitLooper(looper);
		} else {
			// The looper deletes itself on its own thread: that ends before the test does,
			// or it would still be leaving the loopers' table while the program exits.
			status_t ignored;
			EXPECT_EQ(wait_for_thread(thread, &ignored), B_OK);
		}
	}
}

TEST(LooperQueueTest, TheLoopersOwnThreadNeverWaitsForRoom)
{
	SmallLooper* looper = new SmallLooper;
	looper->Run();
	ASSERT_EQ(looper->PostMessage('self'), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return looper->fHandled == 1 + kCapacity * 3; }));
	EXPECT_EQ(looper->fSelfSent.load(), kCapacity * 3);
	QuitLooper(looper);
}

// The queue shares the poster's fields; the poster changing its message afterwards (on its
// own thread, while the looper reads) must not change what was posted.
TEST(LooperQueueTest, APostedMessageKeepsWhatItHeldWhenPosted)
{
	RecordingLooper* looper = new RecordingLooper;
	looper->Run();
	const int32 kPosts = 2000;
	BMessage reused('tick');
	reused.AddInt32("seq", -1);
	for (int32 i = 0; i < kPosts; i++) {
		reused.ReplaceInt32("seq", i);
		if (i % 3 == 0)
			reused.AddString("extra", "grows");
		ASSERT_EQ(looper->PostMessage(&reused), B_OK);
	}
	ASSERT_TRUE(looper->WaitForCount(kPosts));
	std::vector<BMessage> seen = looper->Messages();
	for (int32 i = 0; i < kPosts; i++) {
		ASSERT_EQ(seen[i].GetInt32("seq", -2), i);
		int32 extras = 0;
		seen[i].GetInfo("extra", nullptr, &extras);
		ASSERT_EQ(extras, i / 3 + 1);
	}
	QuitLooper(looper);
}

TEST(LooperQueueTest, AHandlerTakesTheMessagesQueuedBehindIt)
{
	// On 'frst' it takes every 'next' that follows, stopping at anything else.
	class Taker : public BLooper {
	public:
		Taker() : BLooper("taker") {}

		void MessageReceived(BMessage* message) override
		{
			if (message->what != 'frst') {
				fOthers.push_back(message->what);
				return;
			}
			int32 taken = 0;
			BMessage* next;
			while ((next = MessageQueue()->FindMessage(0)) != nullptr && next->what == 'next') {
				delete MessageQueue()->NextMessage();
				taken++;
			}
			fTaken.push_back(taken);
		}

		void DispatchAll()
		{
			while (_DispatchNextMessage()) {
			}
		}

		std::vector<int32> fTaken;
		std::vector<uint32> fOthers;
	};

	// Takes its own messages, so that none goes on to the looper.
	class Other : public BHandler {
	public:
		void MessageReceived(BMessage*) override {}
	};

	Other other;
	Taker taker;
	taker.AddHandler(&other);
	// Not running: the test thread dispatches, as a window's thread would.
	for (uint32 what : {'frst', 'next', 'next', 'next', 'stop', 'frst', 'next'})
		taker.PostMessage(what);
	BMessage toOther('next');
	taker.PostMessage(&toOther, &other);
	taker.PostMessage('next');
	taker.DispatchAll();
	EXPECT_EQ(taker.fTaken, (std::vector<int32>{3, 1}));
	EXPECT_EQ(taker.fOthers, (std::vector<uint32>{'stop', 'next'}));
}
