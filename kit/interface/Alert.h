/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

class BButton;
class BInvoker;
class BStringView;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL
};

// A question with up to three buttons, the last one the default. Go(invoker) shows it and
// returns at once; the button chosen is sent as the invoker's message with its index as
// "which", and the alert quits. Escape chooses the button given B_ESCAPE as its shortcut.
class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button0,
		const char* button1 = nullptr, const char* button2 = nullptr,
		button_width width = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	void SetShortcut(int32 index, char key);
	BButton* ButtonAt(int32 index) const;
	int32 CountButtons() const { return fButtonCount; }
	const char* Text() const;

	status_t Go(BInvoker* invoker);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void _Choose(int32 index);

	BStringView* fText;
	BButton* fButtons[3];
	int32 fButtonCount;
	int32 fEscapeIndex;
	BInvoker* fInvoker;
	bool fChosen;
};

#endif // _ALERT_H
