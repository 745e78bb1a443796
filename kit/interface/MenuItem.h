/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Invoker.h>
#include <String.h>

class BMenu;
class QAction;

// An item of a menu (a QAction). Choosing it invokes its message; an item without a target of
// its own sends to the window of its menu bar. The shortcut works with the command key, which
// is Ctrl here. Invoke() adds "when", "source" and "index" to the message.
class BMenuItem : public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	status_t Invoke(BMessage* message = nullptr) override;

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.String(); }
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }
	virtual void SetMarked(bool marked);
	bool IsMarked() const { return fMarked; }
	virtual void SetShortcut(char shortcut, uint32 modifiers);
	char Shortcut(uint32* modifiers = nullptr) const;
	BMenu* Submenu() const { return fSubmenu; }
	BMenu* Menu() const { return fMenu; }

	// Kit only: the item's Qt action.
	QAction* Action() const { return fAction; }

protected:
	// Kit only: a separator.
	explicit BMenuItem(QAction* action);

private:
	friend class BMenu;

	void _Init();
	void _UpdateText();

	QAction* fAction;
	BString fLabel;
	BMenu* fSubmenu;
	BMenu* fMenu;
	char fShortcut;
	uint32 fModifiers;
	bool fEnabled;
	bool fMarked;
};

// A line between groups of items.
class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();

	void SetEnabled(bool enabled) override;
};

#endif // _MENU_ITEM_H
