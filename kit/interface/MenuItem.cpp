/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MenuItem.h>

#include <cctype>

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <Menu.h>
#include <Message.h>
#include <Window.h>

// Ties each menu item to a QAction: the setters change the item's fields and carry them over to
// the action, and the action's triggered signal leads back to Invoke(). Invoke() sends a stamped
// copy of the message to the item's own target or, failing that, to the window its menu hangs in.
// An item with a submenu borrows the action of the submenu's QMenu, which opens the submenu
// instead of invoking. Separators skip _Init(), so they have neither text nor a connection.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
	:
	BInvoker(message, nullptr, nullptr),
	fAction(new QAction()),
	fLabel(label),
	fSubmenu(nullptr),
	fMenu(nullptr),
	fShortcut(shortcut),
	fModifiers(modifiers),
	fEnabled(true),
	fMarked(false)
{
	_Init();
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
	:
	BInvoker(message, nullptr, nullptr),
	fAction(nullptr),
	fLabel(submenu != nullptr ? submenu->Name() : ""),
	fSubmenu(submenu),
	fMenu(nullptr),
	fShortcut(0),
	fModifiers(0),
	fEnabled(true),
	fMarked(false)
{
	if (submenu == nullptr) {
		fAction = new QAction();
	} else {
		fAction = static_cast<QMenu*>(submenu->Widget())->menuAction();
		// The back link lets Supermenu() climb from the submenu to the menu that holds this item.
		submenu->fSuperitem = this;
	}
	_Init();
}

BMenuItem::BMenuItem(QAction* action)
	:
	fAction(action),
	fSubmenu(nullptr),
	fMenu(nullptr),
	fShortcut(0),
	fModifiers(0),
	fEnabled(true),
	fMarked(false)
{
}

// A menuAction() belongs to its QMenu, so an item with a submenu deletes the submenu and leaves
// the action alone; otherwise the action is the item's own.
BMenuItem::~BMenuItem()
{
	if (fSubmenu != nullptr)
		delete fSubmenu;
	else
		delete fAction;
}

void
BMenuItem::_Init()
{
	_UpdateText();
	if (fSubmenu == nullptr)
		QObject::connect(fAction, &QAction::triggered, [this] { Invoke(); });
}

void
BMenuItem::_UpdateText()
{
	// Qt takes a single "&" as the mark of a mnemonic, so it is doubled: "Cut & Paste" is set as
	// "Cut && Paste" and shows one "&".
	fAction->setText(QString::fromUtf8(fLabel.String()).replace("&", "&&"));
	if (fShortcut == 0 || fSubmenu != nullptr) {
		fAction->setShortcut(QKeySequence());
		return;
	}
	// Qt's key codes for letters are the capitals' codes, so 's' and 'S' both give Ctrl+S. The
	// cast keeps toupper() defined for chars above 127.
	int keys = Qt::CTRL | QChar(toupper((unsigned char)fShortcut)).unicode();
	if ((fModifiers & B_SHIFT_KEY) != 0)
		keys |= Qt::SHIFT;
	if ((fModifiers & B_OPTION_KEY) != 0)
		keys |= Qt::ALT;
	// The window takes the keys itself (BWindow::_HandleKey); the action shows them and tells
	// a screen reader, and takes them only while its own menu is open.
	fAction->setShortcut(QKeySequence(keys));
	fAction->setShortcutContext(Qt::WidgetShortcut);
}

status_t
BMenuItem::Invoke(BMessage* message)
{
	if (!fEnabled)
		return B_NOT_ALLOWED;
	// The mark moves before the message is looked at, so radio items without a message can be
	// chosen too.
	if (fMenu != nullptr && fMenu->IsRadioMode())
		SetMarked(true);
	if (message == nullptr)
		message = Message();
	if (message == nullptr)
		return B_BAD_VALUE;
	// The fields go into a copy; added to the item's own message, they would pile up with each
	// choice.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
	if (Messenger().IsValid())
		return BInvoker::Invoke(&copy);
	BWindow* window = fMenu != nullptr ? fMenu->_RootWindow() : nullptr;
	if (window == nullptr)
		return B_BAD_PORT_ID;
	return window->PostMessage(&copy);
}

void
BMenuItem::SetLabel(const char* label)
{
	fLabel = label;
	_UpdateText();
}

void
BMenuItem::SetEnabled(bool enabled)
{
	// Invoke() tests fEnabled, so a disabled item also refuses calls from code, while the action's
	// state governs the user's choice.
	fEnabled = enabled;
	fAction->setEnabled(enabled);
}

void
BMenuItem::SetMarked(bool marked)
{
	fMarked = marked;
	// Qt ignores setChecked() on an action that isn't checkable, so this comes first. Once marked,
	// an item stays checkable; one never marked is not made so by unmarking.
	fAction->setCheckable(marked || fAction->isCheckable());
	fAction->setChecked(marked);
	if (fMenu != nullptr)
		fMenu->_ItemMarked(this, marked);
}

void
BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	fModifiers = modifiers;
	_UpdateText();
}

char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

BSeparatorItem::BSeparatorItem()
	:
	BMenuItem(new QAction())
{
	Action()->setSeparator(true);
}

void
BSeparatorItem::SetEnabled(bool)
{
}
