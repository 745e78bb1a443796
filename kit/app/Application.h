/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <atomic>

#include <Looper.h>
#include <Messenger.h>

struct app_info;
class BWindow;
class BBitmap;
class QApplication;
class QObject;
class QTemporaryDir;

// The application: it makes the QApplication, and its looper is drained on the GUI thread
// (the thread that created it) once Run() has started. Run() delivers ReadyToRun() first and
// returns when Quit() ends the Qt event loop.
class BApplication : public BLooper {
public:
	BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	virtual ~BApplication();

	thread_id Run() override;
	void Quit() override;
	bool QuitRequested() override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	virtual void ReadyToRun();
	virtual void AboutRequested();
	virtual void RefsReceived(BMessage* message);

	status_t InitCheck() const { return fInitError; }
	status_t GetAppInfo(app_info* info) const;
	const char* Signature() const { return fSignature.String(); }
	// The icon every window of the application shows. The platform takes it from the
	// executable's resources; files here have none, so the application hands it over.
	status_t SetIcon(const BBitmap* icon);
	// The windows that have not quit, oldest first; GUI thread only.
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

	// Kit only: drains the queue on the GUI thread.
	void _DrainQueue();

protected:
	void _MessagePosted() override;

private:
	void _Init(const char* signature, status_t* error);
	void _Wake();

	BString fSignature;
	status_t fInitError;
	QApplication* fOwnQApplication;
	QObject* fKeyFilter;
	// Where Qt's own settings (the file dialog's) go for the run, and are gone after it.
	QTemporaryDir* fQtSettingsFolder;
	std::atomic<bool> fWakePending;
	std::atomic<bool> fRunning;
	std::atomic<bool> fQuitting;
	bool fReadyToRunCalled;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;

#endif // _APPLICATION_H
