/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <CheckBox.h>

#include <QCheckBox>
#include <QSignalBlocker>

// Keeps a QCheckBox and the control's value in step: a click stores the widget's new state before
// invoking the message, while SetValue() stores the value and then updates the widget with its
// signals blocked.
BCheckBox::BCheckBox(const char* name, const char* label, BMessage* message, uint32 flags)
	:
	BControl(name, label, message, flags,
		new QCheckBox(QString::fromUtf8(label != nullptr ? label : "")))
{
	QCheckBox* box = static_cast<QCheckBox*>(Widget());
	QObject::connect(box, &QCheckBox::clicked, [this](bool checked) {
		BControl::SetValue(checked ? B_CONTROL_ON : B_CONTROL_OFF);
		Invoke();
	});
}

void
BCheckBox::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	static_cast<QCheckBox*>(Widget())->setText(QString::fromUtf8(Label()));
	InvalidateLayout();
}

void
BCheckBox::SetValue(int32 value)
{
	// Any value but B_CONTROL_OFF counts as on: 5 is stored as 1.
	BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
	QSignalBlocker blocker(Widget());
	static_cast<QCheckBox*>(Widget())->setChecked(value != B_CONTROL_OFF);
}
