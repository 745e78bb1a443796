/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <Control.h>

// A check box (a QCheckBox). Its value is B_CONTROL_ON or B_CONTROL_OFF; a click toggles it
// and invokes its message. SetValue() sets it without invoking.
class BCheckBox : public BControl {
public:
	BCheckBox(const char* name, const char* label, BMessage* message,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);

	void SetLabel(const char* label) override;
	void SetValue(int32 value) override;
};

#endif // _CHECK_BOX_H
