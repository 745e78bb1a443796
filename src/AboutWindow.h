/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ABOUT_WINDOW_H
#define ABOUT_WINDOW_H

#include <View.h>
#include <Window.h>

class BBitmap;
class BMessageRunner;

// The upper part of the About box: the logo, the name line between two rules, and a few
// lines about the program.
class AboutView : public BView {
public:
	// The logo is read from logo.png in the application folder.
	AboutView(const char* appRootPath);
	virtual ~AboutView();

	void Draw(BRect updateRect) override;
	BSize MinSize() override;
	BSize PreferredSize() override;

private:
	BBitmap* fLogo;
};

// A band of credits that scrolls upward without end, driven by a timer that lives as long
// as the view.
class CreditsView : public BView {
public:
	enum {
		kMsgScroll = 'scrl'
	};

	CreditsView();
	virtual ~CreditsView();

	void AttachedToWindow() override;
	void MessageReceived(BMessage* message) override;
	void Draw(BRect updateRect) override;
	BSize MinSize() override;
	BSize PreferredSize() override;
	BSize MaxSize() override;

private:
	static bool _IsHeading(const char* line);

	float fScrollOffset;
	float fLineHeight;
	float fTotalHeight;
	BMessageRunner* fRunner;
};

// The About box: AboutView, the scrolling credits and an OK button.
class AboutWindow : public BWindow {
public:
	enum {
		kMsgOK = 'abok'
	};

	AboutWindow(const char* appRootPath);
	virtual ~AboutWindow();

	void MessageReceived(BMessage* message) override;

private:
	AboutView* fView;
};

#endif // ABOUT_WINDOW_H
