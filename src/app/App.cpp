/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "App.h"

#include <memory>

#include <Bitmap.h>

#include "AppFolders.h"
#include "BitmapLoader.h"
#include "MainWindow.h"


const char* const kAppSignature = "application/x-vnd.Haiku-Quillfen";

const char* const kAppFileSignature = "application/x-vnd.Quillfen";
const uint32 kAppVersionMajor = 1;
const uint32 kAppVersionMiddle = 0;
const uint32 kAppVersionMinor = 0;
// The platform's alpha stage.
const uint32 kAppVersionVariety = 1;
const uint32 kAppVersionInternal = 0;
const char* const kAppShortInfo = "Quillfen";
const char* const kAppLongInfo = "Quillfen - A Hotline Client for Haiku";
// Single launch.
const uint32 kAppFlags = 0;


App::App()
	:
	BApplication(kAppSignature),
	fMainWindow(nullptr)
{
}


void
App::ReadyToRun()
{
	// Every window shows the logo as its icon.
	std::unique_ptr<BBitmap> logo(BitmapLoader::Logo(AppFolders().DataFolder()));
	if (logo != nullptr)
		SetIcon(logo.get());

	fMainWindow = new MainWindow();
	fMainMessenger = BMessenger(fMainWindow);
	fMainWindow->Show();
}


void
App::AboutRequested()
{
	if (fMainWindow == nullptr)
		return;
	fMainMessenger.SendMessage(kMsgToolAbout);
}
