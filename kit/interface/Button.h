/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BBitmap;

// A push button (a QPushButton). Clicking it invokes its message. SetIcon() copies the bitmap
// and shows it beside the label. Its size does not grow beyond its preferred size.
class BButton : public BControl {
public:
	BButton(const char* name, const char* label, BMessage* message,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE);
	BButton(const char* label, BMessage* message = nullptr);

	void SetLabel(const char* label) override;
	void SetEnabled(bool enabled) override;
	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const;
	status_t SetIcon(const BBitmap* icon, uint32 flags = 0);

private:
	void _Connect();
};

#endif // _BUTTON_H
