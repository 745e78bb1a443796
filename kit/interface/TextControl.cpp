/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextControl.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <Message.h>
#include <TextView.h>

namespace {

// Space between the label and the entry when no divider was set.
const float kLabelGap = 6.0f;

} // namespace


BTextControl::BTextControl(const char* name, const char* label, const char* initialText,
	BMessage* message, uint32 flags)
	:
	BControl(name, label, message, flags, new QWidget),
	fLabelWidget(new QLabel),
	fEntry(new QLineEdit),
	fTextView(nullptr),
	fDivider(0),
	fDividerSet(false)
{
	// One line high, as on the platform: extra height in a layout goes to the other views.
	Widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	QHBoxLayout* layout = new QHBoxLayout(Widget());
	layout->setContentsMargins(0, 0, 0, 0);
	layout->setSpacing(0);
	layout->addWidget(fLabelWidget);
	// Ties the label to the field: a screen reader names the field by it.
	fLabelWidget->setBuddy(fEntry);
	fTextView = new BTextView("_input_", fEntry);
	AddChild(fTextView);
	layout->addWidget(fEntry, 1);
	Widget()->setFocusProxy(fEntry);
	fTextView->SetText(initialText);

	QObject::connect(fEntry, &QLineEdit::returnPressed, fEntry, [this] { Invoke(); });
	_LayoutLabel();
}


void
BTextControl::SetText(const char* text)
{
	fTextView->SetText(text);
}


const char*
BTextControl::Text() const
{
	return fTextView->Text();
}


int32
BTextControl::TextLength() const
{
	return fTextView->TextLength();
}


void
BTextControl::SetDivider(float position)
{
	fDivider = std::max(position, 0.0f);
	fDividerSet = true;
	_LayoutLabel();
}


void
BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	_LayoutLabel();
}


void
BTextControl::_LayoutLabel()
{
	QString label = QString::fromUtf8(Label());
	fLabelWidget->setText(label);
	if (!fDividerSet)
		fDivider = label.isEmpty() ? 0 : StringWidth(Label()) + kLabelGap;
	fLabelWidget->setFixedWidth((int)fDivider);
	fLabelWidget->setVisible(fDivider > 0);
}
