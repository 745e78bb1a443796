/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <Application.h>
#include <Button.h>
#include <GuiThread.h>
#include <Layout.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>

#include "KitModifiers.h"
#include "WindowWidget.h"

namespace {

// Runs top-level windows as loopers whose messages are handled on the GUI thread. A posted message
// wakes its window, which posts one drain to that thread; the drain hands queued messages to the
// window or its views. Work posted to the GUI thread carries a token instead of a pointer and
// looks the window up again, so it does nothing once the window has gone. A depth counter, raised
// during drains and Qt hooks, puts off deletion until the running handler returns. The other
// methods translate geometry, flags and keys between the kit and Qt.
std::mutex sWindowsLock;
// Ordered by token, and so by creation, which is what lists the windows oldest first. The counter
// only rises, so an old token cannot find a later window that happens to reuse the same address.
std::map<uint64, BWindow*> sWindows;
uint64 sNextToken = 1;

// How long one turn of a window's queue may take before the event loop gets its turn.
const bigtime_t kDrainSlice = 200000;

void
LookAndFeelFor(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		// B_TITLED_WINDOW and B_UNTYPED_WINDOW both land here, so Type() later reports
		// B_TITLED_WINDOW for either.
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

// The character a shortcut names for the key, in lower case; 0 for keys that have none.
uint32
ShortcutKey(const QKeyEvent* event)
{
	int key = event->key();
	// Qt numbers its letter keys as capitals: Key_C is two past Key_A and gives 'c', whether or
	// not Shift is held.
	if (key >= Qt::Key_A && key <= Qt::Key_Z)
		return 'a' + (key - Qt::Key_A);
	// The other printable ASCII keys have their character as key code; space, at 0x20, is left out
	// and gives 0.
	if (key > 0x20 && key < 0x7f)
		return (uint32)key;
	return 0;
}

// The Qt window flags for the platform's look, feel and window flags.
Qt::WindowFlags
QtWindowFlags(window_look look, window_feel feel, uint32 windowFlags)
{
	Qt::WindowFlags flags = Qt::Window;
	// Dialog and Tool are window types and replace Qt::Window, while the frameless hint is a
	// modifier and is added to it.
	if (look == B_MODAL_WINDOW_LOOK)
		flags = Qt::Dialog;
	else if (look == B_FLOATING_WINDOW_LOOK)
		flags = Qt::Tool;
	else if (look == B_BORDERED_WINDOW_LOOK || look == B_NO_BORDER_WINDOW_LOOK)
		flags |= Qt::FramelessWindowHint;
	uint32 limited = B_NOT_ZOOMABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE;
	// Customizing the hints turns off Qt's default title bar buttons, so each one still allowed
	// has to be named. With B_NOT_RESIZABLE alone, the close and minimize buttons stay and the
	// maximize button goes.
	if ((windowFlags & limited) != 0) {
		flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
		if ((windowFlags & B_NOT_CLOSABLE) == 0)
			flags |= Qt::WindowCloseButtonHint;
		if ((windowFlags & B_NOT_MINIMIZABLE) == 0)
			flags |= Qt::WindowMinimizeButtonHint;
		if ((windowFlags & (B_NOT_ZOOMABLE | B_NOT_RESIZABLE)) == 0)
			flags |= Qt::WindowMaximizeButtonHint;
	}
	if ((windowFlags & B_NOT_RESIZABLE) != 0)
		flags |= Qt::MSWindowsFixedSizeDialogHint;
	if (feel == B_FLOATING_ALL_WINDOW_FEEL)
		flags |= Qt::WindowStaysOnTopHint;
	return flags;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
	:
	BLooper(title)
{
	window_look look;
	window_feel feel;
	LookAndFeelFor(type, &look, &feel);
	_Init(frame, title, look, feel, flags);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags, uint32)
	:
	BLooper(title)
{
	_Init(frame, title, look, feel, flags);
}

void
BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
	uint32 flags)
{
	fTitle = title;
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	// Above 0 means hidden, so a new window stays off screen until the first Show() brings this to
	// 0.
	fShowLevel = 1;
	fMinimized = false;
	fWakePending = false;
	fRunning = false;
	fQuitting = false;
	fDispatchDepth = 0;
	fDeleteWhenIdle = false;
	fDefaultButton = nullptr;

	fWidget = new WindowWidget(this);
	fWidget->setWindowTitle(QString::fromUtf8(fTitle.String()));
	fWidget->setAutoFillBackground(true);
	fTopView = new BView(nullptr, 0, fWidget);
	fTopView->_MakeTopView(this);
	_ApplyWindowFlags();
	// BRect edges are inclusive: a frame from 0 to 99 has an IntegerWidth() of 99 and needs a
	// widget 100 pixels wide.
	fWidget->setGeometry((int)std::lround(frame.left), (int)std::lround(frame.top),
		frame.IntegerWidth() + 1, frame.IntegerHeight() + 1);
	// As on the platform, Command-W asks a window with a close box to close.
	if ((flags & B_NOT_CLOSABLE) == 0)
		AddShortcut('W', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED));

	// Registered last, when the fields and the widget that the lookups read are already set.
	std::lock_guard<std::mutex> guard(sWindowsLock);
	fToken = sNextToken++;
	sWindows[fToken] = this;
}

BWindow::~BWindow()
{
	_Retire();
	// Locks can nest, so each level has to be released.
	while (IsLocked())
		Unlock();
	{
		// Taken out of the map before the views go, so that work still waiting on the GUI thread
		// no longer finds the window.
		std::lock_guard<std::mutex> guard(sWindowsLock);
		sWindows.erase(fToken);
	}
	fDefaultButton = nullptr;
	// The views are told of the detachment while the tree still stands; only then is the top view
	// deleted.
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		BView* child = fTopView->ChildAt(i);
		child->_Detach();
		child->_CallAllDetached();
	}
	delete fTopView;
	// The window owns the messages of its shortcuts.
	for (Shortcut& shortcut : fShortcuts)
		delete shortcut.message;
}

void
BWindow::_ApplyWindowFlags()
{
	fWidget->setWindowFlags(QtWindowFlags(fLook, fFeel, fFlags));
	fWidget->setAttribute(Qt::WA_ShowWithoutActivating, (fFlags & B_AVOID_FOCUS) != 0);
	// Qt has no match for the three modal feels one by one here: each becomes modal for the whole
	// application.
	bool modal = fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_ALL_WINDOW_FEEL
		|| fFeel == B_MODAL_SUBSET_WINDOW_FEEL;
	fWidget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
	_ApplySizeConstraint();
}

void
BWindow::_ApplySizeConstraint()
{
	// Without a layout there is nothing to constrain yet; SetLayout() calls this again once it has
	// set one.
	QLayout* layout = fWidget->layout();
	if (layout == nullptr)
		return;
	layout->setSizeConstraint((fFlags & B_AUTO_UPDATE_SIZE_LIMITS) != 0
		? QLayout::SetMinAndMaxSize : QLayout::SetDefaultConstraint);
}

BWindow*
BWindow::_Find(uint64 token)
{
	// The lock covers the lookup alone, not the use of the result. Callers use the pointer on the
	// GUI thread, where Quit() also does its deleting, so the window cannot be deleted by Quit()
	// in between.
	std::lock_guard<std::mutex> guard(sWindowsLock);
	auto it = sWindows.find(token);
	return it != sWindows.end() ? it->second : nullptr;
}

BWindow*
BWindow::_FromWidget(const QWidget* widget)
{
	if (widget == nullptr)
		return nullptr;
	std::lock_guard<std::mutex> guard(sWindowsLock);
	for (auto& entry : sWindows) {
		if (entry.second->fWidget == widget)
			return entry.second;
	}
	return nullptr;
}

std::vector<BWindow*>
BWindow::_Windows()
{
	std::vector<BWindow*> windows;
	std::lock_guard<std::mutex> guard(sWindowsLock);
	for (auto& entry : sWindows) {
		// A window that has quit stays in the map until it is deleted, so it has to be passed
		// over.
		if (!entry.second->fQuitting)
			windows.push_back(entry.second);
	}
	return windows;
}

void
BWindow::_DeleteAll()
{
	while (true) {
		BWindow* window = nullptr;
		{
			// The lock is let go before the window is deleted, because the destructor takes the
			// same mutex and it is not recursive. The map is read afresh on each turn, since
			// deleting one window may take others with it.
			std::lock_guard<std::mutex> guard(sWindowsLock);
			if (sWindows.empty())
				return;
			window = sWindows.begin()->second;
		}
		// With the depth at 0, Quit() on the GUI thread deletes the window at once instead of
		// waiting for a handler to return. A window that has already quit would ignore Quit(), so
		// it is deleted directly.
		window->fDispatchDepth = 0;
		if (!window->fQuitting && window->Lock())
			window->Quit();
		else
			delete window;
	}
}

void
BWindow::_MessagePosted()
{
	// Before Run() messages only collect in the queue; Run() then wakes the window for them.
	if (fRunning)
		_Wake();
}

void
BWindow::_Wake()
{
	// One drain is enough for a burst: ten messages posted before it runs cause a single post to
	// the GUI thread.
	if (fWakePending.exchange(true))
		return;
	uint64 token = fToken;
	GuiThread::Post([token] { _DrainToken(token); });
}

void
BWindow::_DrainToken(uint64 token)
{
	BWindow* window = _Find(token);
	if (window == nullptr)
		return;
	window->_DrainQueue();
	// A handler may have quit the window during the drain. If an outer dispatch is still running,
	// the deletion is left to that one.
	if (window->fDeleteWhenIdle && window->fDispatchDepth == 0)
		delete window;
}

void
BWindow::_DrainQueue()
{
	// Cleared before the queue is looked at, so that a message posted from here on can ask for
	// another drain.
	fWakePending = false;
	// One message at a time: a nested event loop inside a handler does not start the next.
	if (!fRunning || fDispatchDepth > 0 || _IsRetired())
		return;
	// The count is taken once, so messages that handlers post wait for a later turn. With three
	// queued and one handler posting a fourth, at most three are handled now and the rest get a
	// new wake-up.
	int32 count = CountQueuedMessages();
	// A long queue is handled in slices, so that the user's input is taken between them.
	bigtime_t end = system_time() + kDrainSlice;
	fDispatchDepth++;
	// The time is checked after a dispatch, so even a slow message leaves the queue shorter. A
	// single handler is not interrupted when it overruns the slice.
	while (count-- > 0 && _DispatchNextMessage() && system_time() < end) {
	}
	fDispatchDepth--;
	if (!_IsRetired() && CountQueuedMessages() > 0)
		_Wake();
}

thread_id
BWindow::Run()
{
	// Only the first call starts the dispatching and wakes the window; later ones, such as those
	// from showing it again, just return the GUI thread's id.
	if (!fRunning.exchange(true)) {
		_SetDispatchThread(GuiThread::Thread());
		_Wake();
	}
	return GuiThread::Thread();
}

void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	BView* view = handler != this ? dynamic_cast<BView*>(handler) : nullptr;
	// The view may have left the window while the message waited in the queue; the message is then
	// dropped.
	if (view != nullptr && !_HasHandler(view))
		return;
	if (view == nullptr) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	BPoint where(0, 0);
	message->FindFloat("be:where_x", &where.x);
	message->FindFloat("be:where_y", &where.y);
	switch (message->what) {
		case B_MOUSE_DOWN:
			view->MouseDown(where);
			break;
		case B_MOUSE_UP:
			view->MouseUp(where);
			break;
		case B_MOUSE_MOVED:
			// No transit or drag information is passed on here: the hook is told that the pointer
			// is inside the view and that nothing is dragged.
			view->MouseMoved(where, B_INSIDE_VIEW, nullptr);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void
BWindow::Quit()
{
	// Later calls return here, so the deletion is arranged only once.
	if (fQuitting.exchange(true))
		return;
	bool guiThread = GuiThread::IsCurrent();
	// Retired before the locks are released, so that a thread waiting for the lock is refused
	// instead of entering a window about to go.
	_Retire();
	while (IsLocked())
		Unlock();
	if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0)
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	// No handler is running, so the window can go now. Nothing may touch a member after this, and
	// the caller must not use the window either.
	if (guiThread && fDispatchDepth == 0) {
		delete this;
		return;
	}
	if (guiThread) {
		// Deleted once the message being handled is done.
		fWidget->hide();
		fDeleteWhenIdle = true;
		return;
	}
	uint64 token = fToken;
	GuiThread::Post([token] {
		BWindow* window = _Find(token);
		if (window == nullptr)
			return;
		// The post may run in a nested event loop inside one of this window's handlers, so the
		// depth is checked again here.
		if (window->fDispatchDepth > 0) {
			window->fWidget->hide();
			window->fDeleteWhenIdle = true;
			return;
		}
		delete window;
	});
}

void
BWindow::MenusBeginning()
{
}

bool
BWindow::_RunHook(BWindow* window, const std::function<void()>& hook)
{
	if (window == nullptr) {
		hook();
		return true;
	}
	if (!window->Lock())
		return false;
	// Makes a Quit() inside the hook only mark the window, which keeps it valid for the lines
	// below.
	window->fDispatchDepth++;
	hook();
	window->fDispatchDepth--;
	window->Unlock();
	// An outer dispatch is still running: it sees to the deletion and to the queue when it ends.
	if (window->fDispatchDepth > 0)
		return true;
	// A drain that came while the hook ran gave way to it; the queue is taken up again here.
	if (window->fDeleteWhenIdle)
		window->_DeleteWhenIdle();
	else if (window->fRunning && window->CountQueuedMessages() > 0)
		window->_Wake();
	return true;
}

// Deletes the window from the event loop: the Qt event that is running may belong to it.
void
BWindow::_DeleteWhenIdle()
{
	uint64 token = fToken;
	GuiThread::Post([token] {
		BWindow* window = _Find(token);
		// Looked up and checked again, as another path may have deleted the window or a new
		// dispatch may have begun since the post.
		if (window != nullptr && window->fDispatchDepth == 0)
			delete window;
	});
}

void
BWindow::FrameMoved(BPoint)
{
}

void
BWindow::FrameResized(float, float)
{
}

void
BWindow::WindowActivated(bool)
{
}

void
BWindow::_OnGuiThread(void (BWindow::*method)())
{
	if (GuiThread::IsCurrent()) {
		(this->*method)();
		return;
	}
	uint64 token = fToken;
	GuiThread::Post([token, method] {
		BWindow* window = _Find(token);
		// A window that has quit but is not deleted yet is left alone too.
		if (window != nullptr && !window->fQuitting)
			(window->*method)();
	});
}

void
BWindow::Show()
{
	// Calls are counted, and only the step to 0 shows the window. Two calls on a new window take
	// the level from 1 to -1, and two Hide() calls are then needed to reach 1 and hide it.
	if (--fShowLevel == 0)
		_OnGuiThread(&BWindow::_DoShow);
}

void
BWindow::Hide()
{
	if (++fShowLevel == 1)
		_OnGuiThread(&BWindow::_DoHide);
}

void
BWindow::_DoShow()
{
	// A Hide() may have come between the request and this call, which can be run later from the
	// event loop.
	if (fShowLevel > 0)
		return;
	fTopView->InvalidateLayout(true);
	// Some platforms activate every window they show: one that avoids the focus, or comes up
	// minimized, hands it back to the window that had it; the first still comes up in front.
	bool avoidFocus = (fFlags & B_AVOID_FOCUS) != 0;
	// Read before the window is shown, because showing it may change which window is active.
	QWidget* active = avoidFocus || fMinimized ? QApplication::activeWindow() : nullptr;
	if (fMinimized)
		fWidget->showMinimized();
	else
		fWidget->show();
	if (active != nullptr && active != fWidget)
		active->activateWindow();
	if (avoidFocus && !fMinimized)
		static_cast<WindowWidget*>(fWidget)->RaiseWhenExposed();
	// A platform without a window server to wait for has the window on screen at once: it is
	// drawn now, as a window server draws a window as it appears, not at some later turn of
	// the event loop. Elsewhere the first paint follows the server's first expose.
	QWindow* handle = fWidget->windowHandle();
	if (handle != nullptr && handle->isExposed())
		fWidget->repaint();
	// Messages are dispatched from the first showing on; for a window already running this changes
	// nothing.
	Run();
}

void
BWindow::_DoHide()
{
	if (fShowLevel > 0)
		fWidget->hide();
}

void
BWindow::Minimize(bool minimize)
{
	// Recorded at once, even for a hidden window, where _DoMinimize() does nothing and _DoShow()
	// applies it later.
	fMinimized = minimize;
	_OnGuiThread(&BWindow::_DoMinimize);
}

void
BWindow::_DoMinimize()
{
	if (fShowLevel > 0)
		return;
	// Compared with the widget's real state, so that a request for the state it already has does
	// nothing.
	if (fMinimized && !fWidget->isMinimized())
		fWidget->showMinimized();
	else if (!fMinimized && fWidget->isMinimized())
		fWidget->showNormal();
}

void
BWindow::Activate(bool active)
{
	// Activate(false) has no effect.
	if (active)
		_OnGuiThread(&BWindow::_DoActivate);
}

void
BWindow::_DoActivate()
{
	if (fShowLevel > 0)
		return;
	if (fWidget->isMinimized())
		fWidget->showNormal();
	fMinimized = false;
	fWidget->raise();
	fWidget->activateWindow();
}

bool
BWindow::IsActive() const
{
	return fWidget->isActiveWindow();
}

void
BWindow::_StateChanged()
{
	// While the window is hidden, fMinimized holds what was asked for the next showing and must
	// not be overwritten by the widget's state.
	if (fShowLevel <= 0)
		fMinimized = fWidget->isMinimized();
	bool active = fWidget->isActiveWindow();
	if (active)
		_KeepModalInFront();
	_RunHook(this, [this, active] { WindowActivated(active); });
}

// A modal window keeps the application's other windows behind it, as on the platform: one of
// them brought forward while it shows (a late un-minimise, a click) hands the focus back.
void
BWindow::_KeepModalInFront()
{
	QWidget* modal = QApplication::activeModalWidget();
	if (modal == nullptr || modal == fWidget || !modal->isVisible())
		return;
	// Queued with the modal window as context: it is not touched once it has gone.
	QMetaObject::invokeMethod(modal, [modal] {
		if (!modal->isVisible())
			return;
		modal->raise();
		modal->activateWindow();
	}, Qt::QueuedConnection);
}

void
BWindow::SetTitle(const char* title)
{
	fTitle = title;
	SetName(title);
	// The title goes to the GUI thread as a copy: fTitle may change again before it runs.
	QString shown = QString::fromUtf8(fTitle.String());
	uint64 token = fToken;
	GuiThread::Run([token, shown] {
		BWindow* window = _Find(token);
		if (window != nullptr && !window->fQuitting)
			window->fWidget->setWindowTitle(shown);
	});
}

void
BWindow::_CloseRequested()
{
	PostMessage(B_QUIT_REQUESTED);
}

void
BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView*
BWindow::FindView(const char* name) const
{
	// Goes through the children in order, each with all its descendants, and the first match wins.
	// The top view's own name is not considered.
	for (int32 i = 0; i < fTopView->CountChildren(); i++) {
		if (BView* view = fTopView->ChildAt(i)->FindView(name))
			return view;
	}
	return nullptr;
}

BView*
BWindow::CurrentFocus() const
{
	// Qt's focus widget only serves to rule out a window without focus; the view is found by
	// asking the registered ones in turn.
	QWidget* focus = fWidget->focusWidget();
	if (focus == nullptr)
		return nullptr;
	for (const BHandler* handler : fViewHandlers) {
		BView* view = dynamic_cast<BView*>(const_cast<BHandler*>(handler));
		if (view != nullptr && view->IsFocus())
			return view;
	}
	return nullptr;
}

void
BWindow::SetLayout(BLayout* layout)
{
	fTopView->SetLayout(layout);
	_ApplySizeConstraint();
}

BLayout*
BWindow::GetLayout() const
{
	return fTopView->GetLayout();
}

void
BWindow::InvalidateLayout(bool descendants)
{
	fTopView->InvalidateLayout(descendants);
}

void
BWindow::Layout(bool)
{
	// The layouts inside a hidden window wait for events that come when it is shown: each is
	// applied here, the outer ones first (findChildren lists a widget before its children).
	if (QLayout* layout = fWidget->layout())
		layout->activate();
	for (QWidget* child : fWidget->findChildren<QWidget*>()) {
		if (QLayout* layout = child->layout())
			layout->activate();
	}
}

void
BWindow::SetDefaultButton(BButton* button)
{
	if (fDefaultButton == button)
		return;
	BButton* previous = fDefaultButton;
	// Changed before MakeDefault() is called: should the new button call back here, the test above
	// ends the round trip.
	fDefaultButton = button;
	if (previous != nullptr)
		previous->MakeDefault(false);
	if (button != nullptr)
		button->MakeDefault(true);
}

void
BWindow::RequestAttention()
{
	_OnGuiThread(&BWindow::_DoRequestAttention);
}

void
BWindow::_DoRequestAttention()
{
	if (!IsActive())
		QApplication::alert(fWidget);
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	// A shortcut for the same key and modifiers is replaced and its message deleted. The window
	// takes over the new message, so the caller must not delete it.
	RemoveShortcut(key, modifiers);
	// Stored in lower case and with Command added: 'S' with Shift becomes 's' with Shift and
	// Command.
	fShortcuts.push_back(Shortcut{(uint32)tolower((int)key), modifiers | B_COMMAND_KEY,
		message});
}

void
BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	// Brought to the form AddShortcut() stores, so 'W' with no modifiers removes the entry kept as
	// 'w' with Command.
	key = tolower((int)key);
	modifiers |= B_COMMAND_KEY;
	for (auto it = fShortcuts.begin(); it != fShortcuts.end(); ++it) {
		if (it->key == key && it->modifiers == modifiers) {
			delete it->message;
			fShortcuts.erase(it);
			return;
		}
	}
}

bool
BWindow::_HandleKey(QKeyEvent* event)
{
	if (fQuitting)
		return false;
	uint32 modifiers = KitModifiers(event->modifiers());
	int key = event->key();
	// The tests run in order and the first match uses up the key. Escape counts only without
	// modifiers.
	if (key == Qt::Key_Escape && modifiers == 0 && (fFlags & B_CLOSE_ON_ESCAPE) != 0) {
		PostMessage(B_QUIT_REQUESTED);
		return true;
	}
	// With a disabled default button, or none, Enter is not used here and goes on to the focused
	// widget.
	if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & B_COMMAND_KEY) == 0
		&& fDefaultButton != nullptr && fDefaultButton->IsEnabled()) {
		static_cast<QPushButton*>(fDefaultButton->Widget())->click();
		return true;
	}
	// Other widgets keep their arrow keys; only a focused one-line entry gives them up.
	if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == 0
		&& qobject_cast<QLineEdit*>(fWidget->focusWidget()) != nullptr) {
		_PostArrowKey(key == Qt::Key_Up ? B_UP_ARROW : B_DOWN_ARROW);
		return true;
	}
	if ((modifiers & B_COMMAND_KEY) == 0)
		return false;
	uint32 character = ShortcutKey(event);
	return character != 0 && _InvokeShortcut(character, modifiers);
}

// A one-line entry has no use for Up and Down: they reach the window as B_KEY_DOWN, with
// "raw_char" and "bytes" as on the platform, for it to bring back what was typed before, say.
void
BWindow::_PostArrowKey(uint32 key)
{
	BMessage keyDown(B_KEY_DOWN);
	char bytes[2] = {(char)key, '\0'};
	keyDown.AddInt32("raw_char", (int32)key);
	keyDown.AddString("bytes", bytes);
	keyDown.AddInt32("modifiers", 0);
	PostMessage(&keyDown);
}

bool
BWindow::_InvokeShortcut(uint32 key, uint32 modifiers)
{
	// The window's own shortcuts come before those of its menus when both have the same
	// combination.
	for (Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == key && shortcut.modifiers == modifiers) {
			PostMessage(shortcut.message);
			return true;
		}
	}
	BMenuItem* item = _FindMenuShortcut(fTopView, key, modifiers);
	if (item == nullptr)
		return false;
	item->Invoke();
	return true;
}

BMenuItem*
BWindow::_FindMenuShortcut(BView* view, uint32 key, uint32 modifiers) const
{
	if (BMenu* menu = dynamic_cast<BMenu*>(view)) {
		std::vector<BMenu*> menus = {menu};
		// Submenus wait on a stack, so menus of any depth are searched without recursion. The one
		// added last is searched first, which decides between equal shortcuts in different
		// submenus.
		while (!menus.empty()) {
			BMenu* current = menus.back();
			menus.pop_back();
			for (int32 i = 0; i < current->CountItems(); i++) {
				BMenuItem* item = current->ItemAt(i);
				if (item->Submenu() != nullptr) {
					menus.push_back(item->Submenu());
					continue;
				}
				uint32 itemModifiers = 0;
				char shortcut = item->Shortcut(&itemModifiers);
				// A disabled item is passed over and the search goes on. Command is implied: an
				// item with 'S' and no modifiers matches 's' with Command.
				if (shortcut != 0 && item->IsEnabled()
					&& (uint32)tolower((unsigned char)shortcut) == key
					&& (itemModifiers | B_COMMAND_KEY) == modifiers)
					return item;
			}
		}
		// A menu is searched through its items, not through its child views.
		return nullptr;
	}
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (BMenuItem* item = _FindMenuShortcut(view->ChildAt(i), key, modifiers))
			return item;
	}
	return nullptr;
}

bool
BWindow::_HasHandler(const BHandler* handler) const
{
	return fViewHandlers.count(handler) != 0;
}

void
BWindow::_AddViewHandler(BHandler* handler)
{
	fViewHandlers.insert(handler);
	AddHandler(handler);
}

void
BWindow::_RemoveViewHandler(BHandler* handler)
{
	fViewHandlers.erase(handler);
	RemoveHandler(handler);
	// A button that leaves the window must not stay the default, or Enter would click it through a
	// stale pointer.
	if (handler == fDefaultButton)
		fDefaultButton = nullptr;
}

BRect
BWindow::Frame() const
{
	QRect geometry = fWidget->geometry();
	// Back to inclusive edges: a widget at x = 10 that is 100 pixels wide gives left 10 and right
	// 109.
	return BRect(geometry.x(), geometry.y(), geometry.x() + geometry.width() - 1,
		geometry.y() + geometry.height() - 1);
}

BRect
BWindow::DecoratorFrame() const
{
	QRect frame = fWidget->frameGeometry();
	return BRect(frame.x(), frame.y(), frame.x() + frame.width() - 1,
		frame.y() + frame.height() - 1);
}

BRect
BWindow::Bounds() const
{
	return BRect(0, 0, fWidget->width() - 1, fWidget->height() - 1);
}

void
BWindow::MoveTo(BPoint where)
{
	// setGeometry() places the content area, which is what Frame() reports; QWidget::move() would
	// place the outer frame of the window.
	fWidget->setGeometry(QRect(QPoint((int)std::lround(where.x), (int)std::lround(where.y)),
		fWidget->size()));
}

void
BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void
BWindow::MoveBy(float dx, float dy)
{
	BRect frame = Frame();
	MoveTo(frame.left + dx, frame.top + dy);
}

void
BWindow::ResizeTo(float width, float height)
{
	// Kit sizes are the distance between the edges, one less than the pixel count: a width of 99
	// makes 100 pixels.
	fWidget->resize((int)std::lround(width) + 1, (int)std::lround(height) + 1);
}

void
BWindow::ResizeBy(float dx, float dy)
{
	// Bounds() gives the same kind of size: a 100-pixel window has width 99, and growing it by 10
	// asks for 109, which makes 110 pixels.
	BRect bounds = Bounds();
	ResizeTo(bounds.Width() + dx, bounds.Height() + dy);
}

void
BWindow::CenterOnScreen()
{
	// The layouts are applied before the size is read, as they may still change it.
	Layout(true);
	QScreen* screen = fWidget->screen();
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return;
	QRect available = screen->availableGeometry();
	QSize size = fWidget->size();
	// Half of the spare room goes on each side: with 1000 pixels available from x = 0, a window
	// 400 wide starts at 300. The decorations are not counted.
	MoveTo(available.x() + (available.width() - size.width()) / 2,
		available.y() + (available.height() - size.height()) / 2);
}

void
BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
	float* maxHeight) const
{
	// Null skips a limit the caller does not want. Limits are kit sizes too: a minimum of 200
	// pixels is reported as 199.
	if (minWidth != nullptr)
		*minWidth = fWidget->minimumWidth() - 1;
	if (maxWidth != nullptr)
		*maxWidth = fWidget->maximumWidth() - 1;
	if (minHeight != nullptr)
		*minHeight = fWidget->minimumHeight() - 1;
	if (maxHeight != nullptr)
		*maxHeight = fWidget->maximumHeight() - 1;
}

status_t
BWindow::SetFlags(uint32 flags)
{
	// The translated flags are compared, not the raw ones: B_CLOSE_ON_ESCAPE, for one, has no Qt
	// counterpart, so changing it alone takes the short way below.
	bool sameLook = QtWindowFlags(fLook, fFeel, flags) == QtWindowFlags(fLook, fFeel, fFlags);
	fFlags = flags;
	if (!sameLook) {
		_ApplyWindowFlags();
		return B_OK;
	}
	// Setting a shown widget's window flags hides it, even to the same flags.
	fWidget->setAttribute(Qt::WA_ShowWithoutActivating, (fFlags & B_AVOID_FOCUS) != 0);
	_ApplySizeConstraint();
	return B_OK;
}

window_type
BWindow::Type() const
{
	// Derived from the look alone, without the feel. A look with no type of its own, such as
	// B_NO_BORDER_WINDOW_LOOK, gives B_UNTYPED_WINDOW.
	switch (fLook) {
		case B_DOCUMENT_WINDOW_LOOK:
			return B_DOCUMENT_WINDOW;
		case B_MODAL_WINDOW_LOOK:
			return B_MODAL_WINDOW;
		case B_FLOATING_WINDOW_LOOK:
			return B_FLOATING_WINDOW;
		case B_BORDERED_WINDOW_LOOK:
			return B_BORDERED_WINDOW;
		case B_TITLED_WINDOW_LOOK:
			return B_TITLED_WINDOW;
		default:
			return B_UNTYPED_WINDOW;
	}
}

QWidget*
BWindow::Widget() const
{
	return fWidget;
}
