/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <PopUpMenu.h>

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include <memory>
#include <set>
#include <vector>

namespace {

// The menus opened with async set, until they close; only the GUI thread opens menus.
std::set<BPopUpMenu*> sOpen;

} // namespace

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked,
	menu_layout layout)
	:
	BMenu(name, layout)
{
	SetRadioMode(radioMode);
	SetLabelFromMarked(labelFromMarked);
}

// openAnyway only matters to the platform's mouse tracking; a Qt menu always opens.
BMenuItem*
BPopUpMenu::Go(BPoint where, bool deliversNotificationMessages, bool, bool async)
{
	QMenu* menu = static_cast<QMenu*>(Widget());
	QPoint point((int)where.x, (int)where.y);
	if (async) {
		sOpen.insert(this);
		QObject::connect(menu, &QMenu::aboutToHide, menu, [this] {
			sOpen.erase(this);
			delete this;
		}, Qt::QueuedConnection);
		menu->popup(point);
		return nullptr;
	}

	std::vector<std::unique_ptr<QSignalBlocker>> blockers;
	if (!deliversNotificationMessages) {
		for (int32 i = 0; i < CountItems(); i++)
			blockers.push_back(std::make_unique<QSignalBlocker>(ItemAt(i)->Action()));
	}
	QAction* chosen = menu->exec(point);
	for (int32 i = 0; chosen != nullptr && i < CountItems(); i++) {
		if (ItemAt(i)->Action() == chosen)
			return ItemAt(i);
	}
	return nullptr;
}

void
BPopUpMenu::_DeleteOpen()
{
	while (!sOpen.empty()) {
		BPopUpMenu* menu = *sOpen.begin();
		sOpen.erase(sOpen.begin());
		delete menu;
	}
}
