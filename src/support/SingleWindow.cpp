/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "SingleWindow.h"

#include <Window.h>


SingleWindow::SingleWindow()
	:
	fWindow(nullptr)
{
}


bool
SingleWindow::Activate()
{
	if (!fMessenger.LockTarget())
		return false;
	if (fWindow->IsMinimized())
		fWindow->Minimize(false);
	fWindow->Activate();
	fWindow->Unlock();
	return true;
}


void
SingleWindow::Show(BWindow* window)
{
	Set(window);
	window->Show();
}


void
SingleWindow::Set(BWindow* window)
{
	fWindow = window;
	fMessenger = BMessenger(window);
}
