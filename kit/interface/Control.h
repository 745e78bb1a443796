/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <String.h>
#include <View.h>

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1
};

// A view the user operates, which invokes its message when used. Invoke() adds "when"
// (int64, system time) and "source" (pointer, the control) to the message it sends. A control
// without a target of its own sends to its window.
class BControl : public BView, public BInvoker {
public:
	BControl(const char* name, const char* label, BMessage* message, uint32 flags);

	void AttachedToWindow() override;
	status_t Invoke(BMessage* message = nullptr) override;

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.String(); }
	virtual void SetValue(int32 value);
	int32 Value() const { return fValue; }
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

protected:
	// Adopts a Qt widget, as BView's protected constructor does.
	BControl(const char* name, const char* label, BMessage* message, uint32 flags,
		QWidget* widget);

private:
	BString fLabel;
	int32 fValue;
};

#endif // _CONTROL_H
