/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Menu.h>

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QMenu>

#include <MenuField.h>
#include <Messenger.h>
#include <Message.h>
#include <Window.h>

// Mirrors a list of menu items as actions on a Qt widget, keeping both in the same order, and
// answers searches over items and their submenus. Items belong to the menu from AddItem() until
// RemoveItem(), and their fMenu pointer tells whether they are in one. Marking an item comes back
// through _ItemMarked(), which applies radio mode and refreshes the label of an attached menu
// field.
BMenu::BMenu(const char* name, menu_layout layout)
	:
	BView(name, 0, new QMenu(QString::fromUtf8(name != nullptr ? name : ""))),
	fSuperitem(nullptr),
	fField(nullptr),
	fLayout(layout),
	fRadioMode(false),
	fLabelFromMarked(false)
{
	// A submenu is no view of the window: the window is its menu bar's.
	QObject::connect(static_cast<QMenu*>(Widget()), &QMenu::aboutToShow, [this] {
		// Climbs to the nearest menu that has a window, so that opening a submenu still lets the
		// window prepare its items. Without a window there is nothing to tell.
		const BMenu* menu = this;
		while (menu->Window() == nullptr && menu->Supermenu() != nullptr)
			menu = menu->Supermenu();
		BWindow* window = menu->Window();
		if (window != nullptr)
			BWindow::_RunHook(window, [window] { window->MenusBeginning(); });
	});
}

BMenu::BMenu(const char* name, menu_layout layout, QWidget* widget)
	:
	BView(name, B_WILL_DRAW | B_FRAME_EVENTS, widget),
	fSuperitem(nullptr),
	fField(nullptr),
	fLayout(layout),
	fRadioMode(false),
	fLabelFromMarked(false)
{
}

BMenu::~BMenu()
{
	// The items are moved out first, so the menu already looks empty to anything that runs while
	// they are deleted, last one first.
	std::vector<BMenuItem*> items;
	items.swap(fItems);
	for (auto it = items.rbegin(); it != items.rend(); ++it)
		delete *it;
}

bool
BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool
BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item can be in one menu at a time. On false nothing has changed and the item is still the
	// caller's.
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
		return false;
	if (index == CountItems())
		Widget()->addAction(item->Action());
	else
		Widget()->insertAction(fItems[index]->Action(), item->Action());
	fItems.insert(fItems.begin() + index, item);
	item->fMenu = this;
	return true;
}

bool
BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool
BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (AddItem(item, index))
		return true;
	delete item;
	return false;
}

bool
BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

bool
BMenu::RemoveItem(BMenuItem* item)
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	if (it == fItems.end())
		return false;
	Widget()->removeAction(item->Action());
	fItems.erase(it);
	// The item is not deleted: it goes back to the caller, and clearing fMenu lets it be added
	// again.
	item->fMenu = nullptr;
	return true;
}

BMenuItem*
BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != nullptr)
		RemoveItem(item);
	return item;
}

BMenuItem*
BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}

BMenu*
BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != nullptr ? item->Submenu() : nullptr;
}

int32
BMenu::IndexOf(const BMenuItem* item) const
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	// Null is never stored, so looking it up gives -1; FindMarkedIndex() relies on this when
	// nothing is marked.
	return it != fItems.end() ? (int32)(it - fItems.begin()) : -1;
}

BMenuItem*
BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (strcmp(item->Label(), label) == 0)
			return item;
		// The search goes depth first: a match inside the first item's submenu wins over a later
		// item of this menu with the same label.
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

BMenuItem*
BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		// Items without a message are passed over, whatever number is searched for.
		if (item->Message() != nullptr && item->Command() == command)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return nullptr;
}

status_t
BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	for (BMenuItem* item : fItems) {
		status_t status = item->SetTarget(target);
		// One failure does not stop the others from getting their target; the last error is the
		// one returned. Items of submenus are not touched.
		if (status != B_OK)
			result = status;
	}
	return result;
}

status_t
BMenu::SetTargetForItems(BMessenger messenger)
{
	for (BMenuItem* item : fItems)
		item->SetTarget(messenger);
	return B_OK;
}

void
BMenu::SetEnabled(bool enabled)
{
	Widget()->setEnabled(enabled);
	// A submenu is opened through the item that holds it, so that item's action must follow.
	if (fSuperitem != nullptr)
		fSuperitem->Action()->setEnabled(enabled);
}

bool
BMenu::IsEnabled() const
{
	return Widget()->isEnabled();
}

void
BMenu::SetRadioMode(bool on)
{
	// Marks already set are left alone; the mode takes effect the next time an item is marked.
	fRadioMode = on;
}

void
BMenu::SetLabelFromMarked(bool on)
{
	fLabelFromMarked = on;
	if (fField != nullptr)
		fField->_UpdateLabel();
}

BMenuItem*
BMenu::FindMarked() const
{
	for (BMenuItem* item : fItems) {
		if (item->IsMarked())
			return item;
	}
	return nullptr;
}

int32
BMenu::FindMarkedIndex() const
{
	return IndexOf(FindMarked());
}

BWindow*
BMenu::_RootWindow() const
{
	const BMenu* menu = this;
	// Climbs all the way up, as only the top menu can belong to a field, and then the field's
	// window is the one that counts.
	while (menu->Supermenu() != nullptr)
		menu = menu->Supermenu();
	if (menu->fField != nullptr)
		return menu->fField->Window();
	return menu->Window();
}

void
BMenu::_ItemMarked(BMenuItem* item, bool marked)
{
	// Only marking clears the others, so unmarking an item can leave a radio menu with none
	// marked.
	if (fRadioMode && marked) {
		for (BMenuItem* other : fItems) {
			if (other != item && other->IsMarked())
				other->SetMarked(false);
		}
	}
	// Comes after the loop, so the field reads the marks in their final state.
	if (fField != nullptr)
		fField->_UpdateLabel();
}
