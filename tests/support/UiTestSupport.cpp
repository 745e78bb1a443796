/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "UiTestSupport.h"

#include <cstdio>
#include <cstring>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <Application.h>
#include <Button.h>
#include <View.h>
#include <Window.h>

namespace {

// Drives windows without a user: input is built as Qt events and sent straight to a widget, so its
// handlers have run when the call returns. Clicks end in one mouse helper and keys in one key
// helper, which get their widget from the view or window given. What windows do later, such as
// handling posted messages or deleting themselves, needs the event loop, which the waiting
// functions run in short passes. Windows are found by scanning the application's list, so the
// application must exist first.
void
SendMouse(QWidget* widget, QEvent::Type type, QPointF where)
{
	QPointF global = widget->mapToGlobal(where);
	// These are the buttons held after the event: none once the left one is released.
	Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
	QMouseEvent event(type, where, global, Qt::LeftButton, buttons, Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &event);
}

void
SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
	if (widget == nullptr)
		return;
	QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
	QCoreApplication::sendEvent(widget, &press);
	QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
	QCoreApplication::sendEvent(widget, &release);
}

// Gives the text a keyboard would send with the key, since editors insert the text and not the key
// code. Key_A gives "a", or "A" with Shift.
QString
KeyText(int key, Qt::KeyboardModifiers modifiers)
{
	// Tested before Control, so Control with Return still carries its text.
	if (key == Qt::Key_Return || key == Qt::Key_Enter)
		return QStringLiteral("\r");
	if (key == Qt::Key_Escape)
		return QString(QChar(0x1b));
	if ((modifiers & Qt::ControlModifier) != 0)
		return QString();
	// In this range Qt's key codes equal the ASCII codes, with letters in upper case.
	if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
		QChar character(key);
		return (modifiers & Qt::ShiftModifier) != 0 ? QString(character)
			: QString(character.toLower());
	}
	return QString();
}

} // namespace

void
EnsureApplication()
{
	// The constructor sets be_app itself, so the pointer is not kept here; main() deletes it at
	// the end.
	if (be_app == nullptr)
		new BApplication("application/x-vnd.Quillfen-tests");
}

bool
RunUntil(const std::function<bool()>& condition, int timeoutMs)
{
	QElapsedTimer timer;
	timer.start();
	// The condition is tested before the time, so one that becomes true in the last pass still
	// counts.
	while (!condition()) {
		if (timer.elapsed() > timeoutMs)
			return false;
		QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
		// processEvents() alone leaves deferred deletions waiting when no outer event loop runs,
		// and closed windows would then linger.
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
	return true;
}

void
ProcessEvents()
{
	// Several passes, as handling one event often posts the next.
	for (int i = 0; i < 5; i++) {
		QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
}

QImage
Render(QWidget* widget)
{
	QImage image(widget->size(), QImage::Format_ARGB32);
	// A new QImage holds undefined pixels; clearing it keeps what the widget leaves unpainted
	// transparent.
	image.fill(Qt::transparent);
	widget->render(&image);
	return image;
}

void
QuitAllWindows(BWindow* first)
{
	// Quit() needs the window locked and destroys it, so the pointer is not used afterwards.
	if (first != nullptr && first->Lock())
		first->Quit();
	while (be_app->CountWindows() > 0) {
		// Fetched anew each time, because quitting one window may close others as well.
		BWindow* window = be_app->WindowAt(0);
		if (window->Lock())
			window->Quit();
		ProcessEvents();
	}
}

QImage
Render(BView* view)
{
	return Render(view->Widget());
}

QImage
Render(BWindow* window)
{
	return Render(window->Widget());
}

rgb_color
PixelAt(const QImage& image, int x, int y)
{
	QColor color = image.pixelColor(x, y);
	return make_color(color.red(), color.green(), color.blue(), color.alpha());
}

// The tolerance holds for each channel apart: with 2, (10, 10, 10) and (12, 8, 12) are the same
// when their alphas are.
bool
SameColor(rgb_color a, rgb_color b, int tolerance)
{
	return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance
		&& std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

QWidget*
KeyTarget(BView* view)
{
	QWidget* widget = view->Widget();
	// The proxy goes first, since Qt hands the widget's focus to it.
	if (widget->focusProxy() != nullptr)
		return widget->focusProxy();
	if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr
		|| qobject_cast<QPlainTextEdit*>(widget) != nullptr)
		return widget;
	if (QLineEdit* line = widget->findChild<QLineEdit*>())
		return line;
	if (QTextEdit* text = widget->findChild<QTextEdit*>())
		return text;
	if (QPlainTextEdit* text = widget->findChild<QPlainTextEdit*>())
		return text;
	return widget;
}

void
TypeText(BView* view, const char* text)
{
	QWidget* target = KeyTarget(view);
	// Goes by UTF-16 units, so a character beyond the basic plane is sent as two events. The key
	// is unknown and the text alone tells what was typed.
	for (QChar character : QString::fromUtf8(text))
		SendKey(target, Qt::Key_unknown, Qt::NoModifier, QString(character));
}

void
PressKey(BView* view, int key, Qt::KeyboardModifiers modifiers)
{
	SendKey(KeyTarget(view), key, modifiers, KeyText(key, modifiers));
}

void
PressKey(BWindow* window, int key, Qt::KeyboardModifiers modifiers)
{
	// Null until a widget inside the window has been given the focus; the window itself then takes
	// the key.
	QWidget* target = window->Widget()->focusWidget();
	SendKey(target != nullptr ? target : window->Widget(), key, modifiers,
		KeyText(key, modifiers));
}

void
PressEnter(BView* view)
{
	PressKey(view, Qt::Key_Return);
}

void
PressEscape(BWindow* window)
{
	PressKey(window, Qt::Key_Escape);
}

void
Click(BButton* button)
{
	QWidget* widget = button->Widget();
	QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
	SendMouse(widget, QEvent::MouseButtonPress, middle);
	SendMouse(widget, QEvent::MouseButtonRelease, middle);
}

void
ClickAt(BView* view, BPoint where)
{
	QPointF point(where.x, where.y);
	SendMouse(view->Widget(), QEvent::MouseButtonPress, point);
	SendMouse(view->Widget(), QEvent::MouseButtonRelease, point);
}

void
DoubleClickAt(BView* view, BPoint where)
{
	QPointF point(where.x, where.y);
	// Follows Qt's order for a double click: press, release, double click, release. The view thus
	// sees a single click first.
	ClickAt(view, where);
	SendMouse(view->Widget(), QEvent::MouseButtonDblClick, point);
	SendMouse(view->Widget(), QEvent::MouseButtonRelease, point);
}

void
CloseBox(BWindow* window)
{
	// Sends just the request to close; the window's own handler decides what comes of it.
	QCloseEvent event;
	QCoreApplication::sendEvent(window->Widget(), &event);
}

bool
TitleIs(const char* shown, const char* title)
{
	size_t length = strlen(title);
	if (strncmp(shown, title, length) != 0)
		return false;
	const char* rest = shown + length;
	if (rest[0] == '\0')
		return true;
	unsigned count = 0;
	int used = 0;
	// The %n is reached only if the whole suffix matched, so used stays 0 for " (2 users)". For
	// "Chat (2 unread)" it is 11, the length of the suffix, and the title must end there.
	return sscanf(rest, " (%u unread)%n", &count, &used) == 1 && used > 0
		&& rest[used] == '\0';
}

bool
TitleMatches(const char* shown, const std::string& title, TitleMatch match)
{
	switch (match) {
		case kTitleExact:
			return title == shown;
		case kTitleOrUnread:
			return TitleIs(shown, title.c_str());
		case kTitlePrefix:
			// An empty title matches every window here.
			return strncmp(shown, title.c_str(), title.size()) == 0;
	}
	return false;
}

std::vector<BWindow*>
WindowsTitled(const std::string& title, TitleMatch match)
{
	std::vector<BWindow*> found;
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (TitleMatches(window->Title(), title, match))
			found.push_back(window);
	}
	return found;
}

BWindow*
WindowTitled(const std::string& title, TitleMatch match)
{
	std::vector<BWindow*> found = WindowsTitled(title, match);
	return found.empty() ? nullptr : found.front();
}

BWindow*
LastWindowTitled(const std::string& title, TitleMatch match)
{
	std::vector<BWindow*> found = WindowsTitled(title, match);
	return found.empty() ? nullptr : found.back();
}

int32
CountWindowsTitled(const std::string& title, TitleMatch match)
{
	return (int32)WindowsTitled(title, match).size();
}

BWindow*
AwaitWindow(const std::string& title, TitleMatch match)
{
	BWindow* window = nullptr;
	// Keeps the window found by the last test, which is null if the time ran out.
	RunUntil([&] { return (window = WindowTitled(title, match)) != nullptr; });
	return window;
}


bool
AwaitCompanionWindows()
{
	return RunUntil([] {
		// Both are looked up again on each pass, as they may not exist yet; the null tests guard
		// the IsHidden() calls.
		BWindow* chat = WindowTitled("Chat", kTitleOrUnread);
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		return chat != nullptr && users != nullptr && !chat->IsHidden() && !users->IsHidden();
	});
}
