/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ExitPrompt.h"

#include <Alert.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <Message.h>

namespace {

const int32 kCancelButton = 0;
const int32 kQuitButton = 1;

} // namespace


ExitPrompt::ExitPrompt()
	:
	fAlertWindow(nullptr),
	fConfirmed(false)
{
}


bool
ExitPrompt::Allows(int32 transfers, bool connected, BHandler* target)
{
	if (fConfirmed || (transfers == 0 && !connected))
		return true;
	// The messenger tells whether the alert is still there; only then is the pointer used.
	if (fAlert.LockTarget()) {
		fAlertWindow->Activate();
		fAlertWindow->Unlock();
		return false;
	}
	BAlert* alert = new BAlert("Quit", Text(transfers).String(), "Cancel", "Quit", nullptr,
		B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(kCancelButton, B_ESCAPE);
	fAlert = BMessenger(alert);
	fAlertWindow = alert;
	alert->Go(new BInvoker(new BMessage(kMsgQuitAnswer), target));
	return false;
}


bool
ExitPrompt::Answered(const BMessage* answer)
{
	fAlert = BMessenger();
	fConfirmed = answer->GetInt32("which", kCancelButton) == kQuitButton;
	return fConfirmed;
}


BString
ExitPrompt::Text(int32 transfers)
{
	BString text;
	if (transfers == 0)
		text = "Quit Quillfen? The connection to the server will end.";
	else if (transfers == 1)
		text = "Quit Quillfen? 1 transfer is running.";
	else
		text.SetToFormat("Quit Quillfen? %d transfers are running.", (int)transfers);
	return text;
}
