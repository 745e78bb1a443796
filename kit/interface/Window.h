/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _WINDOW_H
#define _WINDOW_H

#include <atomic>
#include <functional>
#include <unordered_set>
#include <vector>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>
#include <String.h>

class BButton;
class BLayout;
class BMenuItem;
class BView;
class QKeyEvent;
class QWidget;

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6
};

enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
	B_SAME_POSITION_IN_ALL_WORKSPACES = 0x00200000,
	B_AUTO_UPDATE_SIZE_LIMITS = 0x00400000,
	B_CLOSE_ON_ESCAPE = 0x00800000,
	B_NO_SERVER_SIDE_WINDOW_MODIFIERS = 0x00000200
};

#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

// A top-level window. It is a looper, but it has no thread of its own: its messages are
// dispatched on the GUI thread, one at a time and in posting order, from the first Show() on.
// The frame given to the constructor is the content area in screen coordinates, inclusive
// edges. The close box posts B_QUIT_REQUESTED; QuitRequested() decides. After Quit() the
// window refuses messages and Lock() fails; it is deleted on the GUI thread.
class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	void Quit() override;
	thread_id Run() override;

	// Hooks.
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	// A menu of the window is about to open: the last moment to change its items.
	virtual void MenusBeginning();
	virtual void Minimize(bool minimize);

	// These may be called from any thread.
	virtual void Show();
	virtual void Hide();
	void Activate(bool active = true);
	bool IsHidden() const { return fShowLevel > 0; }
	bool IsMinimized() const { return fMinimized; }
	bool IsActive() const;
	void SetTitle(const char* title);
	const char* Title() const { return fTitle.String(); }
	// Asks the desktop to draw the user's attention to an inactive window (its urgency
	// hint) until it is activated. The platform has no such call; this one stands in.
	void RequestAttention();

	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* CurrentFocus() const;
	void SetLayout(BLayout* layout);
	BLayout* GetLayout() const;
	void InvalidateLayout(bool descendants = false);
	// Gives every view its frame now, a hidden window's too.
	void Layout(bool force);

	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const { return fDefaultButton; }
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void RemoveShortcut(uint32 key, uint32 modifiers);

	BRect Frame() const;
	// The frame with the border and title bar the window manager draws around it.
	BRect DecoratorFrame() const;
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	void CenterOnScreen();
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
		float* maxHeight) const;

	uint32 Flags() const { return fFlags; }
	status_t SetFlags(uint32 flags);
	window_look Look() const { return fLook; }
	window_feel Feel() const { return fFeel; }
	window_type Type() const;

	// Kit only: the window's top-level Qt widget.
	QWidget* Widget() const;
	// Kit only: handles a key pressed anywhere in the window before the focused widget sees
	// it (close on Escape, default button, shortcuts); true when it was used.
	bool _HandleKey(QKeyEvent* event);
	// Kit only: drains the queue; called on the GUI thread when messages were posted.
	void _DrainQueue();
	// Kit only: the close box was used.
	void _CloseRequested();
	// Kit only: the window system changed the minimized or active state.
	void _StateChanged();
	void _KeepModalInFront();
	// Kit only: runs a hook that a Qt event calls (FrameResized, KeyDown, Draw...) under the
	// window's lock and counted as a dispatch, so that a hook that quits the window does not
	// free it under the event; the window goes once the event is done. Without a window the
	// hook just runs; false when the window has quit.
	static bool _RunHook(BWindow* window, const std::function<void()>& hook);
	// Kit only: the handler is one of this window's views.
	bool _HasHandler(const BHandler* handler) const;
	void _AddViewHandler(BHandler* handler);
	void _RemoveViewHandler(BHandler* handler);
	// Kit only: the window whose top-level widget this is, or null.
	static BWindow* _FromWidget(const QWidget* widget);
	// Kit only: the windows that have not quit, oldest first.
	static std::vector<BWindow*> _Windows();
	// Kit only: deletes every window still there, quitting those that have not quit yet;
	// the application does this when it goes.
	static void _DeleteAll();

protected:
	void _MessagePosted() override;

private:
	struct Shortcut {
		uint32 key;
		uint32 modifiers;
		BMessage* message;
	};

	void _Init(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags);
	void _ApplyWindowFlags();
	void _ApplySizeConstraint();
	void _OnGuiThread(void (BWindow::*method)());
	void _DoShow();
	void _DoHide();
	void _DoMinimize();
	void _DoActivate();
	void _DoRequestAttention();
	void _Wake();
	void _DeleteWhenIdle();
	static void _DrainToken(uint64 token);
	static BWindow* _Find(uint64 token);
	bool _InvokeShortcut(uint32 key, uint32 modifiers);
	void _PostArrowKey(uint32 key);
	BMenuItem* _FindMenuShortcut(BView* view, uint32 key, uint32 modifiers) const;

	uint64 fToken;
	BView* fTopView;
	QWidget* fWidget;
	BString fTitle;
	window_look fLook;
	window_feel fFeel;
	uint32 fFlags;
	std::atomic<int32> fShowLevel;
	std::atomic<bool> fMinimized;
	std::atomic<bool> fWakePending;
	std::atomic<bool> fRunning;
	std::atomic<bool> fQuitting;
	int32 fDispatchDepth;
	bool fDeleteWhenIdle;
	BButton* fDefaultButton;
	std::vector<Shortcut> fShortcuts;
	std::unordered_set<const BHandler*> fViewHandlers;
};

#endif // _WINDOW_H
