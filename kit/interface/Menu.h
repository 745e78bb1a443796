/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MENU_H
#define _MENU_H

#include <vector>

#include <MenuItem.h>
#include <View.h>

class BMenuField;
class BMenuItem;
class BMessenger;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX
};

// A list of items (a QMenu; a menu bar is a QMenuBar). The menu owns its items.
class BMenu : public BView {
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddSeparatorItem();
	bool RemoveItem(BMenuItem* item);
	BMenuItem* RemoveItem(int32 index);
	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const { return (int32)fItems.size(); }
	int32 IndexOf(const BMenuItem* item) const;
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;
	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// In radio mode one item at most is marked: the one last chosen or marked.
	virtual void SetRadioMode(bool on);
	bool IsRadioMode() const { return fRadioMode; }
	// A menu field shows the marked item's label instead of the menu's name.
	virtual void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked() const { return fLabelFromMarked; }
	BMenuItem* FindMarked() const;
	int32 FindMarkedIndex() const;

	BMenu* Supermenu() const { return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr; }
	menu_layout Layout() const { return fLayout; }

	// Kit only: the window whose menu bar holds this menu, if any.
	BWindow* _RootWindow() const;

protected:
	// Adopts a Qt widget (a menu bar).
	BMenu(const char* name, menu_layout layout, QWidget* widget);

private:
	friend class BMenuItem;
	friend class BMenuField;

	void _ItemMarked(BMenuItem* item, bool marked);

	BMenuItem* fSuperitem;
	BMenuField* fField;
	std::vector<BMenuItem*> fItems;
	menu_layout fLayout;
	bool fRadioMode;
	bool fLabelFromMarked;
};

#endif // _MENU_H
