/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Button.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <Bitmap.h>
#include <Window.h>

namespace {

// Wraps a QPushButton as a control. The widget is made here and handed to BControl, which is what
// the casts of Widget() rely on. Its clicked signal calls Invoke() to send the message. Label and
// icon changes go to the widget and then ask for a new layout, as they can change its preferred
// size. The default state lives in both the widget and the window.
QPushButton*
NewPushButton(const char* label)
{
	QPushButton* button = new QPushButton(QString::fromUtf8(label != nullptr ? label : ""));
	// The platform's buttons keep to their preferred size.
	button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
	button->setAutoDefault(false);
	return button;
}

} // namespace

BButton::BButton(const char* name, const char* label, BMessage* message, uint32 flags)
	:
	BControl(name, label, message, flags, NewPushButton(label))
{
	_Connect();
}

BButton::BButton(const char* label, BMessage* message)
	:
	BControl(nullptr, label, message, B_WILL_DRAW | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE,
		NewPushButton(label))
{
	_Connect();
}

void
BButton::_Connect()
{
	QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked,
		[this] { Invoke(); });
}

void
BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	static_cast<QPushButton*>(Widget())->setText(QString::fromUtf8(Label()));
	InvalidateLayout();
}

void
BButton::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
}

void
BButton::MakeDefault(bool isDefault)
{
	static_cast<QPushButton*>(Widget())->setDefault(isDefault);
	// Outside a window just the widget is marked. Inside one, the window is told only if its
	// default disagrees, so a call back from there ends here once the window is up to date.
	BWindow* window = Window();
	if (window == nullptr)
		return;
	if (isDefault && window->DefaultButton() != this)
		window->SetDefaultButton(this);
	else if (!isDefault && window->DefaultButton() == this)
		window->SetDefaultButton(nullptr);
}

bool
BButton::IsDefault() const
{
	return static_cast<QPushButton*>(Widget())->isDefault();
}

status_t
BButton::SetIcon(const BBitmap* icon, uint32)
{
	QPushButton* button = static_cast<QPushButton*>(Widget());
	if (icon == nullptr || !icon->IsValid()) {
		button->setIcon(QIcon());
		InvalidateLayout();
		// Null asks for the icon to be removed and succeeds; an invalid bitmap removes it too, but
		// is an error.
		return icon == nullptr ? B_OK : B_BAD_VALUE;
	}
	QImage copy = icon->Image().copy();
	button->setIcon(QIcon(QPixmap::fromImage(copy)));
	// Without this Qt would shrink a larger picture to the style's icon size.
	button->setIconSize(copy.size());
	InvalidateLayout();
	return B_OK;
}
