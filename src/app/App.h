/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The application object: starts the program with its one main window and
 * passes the platform's About request on to it.
 */
#ifndef APP_H
#define APP_H

#include <Application.h>
#include <Messenger.h>

class MainWindow;

// The signature the application object is created with.
extern const char* const kAppSignature;

// The identity the platform keeps with the executable file as its attributes
// ("BEOS:APP_SIG", "BEOS:APP_VERSION", "BEOS:APP_FLAGS"). This platform
// stores no attributes with files, so the values are kept here.
extern const char* const kAppFileSignature;
extern const uint32 kAppVersionMajor;
extern const uint32 kAppVersionMiddle;
extern const uint32 kAppVersionMinor;
extern const uint32 kAppVersionVariety;
extern const uint32 kAppVersionInternal;
extern const char* const kAppShortInfo;
extern const char* const kAppLongInfo;
extern const uint32 kAppFlags;

class App : public BApplication {
public:
	App();

	void ReadyToRun() override;
	void AboutRequested() override;

private:
	MainWindow* fMainWindow;
	// Reaches the main window only while it exists; it deletes
	// itself when it closes.
	BMessenger fMainMessenger;
};

#endif // APP_H
