/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>

class BTextView;
class QLabel;
class QLineEdit;

// A label and a one-line entry. Enter invokes the control's message (to the window unless
// another target was set), except in a window with a default button, which takes Enter first
// as on the platform; typing sends the modification message. The entry is a child BTextView,
// reached with TextView() (HideTyping() hides the typing, SetMaxBytes() limits it).
class BTextControl : public BControl {
public:
	BTextControl(const char* name, const char* label, const char* initialText,
		BMessage* message, uint32 flags = B_WILL_DRAW | B_NAVIGABLE);

	virtual void SetText(const char* text);
	const char* Text() const;
	int32 TextLength() const;


	// The x of the entry's left edge: the label column's width.
	virtual void SetDivider(float position);
	float Divider() const { return fDivider; }

	void SetLabel(const char* label) override;

	BTextView* TextView() const { return fTextView; }

private:
	void _LayoutLabel();

	QLabel* fLabelWidget;
	QLineEdit* fEntry;
	BTextView* fTextView;
	float fDivider;
	bool fDividerSet;
};

#endif // _TEXT_CONTROL_H
