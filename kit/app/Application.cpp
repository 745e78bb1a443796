/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Application.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>

#include <AccessibleFactory.h>
#include <Bitmap.h>
#include <Font.h>
#include <GuiThread.h>
#include <KeyFilter.h>
#include <PopUpMenu.h>
#include <Roster.h>
#include <Window.h>

// Starts Qt for the program, then handles the application looper's messages inside Qt's event loop
// instead of on a thread of its own. A post to an empty queue reaches _MessagePosted(), which has
// _Wake() post one callback to the GUI thread, and that callback runs _DrainQueue(). The
// constructor sets be_app and the destructor clears it, so a callback that comes late finds null
// and does nothing.
BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// What Qt says while it starts, held back: when it cannot reach a window system, its fatal
// message would end the program with an abort and a page of advice.
std::vector<std::pair<QtMsgType, QString>> sStartMessages;
std::string sProgramName;

// Qt aborts once a fatal handler returns, so this ends the process itself. A held message that
// mentions the display gives the better reason: "xcb: could not connect to display :0" is cut to
// the text after its last ": ".
void
HoldStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
	if (type != QtFatalMsg) {
		sStartMessages.push_back({type, text});
		return;
	}
	QString reason = text.section('\n', 0, 0);
	for (const auto& [kind, message] : sStartMessages) {
		if (message.contains("display")) {
			reason = message.section(": ", -1);
			break;
		}
	}
	fprintf(stderr, "%s: cannot open windows: %s\n", sProgramName.c_str(),
		reason.toLocal8Bit().constData());
	_exit(1);
}

// Qt has started: what it said meanwhile goes where it would have gone.
void
ReleaseStartMessages(QtMessageHandler previous)
{
	// Restored before the replay, so that anything logged during it does not append to the list
	// being walked.
	qInstallMessageHandler(previous);
	QMessageLogContext context;
	for (const auto& [type, text] : sStartMessages) {
		if (previous != nullptr)
			previous(type, context, text);
		else
			fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
	}
	sStartMessages.clear();
}

std::string
ExecutablePath()
{
	std::error_code error;
	std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::string() : path.string();
}

} // namespace

BApplication::BApplication(const char* signature)
	:
	BLooper(signature)
{
	_Init(signature, nullptr);
}

BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper(signature)
{
	_Init(signature, error);
}

void
BApplication::_Init(const char* signature, status_t* error)
{
	fSignature = signature;
	// A bad signature is only recorded; the set-up below still runs. Case is ignored over the 12
	// characters of the prefix, so "Application/x-a" passes, while "text/plain" or null gives
	// B_BAD_VALUE.
	fInitError = signature != nullptr && strncasecmp(signature, "application/", 12) == 0
		? B_OK : B_BAD_VALUE;
	fOwnQApplication = nullptr;
	fWakePending = false;
	fRunning = false;
	fQuitting = false;
	fReadyToRunCalled = false;
	if (error != nullptr)
		*error = fInitError;

	if (QApplication::instance() == nullptr) {
		static std::string name = std::filesystem::path(ExecutablePath()).filename().string();
		// QApplication keeps references to argc and argv, so both must outlive this function.
		static char* argv[] = {name.data(), nullptr};
		static int argc = 1;
		sProgramName = name;
		QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
		fOwnQApplication = new QApplication(argc, argv);
		ReleaseStartMessages(previous);
	}
	QApplication::setQuitOnLastWindowClosed(false);
	// The program keeps nothing between runs; Qt's file dialog would keep its history in
	// ~/.config/QtProject.conf.
	fQtSettingsFolder = new QTemporaryDir();
	QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fQtSettingsFolder->path());
	QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fQtSettingsFolder->path());
	GuiThread::Init();
	AccessibleFactory::Install();
	BFont::InitSystemFonts();
	fKeyFilter = new KeyFilter();
	qApp->installEventFilter(fKeyFilter);
	be_app = this;
	be_app_messenger = BMessenger(this);
}

BApplication::~BApplication()
{
	// Closing the port first keeps new messages out while the rest is taken down. The QApplication
	// goes last, since windows and the event filter depend on it.
	_Retire();
	BPopUpMenu::_DeleteOpen();
	BWindow::_DeleteAll();
	qApp->removeEventFilter(fKeyFilter);
	delete fKeyFilter;
	delete fQtSettingsFolder;
	GuiThread::Shutdown();
	be_app_messenger = BMessenger();
	be_app = nullptr;
	delete fOwnQApplication;
}

thread_id
BApplication::Run()
{
	if (!fQuitting) {
		if (Lock()) {
			fReadyToRunCalled = true;
			ReadyToRun();
			Unlock();
		}
	}
	_SetDispatchThread(find_thread(nullptr));
	fRunning = true;
	// Messages queued before fRunning was set caused no wake, and later posts to a non-empty queue
	// signal nothing, so without this call they would stay queued.
	_Wake();
	// ReadyToRun() may have called Quit(), and quitting a Qt loop that has not started has no
	// effect.
	if (!fQuitting)
		QApplication::exec();
	fRunning = false;
	_SetDispatchThread(-1);
	return GuiThread::Thread();
}

void
BApplication::Quit()
{
	fQuitting = true;
	GuiThread::Run([] { QApplication::quit(); });
}

bool
BApplication::QuitRequested()
{
	// If the second of three windows refuses, the first has already been told to quit and the
	// third is not asked.
	for (BWindow* window : BWindow::_Windows()) {
		if (!window->Lock())
			continue;
		if (!window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		window->Quit();
	}
	return true;
}

void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			fReadyToRunCalled = true;
			ReadyToRun();
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

void
BApplication::ReadyToRun()
{
}

void
BApplication::AboutRequested()
{
}

void
BApplication::RefsReceived(BMessage*)
{
}

status_t
BApplication::GetAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	std::string path = ExecutablePath();
	if (path.empty())
		return B_ENTRY_NOT_FOUND;
	*info = app_info();
	info->thread = GuiThread::Thread();
	info->team = (team_id)getpid();
	info->ref = entry_ref(path.c_str());
	snprintf(info->signature, sizeof(info->signature), "%s", fSignature.String());
	return B_OK;
}

status_t
BApplication::SetIcon(const BBitmap* icon)
{
	if (icon == nullptr || icon->InitCheck() != B_OK)
		return B_BAD_VALUE;
	QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
	return B_OK;
}

int32
BApplication::CountWindows() const
{
	return (int32)BWindow::_Windows().size();
}

BWindow*
BApplication::WindowAt(int32 index) const
{
	std::vector<BWindow*> windows = BWindow::_Windows();
	if (index < 0 || index >= (int32)windows.size())
		return nullptr;
	return windows[index];
}

void
BApplication::_MessagePosted()
{
	if (fRunning)
		_Wake();
}

void
BApplication::_Wake()
{
	if (fWakePending.exchange(true))
		return;
	GuiThread::Post([] {
		if (be_app != nullptr)
			be_app->_DrainQueue();
	});
}

void
BApplication::_DrainQueue()
{
	// Cleared before counting, so that a post during the pass can schedule another.
	fWakePending = false;
	// A fixed count lets other GUI events in even when handlers keep posting.
	int32 count = CountQueuedMessages();
	while (count-- > 0 && _DispatchNextMessage()) {
	}
	// If 3 were counted and a fourth joined before the queue was taken, 1 is left over, and it
	// raised no wake because the queue was not empty.
	if (CountQueuedMessages() > 0)
		_Wake();
}
