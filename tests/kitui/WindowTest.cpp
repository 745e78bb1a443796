/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Windows as loopers on the GUI thread: order of messages, quitting, the close box, Escape,
// minimizing and the frame.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include <Application.h>
#include <ListView.h>
#include <Messenger.h>
#include <OS.h>
#include <Roster.h>
#include <StringItem.h>
#include <View.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

const uint32 kMsgNumbered = 'numb';

// Keeps the sender and number of each numbered message, and on which thread it arrived.
class CountingWindow : public BWindow {
public:
	CountingWindow(uint32 flags = 0)
		:
		BWindow(BRect(40, 40, 240, 140), "counting", B_TITLED_WINDOW, flags)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kMsgNumbered) {
			BWindow::MessageReceived(message);
			return;
		}
		// The lock keeps the list whole even if a message comes in on another thread, which
		// fOffThread then records for good.
		std::lock_guard<std::mutex> guard(fLock);
		fReceived.emplace_back(message->GetInt32("sender", -1), message->GetInt32("n", -1));
		if (find_thread(nullptr) != GuiThread())
			fOffThread = true;
	}

	bool QuitRequested() override
	{
		fQuitRequests++;
		return fAllowQuit;
	}

	size_t Count()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fReceived.size();
	}

	// The first call decides which thread counts as the GUI thread, for the rest of the process.
	// SetUp() makes that call on the test's own thread, before the test has a window that could
	// receive anything.
	static thread_id GuiThread()
	{
		static thread_id main = find_thread(nullptr);
		return main;
	}

	std::mutex fLock;
	std::vector<std::pair<int32, int32>> fReceived;
	std::atomic<bool> fOffThread{false};
	std::atomic<int32> fQuitRequests{0};
	bool fAllowQuit = true;
};

BMessage
Numbered(int32 sender, int32 n)
{
	BMessage message(kMsgNumbered);
	message.AddInt32("sender", sender);
	message.AddInt32("n", n);
	return message;
}

// Asks the messenger rather than the window, whose pointer may dangle once it has quit.
bool
Gone(const BMessenger& messenger)
{
	return !messenger.IsValid();
}

class WindowTest : public ::testing::Test {
protected:
	void SetUp() override { CountingWindow::GuiThread(); }

	// Quits the windows a test left open, so that the next one starts with none; several tests
	// expect be_app to count no windows at their end. Windows that can't be locked are passed
	// over, and the round of events afterwards gives pending deletions their turn.
	void TearDown() override
	{
		for (BWindow* window : BWindow::_Windows()) {
			if (window->Lock())
				window->Quit();
		}
		ProcessEvents();
	}
};

TEST_F(WindowTest, PostsFromManyThreadsKeepEachSendersOrder)
{
	const int kThreads = 4;
	const int kMessages = 300;
	CountingWindow* first = new CountingWindow();
	CountingWindow* second = new CountingWindow();
	first->Show();
	second->Show();

	std::vector<std::thread> senders;
	for (int sender = 0; sender < kThreads; sender++) {
		// Copies sender into each thread; by reference, the threads would read the loop's changing
		// counter.
		senders.emplace_back([=] {
			for (int n = 0; n < kMessages; n++) {
				BMessage message = Numbered(sender, n);
				first->PostMessage(&message);
				second->PostMessage(&message);
			}
		});
	}
	// The GUI thread runs no events while it waits here, so the 1200 messages for each window must
	// queue up before the first is handled.
	for (std::thread& sender : senders)
		sender.join();

	const size_t total = kThreads * kMessages;
	ASSERT_TRUE(RunUntil([&] { return first->Count() == total && second->Count() == total; },
		10000));
	for (CountingWindow* window : {first, second}) {
		// Senders may interleave freely, but each one's numbers must run up from 0: (0, 0), (1,
		// 0), (0, 1) passes, while (0, 1) before (0, 0) fails.
		std::vector<int32> next(kThreads, 0);
		for (auto [sender, n] : window->fReceived) {
			ASSERT_EQ(next[sender], n) << "sender " << sender;
			next[sender]++;
		}
		EXPECT_FALSE(window->fOffThread);
	}
}

TEST_F(WindowTest, MessagesWaitForTheFirstShow)
{
	CountingWindow* window = new CountingWindow();
	BMessage message = Numbered(0, 0);
	ASSERT_EQ(B_OK, window->PostMessage(&message));
	// Gives the message its chance to arrive too early, so a count of 0 means it was held back and
	// not just unprocessed.
	ProcessEvents();
	EXPECT_EQ(0u, window->Count());

	window->Show();
	EXPECT_TRUE(RunUntil([&] { return window->Count() == 1; }));
}

TEST_F(WindowTest, QuitWindowRefusesMessages)
{
	CountingWindow* window = new CountingWindow();
	window->Show();
	// Taken while the window lives, since Quit() leaves the window pointer unusable. The checks
	// afterwards run without a round of events: the refusal and the window count must change at
	// once.
	BMessenger messenger(window);
	ASSERT_TRUE(window->Lock());
	window->Quit();

	BMessage message = Numbered(0, 0);
	EXPECT_EQ(B_BAD_PORT_ID, messenger.SendMessage(&message));
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(0, be_app->CountWindows());
}

// The window quits inside its own dispatch while another thread keeps posting to it.
TEST_F(WindowTest, QuitRequestedWhilePostingFromAnotherThread)
{
	CountingWindow* window = new CountingWindow();
	window->Show();
	BMessenger messenger(window);
	std::atomic<bool> refused(false);
	std::thread sender([&] {
		// Posts until a send fails, so the thread ends by itself once the window is gone, and
		// join() returns.
		for (int n = 0; !refused; n++) {
			BMessage message = Numbered(0, n);
			if (messenger.SendMessage(&message) != B_OK)
				refused = true;
		}
	});
	ASSERT_TRUE(RunUntil([&] { return window->Count() > 50; }));
	messenger.SendMessage(B_QUIT_REQUESTED);
	EXPECT_TRUE(RunUntil([&] { return refused.load() && Gone(messenger); }));
	sender.join();
}

TEST_F(WindowTest, QuitFromAnotherThreadDeletesOnTheGuiThread)
{
	CountingWindow* window = new CountingWindow();
	window->Show();
	BMessenger messenger(window);
	std::thread closer([window] {
		if (window->Lock())
			window->Quit();
	});
	// Once joined, Quit() has returned, yet this thread has run no events, so the object still
	// exists and Lock() can be called on it.
	closer.join();
	// Not deleted yet: that waits for the GUI thread, but the window is locked out already.
	EXPECT_FALSE(window->Lock());
	EXPECT_TRUE(Gone(messenger));
	EXPECT_TRUE(RunUntil([] { return be_app->CountWindows() == 0
		&& BWindow::_Windows().empty(); }));
}

TEST_F(WindowTest, CloseBoxAsksQuitRequested)
{
	CountingWindow* window = new CountingWindow();
	window->fAllowQuit = false;
	window->Show();
	BMessenger messenger(window);

	CloseBox(window);
	ASSERT_TRUE(RunUntil([&] { return window->fQuitRequests == 1; }));
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_TRUE(window->Widget()->isVisible());

	window->fAllowQuit = true;
	CloseBox(window);
	// From here the window may be deleted, so the messenger is asked and not fQuitRequests.
	EXPECT_TRUE(RunUntil([&] { return Gone(messenger); }));
}

struct EscapeCase {
	const char* name;
	uint32 flags;
	bool closes;
};

class EscapeTest : public WindowTest, public ::testing::WithParamInterface<EscapeCase> {
};

TEST_P(EscapeTest, EscapeClosesOnlyWithTheFlag)
{
	CountingWindow* window = new CountingWindow(GetParam().flags);
	window->Show();
	BMessenger messenger(window);
	PressEscape(window);
	ProcessEvents();
	EXPECT_EQ(GetParam().closes, Gone(messenger));
	// A window that closed is gone, so its counter is read in the other case only.
	if (!GetParam().closes) {
		EXPECT_EQ(0, window->fQuitRequests);
	}
}

INSTANTIATE_TEST_SUITE_P(Flags, EscapeTest, ::testing::Values(
	EscapeCase{"CloseOnEscape", B_CLOSE_ON_ESCAPE, true},
	EscapeCase{"Plain", 0, false}),
	[](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

TEST_F(WindowTest, QuitOnWindowCloseAsksTheApplicationToQuit)
{
	// Earlier tests may have left messages in the application's queue, so the test compares with
	// this count. It runs no events before the check, as they could change the queue.
	int32 queued = be_app->CountQueuedMessages();
	CountingWindow* window = new CountingWindow(B_QUIT_ON_WINDOW_CLOSE);
	window->Show();
	if (window->Lock())
		window->Quit();
	EXPECT_EQ(queued + 1, be_app->CountQueuedMessages());
}

TEST_F(WindowTest, FrameIsTheContentAreaWithInclusiveEdges)
{
	BWindow* window = new BWindow(BRect(100, 60, 700, 140), "frame", B_TITLED_WINDOW, 0);
	// From 100 to 700 with both edges counted is 601 pixels, while Bounds() gives the distance,
	// 600. Likewise ResizeTo(99, 49) at (10, 20) ends at 10 + 99 = 109 and 20 + 49 = 69, which is
	// 100 by 50 pixels.
	EXPECT_EQ(BRect(100, 60, 700, 140), window->Frame());
	EXPECT_EQ(BRect(0, 0, 600, 80), window->Bounds());
	EXPECT_EQ(601, window->Widget()->width());

	window->MoveTo(10, 20);
	window->ResizeTo(99, 49);
	EXPECT_EQ(BRect(10, 20, 109, 69), window->Frame());
	if (window->Lock())
		window->Quit();
}

TEST_F(WindowTest, ShownThenMinimizedAtOnce)
{
	CountingWindow* window = new CountingWindow();
	window->Show();
	window->Minimize(true);
	// Already true before a round of events, and it must stay true when the events that follow
	// Show() come in.
	EXPECT_TRUE(window->IsMinimized());
	ProcessEvents();
	EXPECT_TRUE(window->IsMinimized());
	EXPECT_TRUE(window->Widget()->isMinimized());

	window->Activate();
	EXPECT_TRUE(RunUntil([&] { return !window->IsMinimized(); }));
	EXPECT_FALSE(window->Widget()->isMinimized());
}

// A modal window stays in front: another window of the application activated while it shows
// hands the focus back to it, and once it has gone that window keeps the focus.
TEST_F(WindowTest, ModalWindowTakesTheFocusBack)
{
	CountingWindow* other = new CountingWindow();
	other->Show();
	ASSERT_TRUE(RunUntil([&] { return other->IsActive(); }));
	BWindow* modal = new BWindow(BRect(60, 60, 200, 120), "modal", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, 0);
	modal->Show();
	modal->Activate();
	ASSERT_TRUE(RunUntil([&] { return modal->IsActive(); }));

	other->Activate();
	// Without this round the wait below could end at once, with the modal window still active from
	// before.
	ProcessEvents();
	EXPECT_TRUE(RunUntil([&] { return modal->IsActive(); }));
	EXPECT_FALSE(other->IsActive());

	if (modal->Lock())
		modal->Quit();
	other->Activate();
	EXPECT_TRUE(RunUntil([&] { return other->IsActive(); }));
}

// Shown with B_AVOID_FOCUS, a window leaves the focus where it was, and once the flag is
// cleared it is an ordinary visible window that can be activated.
TEST_F(WindowTest, AWindowShownAvoidingTheFocusLeavesTheActiveWindowActive)
{
	CountingWindow* typing = new CountingWindow();
	typing->Show();
	typing->Activate();
	ASSERT_TRUE(RunUntil([&] { return typing->IsActive(); }));

	CountingWindow* arriving = new CountingWindow();
	arriving->SetFlags(arriving->Flags() | B_AVOID_FOCUS);
	arriving->Show();
	// Cleared before the test runs any events, so the flag as it stood at Show() must decide, even
	// if the window system acts later.
	arriving->SetFlags(arriving->Flags() & ~B_AVOID_FOCUS);
	ProcessEvents();
	ProcessEvents();
	EXPECT_TRUE(typing->IsActive());
	EXPECT_FALSE(arriving->IsActive());
	EXPECT_TRUE(arriving->Widget()->isVisible());

	arriving->Activate();
	EXPECT_TRUE(RunUntil([&] { return arriving->IsActive(); }));
}

// Show, SetTitle, Minimize, Activate and Hide from another thread reach the widget on the
// GUI thread, in order, once the loop runs; hiding nests as on the platform.
TEST_F(WindowTest, OperationsFromAnotherThreadRunOnTheGuiThread)
{
	CountingWindow* window = new CountingWindow();
	QWidget* widget = window->Widget();
	// Waits for the thread, which keeps the referenced operation alive and keeps the GUI thread
	// from running events meanwhile. That is why the widget is still hidden right after the first
	// Show().
	auto onThread = [window](std::function<void(BWindow*)> operation) {
		std::thread([&] { operation(window); }).join();
	};
	onThread([](BWindow* w) { w->SetTitle("From a thread"); w->Show(); });
	EXPECT_FALSE(widget->isVisible());
	EXPECT_TRUE(RunUntil([&] { return widget->isVisible()
		&& widget->windowTitle() == QString("From a thread"); }));

	onThread([](BWindow* w) { w->Minimize(true); });
	EXPECT_TRUE(RunUntil([&] { return widget->isMinimized(); }));
	onThread([](BWindow* w) { w->Activate(); });
	EXPECT_TRUE(RunUntil([&] { return !widget->isMinimized() && !window->IsMinimized(); }));

	// Two hides less one show leave one hide outstanding, so the window stays hidden until the
	// next Show().
	onThread([](BWindow* w) { w->Hide(); w->Hide(); w->Show(); });
	EXPECT_TRUE(RunUntil([&] { return !widget->isVisible(); }));
	EXPECT_TRUE(window->IsHidden());
	onThread([](BWindow* w) { w->Show(); });
	EXPECT_TRUE(RunUntil([&] { return widget->isVisible(); }));
}

// A hook that runs the event loop itself (as a modal panel would) holds off the window's
// messages, which are handled once the hook is done, without another post to wake them.
class NestedLoopWindow : public CountingWindow {
public:
	void FrameResized(float, float) override
	{
		if (!fPostOnResize)
			return;
		// Cleared before the nested loop, so a further resize inside it returns at once rather
		// than posting again.
		fPostOnResize = false;
		BMessage message = Numbered(0, 0);
		PostMessage(&message);
		ProcessEvents();
		fCountInHook = Count();
	}

	bool fPostOnResize = false;
	// A start value that can't be mistaken for a result: 0 afterwards proves both that the hook
	// ran and that the message waited.
	size_t fCountInHook = 99;
};

TEST_F(WindowTest, MessagesPostedDuringAHookAreHandledAfterIt)
{
	NestedLoopWindow* window = new NestedLoopWindow();
	window->Show();
	ProcessEvents();
	window->fPostOnResize = true;
	// The size differs from the 200 by 100 the window was made with, so FrameResized() is due. It
	// must run before ResizeTo() returns, as the next line reads its result.
	window->ResizeTo(300, 200);
	EXPECT_EQ(0u, window->fCountInHook);
	EXPECT_TRUE(RunUntil([&] { return window->Count() == 1; }));
}

TEST_F(WindowTest, TitleFollowsSetTitle)
{
	CountingWindow* window = new CountingWindow();
	window->SetTitle("Message — Ann");
	EXPECT_STREQ("Message — Ann", window->Title());
	EXPECT_EQ(QString::fromUtf8("Message — Ann"), window->Widget()->windowTitle());
}

// Hooks that Qt events call straight away, each quitting the window from inside the event:
// the window must outlive the event and go afterwards (under ASan, freeing it inside the
// event is a use after free).
class QuittingWindow : public BWindow {
public:
	QuittingWindow()
		:
		BWindow(BRect(40, 40, 240, 140), "quitting", B_TITLED_WINDOW, 0)
	{
	}

	void FrameResized(float, float) override
	{
		// Off until the test arms it, so a resize that comes with showing the window doesn't quit
		// it early.
		if (fQuitOnResize)
			Quit();
	}

	bool fQuitOnResize = false;
};

class QuittingView : public BView {
public:
	QuittingView() : BView("keys", B_WILL_DRAW | B_NAVIGABLE) {}

	void KeyDown(const char*, int32) override { Window()->Quit(); }
};

class QuittingList : public BListView {
public:
	QuittingList()
		:
		BListView("list"),
		fRow(new BStringItem("row"))
	{
		AddItem(fRow);
	}

	~QuittingList() override
	{
		// MakeEmpty() takes the row out of the list without deleting it, so the row is freed here,
		// after the list has let go of it.
		MakeEmpty();
		delete fRow;
	}

	void SelectionChanged() override { Window()->Quit(); }

	BStringItem* fRow;
};

struct HookCase {
	const char* name;
	std::function<void(QuittingWindow*)> trigger;
};

class QuittingHookTest : public WindowTest, public ::testing::WithParamInterface<HookCase> {
};

TEST_P(QuittingHookTest, WindowGoesAfterTheEvent)
{
	QuittingWindow* window = new QuittingWindow();
	window->Show();
	ProcessEvents();
	BMessenger messenger(window);
	GetParam().trigger(window);
	// Checked before another round of events: the messenger must turn invalid with Quit() itself,
	// while the deletion may come later. The window pointer isn't used after the trigger.
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_TRUE(RunUntil([&] { return Gone(messenger) && BWindow::_Windows().empty()
		&& be_app->CountWindows() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Hooks, QuittingHookTest, ::testing::Values(
	HookCase{"FrameResized", [](QuittingWindow* window) {
		window->fQuitOnResize = true;
		window->ResizeTo(300, 200);
	}},
	HookCase{"KeyDown", [](QuittingWindow* window) {
		BView* view = new QuittingView();
		window->AddChild(view);
		PressKey(view, Qt::Key_Q);
	}},
	HookCase{"SelectionChanged", [](QuittingWindow* window) {
		BListView* list = new QuittingList();
		window->AddChild(list);
		// The click needs the row to have its place, so the layout is forced and its events run
		// first. The point (4, 4) is then meant to fall on the only row.
		window->Layout(true);
		ProcessEvents();
		ClickAt(list, BPoint(4, 4));
	}}),
	[](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

TEST(ApplicationTest, AppInfoNamesTheExecutable)
{
	app_info info;
	ASSERT_EQ(B_OK, be_app->GetAppInfo(&info));
	char expected[4096] = {};
	// readlink() writes no terminating zero. The zeroed buffer and a length one short of its size
	// make sure there is one, and a failure, -1, stops the test here.
	ASSERT_GT(readlink("/proc/self/exe", expected, sizeof(expected) - 1), 0);
	EXPECT_EQ(std::string(expected), info.ref.path);
	EXPECT_STREQ(be_app->Signature(), info.signature);
}

} // namespace
