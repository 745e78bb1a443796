/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <Autolock.h>
#include <MessageRunner.h>
#include <Messenger.h>

#include "RecordingLooper.h"

namespace {

// Starts a recorder and hands it back; the test quits it (which deletes it) at the end.
RecordingLooper*
StartRecorder()
{
	RecordingLooper* looper = new RecordingLooper;
	looper->Run();
	return looper;
}

void
QuitLooper(BLooper* looper)
{
	// Quit() has to be called with the looper locked, and it deletes the looper, so no Unlock()
	// follows and the pointer is dead afterwards.
	if (looper->Lock())
		looper->Quit();
}

} // namespace

// Four threads send 500 numbered messages each to one looper. The senders may interleave in any
// way, but the numbers of each one must arrive as 0, 1, 2 and so on.
TEST(LooperTest, PostingOrderIsKeptPerSenderAcrossThreads)
{
	RecordingLooper* looper = StartRecorder();
	const int32 kThreads = 4;
	const int32 kPerThread = 500;
	std::vector<std::thread> senders;
	for (int32 t = 0; t < kThreads; t++) {
		senders.emplace_back([looper, t] {
			BMessenger messenger(looper);
			for (int32 i = 0; i < kPerThread; i++) {
				BMessage message('tick');
				message.AddInt32("sender", t);
				message.AddInt32("seq", i);
				// Even senders post directly and odd ones go through a messenger, so both ways
				// into the queue are used at the same time.
				if (t % 2 == 0)
					looper->PostMessage(&message);
				else
					messenger.SendMessage(&message);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();

	ASSERT_TRUE(looper->WaitForCount(kThreads * kPerThread));
	std::map<int32, int32> next;
	for (const BMessage& message : looper->Messages()) {
		int32 sender = message.GetInt32("sender", -1);
		// A sender's entry starts at 0 and counts its arrivals. If number 5 overtook number 4, the
		// entry would still be 4 and the comparison would fail.
		ASSERT_EQ(message.GetInt32("seq", -1), next[sender]) << "sender " << sender;
		next[sender]++;
	}
	// WaitForCount() is also content with more than it asks for, so the total of 2000 is checked
	// exactly.
	EXPECT_EQ(looper->Messages().size(), (size_t)(kThreads * kPerThread));
	QuitLooper(looper);
}

TEST(LooperTest, QuitLooperRefusesMessagesWithoutTouchingIt)
{
	struct Case {
		const char* how;
		bool viaQuitRequest;
	};
	for (const Case& c : {Case{"Quit() from another thread", false},
			Case{"B_QUIT_REQUESTED", true}}) {
		SCOPED_TRACE(c.how);
		RecordingLooper* looper = StartRecorder();
		BMessenger messenger(looper);
		ASSERT_TRUE(messenger.IsValid());
		ASSERT_EQ(messenger.SendMessage('ping'), B_OK);
		ASSERT_TRUE(looper->WaitForCount(1));

		if (c.viaQuitRequest) {
			ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
			// The request is handled later, on the looper's own thread, so this polls for up to
			// about a second. It asks the messenger, since the looper may be deleted at any
			// moment.
			for (int i = 0; i < 500 && messenger.IsValid(); i++)
				snooze(2000);
		} else {
			QuitLooper(looper);
		}

		// The looper has been deleted; none of these may touch its memory (ASan watches).
		EXPECT_FALSE(messenger.IsValid());
		EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
		EXPECT_FALSE(messenger.LockTarget());
	}
}

TEST(LooperTest, QuitRequestedCanRefuse)
{
	class Stubborn : public RecordingLooper {
	public:
		bool QuitRequested() override
		{
			// The old value is compared: the first request sees 0 and is refused, the second sees
			// 1 and is accepted.
			return fAsked++ > 0;
		}
		std::atomic<int32> fAsked{0};
	};
	Stubborn* looper = new Stubborn;
	looper->Run();
	BMessenger messenger(looper);
	messenger.SendMessage(B_QUIT_REQUESTED);
	messenger.SendMessage('ping');
	// The ping was queued behind the quit request, so its arrival shows that the request has
	// already been answered.
	ASSERT_TRUE(looper->WaitForCount(1));
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_EQ(looper->fAsked.load(), 1);

	messenger.SendMessage(B_QUIT_REQUESTED);
	for (int i = 0; i < 500 && messenger.IsValid(); i++)
		snooze(2000);
	// fAsked can't be read any more: the accepted request deleted the looper that holds it.
	EXPECT_FALSE(messenger.IsValid());
}

TEST(LooperTest, MessagesPostedBeforeRunAreHandledAfterwards)
{
	RecordingLooper* looper = new RecordingLooper;
	looper->PostMessage('one');
	looper->PostMessage('two');
	looper->Run();
	ASSERT_TRUE(looper->WaitForCount(2));
	EXPECT_EQ(looper->Messages()[0].what, (uint32)'one');
	EXPECT_EQ(looper->Messages()[1].what, (uint32)'two');
	QuitLooper(looper);
}

TEST(LooperTest, LockHoldsOffTheLoopersThread)
{
	RecordingLooper* looper = StartRecorder();
	{
		BAutolock lock(looper);
		ASSERT_TRUE(lock.IsLocked());
		EXPECT_TRUE(looper->IsLocked());
		looper->PostMessage('wait');
		// Gives the looper's thread 50 ms to handle the message wrongly. Messages() takes the
		// recorder's own mutex, so it can be called while the looper is locked.
		snooze(50000);
		EXPECT_TRUE(looper->Messages().empty());
	}
	// This wait has to come after the lock's scope, or the message could not be handled before the
	// timeout.
	EXPECT_TRUE(looper->WaitForCount(1));
	QuitLooper(looper);
}

TEST(MessageRunnerTest, CountIsHonoured)
{
	RecordingLooper* looper = StartRecorder();
	BMessage tick('tick');
	{
		BMessageRunner runner(BMessenger(looper), &tick, 5000, 3);
		ASSERT_EQ(runner.InitCheck(), B_OK);
		ASSERT_TRUE(looper->WaitForCount(3));
		// Time for about twelve more ticks at 5 ms each. The runner is still alive here, so only
		// its count can have stopped it.
		snooze(60000);
	}
	EXPECT_EQ(looper->Messages().size(), 3u);
	QuitLooper(looper);
}

TEST(MessageRunnerTest, DeletingTheRunnerStopsIt)
{
	RecordingLooper* looper = StartRecorder();
	BMessage tick('tick');
	auto runner = std::make_unique<BMessageRunner>(BMessenger(looper), &tick, 5000);
	ASSERT_TRUE(looper->WaitForCount(2));
	runner.reset();
	// A tick sent just before the runner went may still be queued: a marker posted now is
	// handled after it, so the count is settled once the marker arrives.
	looper->PostMessage('mark');
	ASSERT_TRUE(looper->WaitForWhat('mark'));
	size_t seen = looper->Messages().size();
	snooze(60000);
	EXPECT_EQ(looper->Messages().size(), seen);
	QuitLooper(looper);
}

TEST(MessageRunnerTest, ZeroIntervalOrCountIsRefused)
{
	BMessage tick('tick');
	EXPECT_NE(BMessageRunner(BMessenger(), &tick, 0, 3).InitCheck(), B_OK);
	EXPECT_NE(BMessageRunner(BMessenger(), &tick, 1000, 0).InitCheck(), B_OK);
}

namespace {

// A handler of the recorder's that counts what reaches it.
class CountingHandler : public BHandler {
public:
	void MessageReceived(BMessage*) override { fCount++; }

	std::atomic<int32> fCount{0};
};

} // namespace

// A messenger to a handler delivers to that handler, not to its looper; once the handler has
// gone or left the looper, what is still queued for it is dropped and the looper goes on.
TEST(LooperTest, MessengerTargetsAHandlerByToken)
{
	RecordingLooper* looper = StartRecorder();
	auto handler = std::make_unique<CountingHandler>();
	auto leaving = std::make_unique<CountingHandler>();
	{
		BAutolock lock(looper);
		looper->AddHandler(handler.get());
		looper->AddHandler(leaving.get());
	}
	BMessenger toHandler(handler.get());
	BMessenger toLeaving(leaving.get());
	EXPECT_FALSE(toHandler == BMessenger(looper));
	EXPECT_EQ(B_OK, toHandler.SendMessage('hndl'));
	EXPECT_EQ(B_OK, BMessenger(looper).SendMessage('lopr'));
	ASSERT_TRUE(looper->WaitForWhat('lopr'));
	EXPECT_EQ(1, handler->fCount);
	EXPECT_EQ(1u, looper->Messages().size());

	{
		// Queued while the looper is held, then the handlers go before it can deliver.
		BAutolock lock(looper);
		EXPECT_EQ(B_OK, toHandler.SendMessage('gone'));
		EXPECT_EQ(B_OK, toLeaving.SendMessage('left'));
		looper->RemoveHandler(handler.get());
		handler.reset();
		looper->RemoveHandler(leaving.get());
	}
	EXPECT_EQ(B_OK, BMessenger(looper).SendMessage('last'));
	ASSERT_TRUE(looper->WaitForWhat('last'));
	EXPECT_EQ(0, leaving->fCount);
	EXPECT_EQ(2u, looper->Messages().size());

	// What a handler leaves to BHandler goes on to its next handler, the looper.
	BHandler plain("plain");
	{
		BAutolock lock(looper);
		looper->AddHandler(&plain);
	}
	EXPECT_EQ(B_OK, BMessenger(&plain).SendMessage('pass'));
	EXPECT_TRUE(looper->WaitForWhat('pass'));
	{
		BAutolock lock(looper);
		looper->RemoveHandler(&plain);
	}
	QuitLooper(looper);
}
