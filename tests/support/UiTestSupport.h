/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef UI_TEST_SUPPORT_H
#define UI_TEST_SUPPORT_H

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <Qt>

#include <GraphicsDefs.h>
#include <SupportDefs.h>
#include <Point.h>

class BButton;
class BView;
class BWindow;
class QWidget;

// Window tests: one application per test program (the library's main() makes it, or call
// EnsureApplication()), an event loop run until a condition holds, and user input sent as Qt
// events. Run offscreen (QT_QPA_PLATFORM=offscreen).

// Creates the test program's BApplication unless there is one.
void EnsureApplication();

// Runs the event loop (windows' and the application's messages included) until the condition
// holds or the time is up; true when it held. It returns once the condition holds: the limit
// is for a loaded machine, two cores under the sanitizers, not for how fast anything is.
bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
// Lets what is pending run: posted messages, layout, painting.
void ProcessEvents();
// Quits the given window first (a main window closes the windows it owns), then every window
// the application still has, letting each deletion run.
void QuitAllWindows(BWindow* first);

// True when a window's title is this one, or this one with an unread count after it, as
// the chat and conversation windows show while they wait to be seen ("... (2 unread)").
bool TitleIs(const char* shown, const char* title);

// How a window's title is held against the one looked for.
enum TitleMatch {
	kTitleExact,	// the very title
	kTitleOrUnread,	// the title, or it with an unread count after it (TitleIs)
	kTitlePrefix	// any title that begins with it
};

bool TitleMatches(const char* shown, const std::string& title, TitleMatch match);
// The application's first window whose title matches, or null.
BWindow* WindowTitled(const std::string& title, TitleMatch match = kTitleExact);
// The application's last one: of several, the one opened last.
BWindow* LastWindowTitled(const std::string& title, TitleMatch match = kTitleExact);
// Every window whose title matches, in the application's order.
std::vector<BWindow*> WindowsTitled(const std::string& title, TitleMatch match = kTitleExact);
int32 CountWindowsTitled(const std::string& title, TitleMatch match = kTitleExact);
// The first window whose title matches, once there is one; null when none came in time.
BWindow* AwaitWindow(const std::string& title, TitleMatch match = kTitleExact);
// The main window's chat and users windows come up once it has first been drawn: true once
// both are on screen, so that a test acts on the windows after start-up and not within it.
bool AwaitCompanionWindows();

// Paints the view or the window's content into an image, as the screen would show it.
QImage Render(BView* view);
QImage Render(BWindow* window);
QImage Render(QWidget* widget);
rgb_color PixelAt(const QImage& image, int x, int y);
bool SameColor(rgb_color a, rgb_color b, int tolerance = 0);

// The widget that takes the keys typed into a view: its focus proxy or its line or text
// editor, else the view's widget itself.
QWidget* KeyTarget(BView* view);
// Types the UTF-8 text into the view, one key event per character.
void TypeText(BView* view, const char* text);
// Presses and releases a key (a Qt::Key) in the view, or in the window's focused widget.
void PressKey(BView* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void PressKey(BWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void PressEnter(BView* view);
void PressEscape(BWindow* window);

// Presses and releases the left mouse button at the middle of the button, as a user does; a
// disabled button does nothing.
void Click(BButton* button);
// The same at a point of a view (view coordinates); double clicks as a user makes them.
void ClickAt(BView* view, BPoint where);
void DoubleClickAt(BView* view, BPoint where);
// Uses the window's close box.
void CloseBox(BWindow* window);

#endif // UI_TEST_SUPPORT_H
