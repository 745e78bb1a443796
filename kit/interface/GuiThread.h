/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _GUI_THREAD_H
#define _GUI_THREAD_H

#include <functional>

#include <OS.h>

// Kit only: runs work on the Qt GUI thread, where all windows and the application are
// dispatched. Post() may be called from any thread; the work runs from the event loop, in
// posting order. Work still pending when the application goes is dropped.
class GuiThread {
public:
	// Called by BApplication on the thread that made the QApplication.
	static void Init();
	static void Shutdown();
	static bool IsCurrent();
	static thread_id Thread();
	static void Post(std::function<void()> work);
	// Runs the work now on the GUI thread, or posts it from any other thread.
	static void Run(std::function<void()> work);

private:
	GuiThread() = delete;
};

#endif // _GUI_THREAD_H
