/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MenuField.h>

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <Menu.h>
#include <MenuItem.h>

namespace {

// Space between the label and the button when no divider was set.
const float kLabelGap = 6.0f;

} // namespace


// Places a label beside a button that opens a menu, and keeps the button's text in step with that
// menu. The link goes both ways: the field holds fMenu, and the menu's fField lets it call
// _UpdateLabel() when marks change. _LayoutLabel() sizes the label column from its text until
// SetDivider() fixes the width.
BMenuField::BMenuField(const char* name, const char* label, BMenu* menu, uint32 flags)
	:
	BView(name, flags, new QWidget),
	fLabelWidget(new QLabel),
	fButton(new QPushButton),
	fMenu(menu),
	fLabel(label),
	fDivider(0),
	fDividerSet(false)
{
	Widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	QHBoxLayout* layout = new QHBoxLayout(Widget());
	layout->setContentsMargins(0, 0, 0, 0);
	layout->setSpacing(0);
	layout->addWidget(fLabelWidget);
	layout->addWidget(fButton, 1);
	Widget()->setFocusProxy(fButton);
	if (fMenu != nullptr) {
		fMenu->fField = this;
		// The cast is unchecked, so the menu must be built on a QMenu; a BMenuBar wraps a QMenuBar
		// instead.
		fButton->setMenu(static_cast<QMenu*>(fMenu->Widget()));
	}
	_LayoutLabel();
	_UpdateLabel();
}


BMenuField::~BMenuField()
{
	if (fMenu != nullptr) {
		// Both links are cut before the delete, so the menu cannot call back into a field that is
		// being destroyed.
		fButton->setMenu(nullptr);
		fMenu->fField = nullptr;
		delete fMenu;
	}
}


void
BMenuField::SetLabel(const char* label)
{
	fLabel = label;
	_LayoutLabel();
}


void
BMenuField::SetDivider(float position)
{
	fDivider = std::max(position, 0.0f);
	// From now on a new label no longer changes the column's width. A position of 0 or less hides
	// the label.
	fDividerSet = true;
	_LayoutLabel();
}


void
BMenuField::SetEnabled(bool enabled)
{
	fButton->setEnabled(enabled);
}


bool
BMenuField::IsEnabled() const
{
	return fButton->isEnabled();
}


void
BMenuField::_UpdateLabel()
{
	if (fMenu == nullptr)
		return;
	BMenuItem* marked = fMenu->IsLabelFromMarked() ? fMenu->FindMarked() : nullptr;
	const char* text = marked != nullptr ? marked->Label() : fMenu->Name();
	QString choice = QString::fromUtf8(text != nullptr ? text : "");
	fButton->setText(QString(choice).replace("&", "&&"));
	fButton->setAccessibleDescription(choice);
}


void
BMenuField::_LayoutLabel()
{
	QString label = QString::fromUtf8(Label());
	fLabelWidget->setText(label);
	// A screen reader names the pop-up by its label; what it shows is the description.
	fLabelWidget->setBuddy(fButton);
	fButton->setAccessibleName(label);
	if (!fDividerSet)
		fDivider = label.isEmpty() ? 0 : StringWidth(Label()) + kLabelGap;
	fLabelWidget->setFixedWidth((int)fDivider);
	fLabelWidget->setVisible(fDivider > 0);
}
