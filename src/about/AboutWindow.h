/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ABOUT_WINDOW_H
#define ABOUT_WINDOW_H

#include <Window.h>

class AboutView;

// The About box: AboutView, the scrolling credits and an OK button.
class AboutWindow : public BWindow {
public:
	enum {
		kMsgOK = 'abok'
	};

	AboutWindow(const char* appRootPath);

	void MessageReceived(BMessage* message) override;

private:
	AboutView* fView;
};

#endif // ABOUT_WINDOW_H
