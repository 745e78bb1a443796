/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Control.h>

#include <QWidget>

#include <Message.h>
#include <Window.h>

// Joins a view with an invoker and holds the label and value that its subclasses show. The
// constructors set no target; AttachedToWindow() fills in the window unless a valid target is
// there already.
BControl::BControl(const char* name, const char* label, BMessage* message, uint32 flags)
	:
	BView(name, flags, (BLayout*)nullptr),
	BInvoker(message, nullptr, nullptr),
	fLabel(label),
	fValue(B_CONTROL_OFF)
{
}

BControl::BControl(const char* name, const char* label, BMessage* message, uint32 flags,
	QWidget* widget)
	:
	BView(name, flags, widget),
	BInvoker(message, nullptr, nullptr),
	fLabel(label),
	fValue(B_CONTROL_OFF)
{
}

void
BControl::AttachedToWindow()
{
	BView::AttachedToWindow();
	if (!Messenger().IsValid())
		SetTarget(Window());
}

status_t
BControl::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	// Works on a copy, so that repeated use does not pile up "when" and "source" fields in the
	// stored message.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	return BInvoker::Invoke(&copy);
}

void
BControl::SetLabel(const char* label)
{
	fLabel = label;
}

void
BControl::SetValue(int32 value)
{
	fValue = value;
}

void
BControl::SetEnabled(bool enabled)
{
	Widget()->setEnabled(enabled);
}

bool
BControl::IsEnabled() const
{
	// Qt disables children along with their parent, so this is also false while a parent widget is
	// disabled.
	return Widget()->isEnabled();
}
