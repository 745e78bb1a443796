/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Privileges and administration as the program shows them, against the loopback server.

#include "AdminScenes.h"

#include <cstring>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <ListView.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <StringItem.h>
#include <TextView.h>
#include <Window.h>

#include "AdminController.h"
#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "UiTestSupport.h"
#include "UserListWindow.h"

namespace {

// A guest's rights as one server stores them: files up and down, chat, news, any name,
// folders, messages.
const std::vector<uint8_t> kGuest = {0x60, 0x70, 0x0c, 0x20, 0x03, 0x80, 0x00, 0x00};


// Sets the server up in the first call and returns the same one afterwards. A port of 0 marks it
// as not yet started, so `form` counts only in that first call.
HotlineServer&
Server(AccountBook::Form form)
{
	static HotlineServer server;
	if (server.Port() == 0) {
		server.SetServerName("Lantern Hall");
		server.SetAdminForm(form);
		server.SetGuestAccess(kGuest);
		server.SetAgreement("", HotlineServer::kAgreementNotSent);
		server.AddAccount("admin", "admin", true);
		server.AddAccount("wren", "pw");
		// The same rights as kGuest except for the fifth byte, 0x00 here and 0x03 there.
		server.Accounts().Add(AccountBook::Account {"moss", "pw", "Moss the Gardener",
			{0x60, 0x70, 0x0c, 0x20, 0x00, 0x80, 0x00, 0x00}});
		server.AddSimulatedUser("Wren", 128);
		server.AddSimulatedUser("Moss", 140);
		server.Start();
	}
	return server;
}


// Compares whole texts, case included, and gives -1 for no match. Each item must be a BStringItem,
// because the cast is unchecked.
int32
Row(BListView* list, const char* text)
{
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (strcmp(static_cast<BStringItem*>(list->ItemAt(i))->Text(), text) == 0)
			return i;
	}
	return -1;
}


// Sends the login as its own password, which suits the "admin" account and a guest's empty login,
// but not "wren" or "moss", whose password is "pw".
MainWindow*
LoggedIn(AccountBook::Form form, const char* login)
{
	HotlineServer& server = Server(form);
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	request.AddString("login", login);
	request.AddString("password", login);
	window->PostMessage(&request);
	// The scenes look up users by name, so the list must be filled and not just open. "Moss" is
	// the simulated user here, not the account "moss".
	RunUntil([] {
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		return users != nullptr && Row(static_cast<BListView*>(users->FindView("userlist")),
			"Moss") >= 0;
	});
	return window;
}


void
RightClick(QWidget* widget, QPointF point)
{
	QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point),
		Qt::RightButton, Qt::RightButton, Qt::NoModifier);
	// sendEvent() handles the press before it returns and takes no ownership, so the event can
	// live on the stack.
	QCoreApplication::sendEvent(widget, &press);
}

} // namespace


void
OpenAccountsScene()
{
	MainWindow* window = LoggedIn(AccountBook::kFormB, "admin");
	window->PostMessage(kMsgShowAccounts);
	RunUntil([] { return WindowTitled("Accounts", kTitlePrefix) != nullptr; });
	BWindow* accounts = WindowTitled("Accounts", kTitlePrefix);
	if (accounts == nullptr)
		return;
	BListView* list = static_cast<BListView*>(accounts->FindView("accountlist"));
	// Three accounts were added: admin, wren and moss. The simulated users are not among them.
	// Selecting earlier could miss the row and pass -1.
	RunUntil([&] { return list->CountItems() == 3; });
	if (accounts->Lock()) {
		list->Select(Row(list, "moss"));
		accounts->Unlock();
	}
}


void
OpenUserInfoScene()
{
	LoggedIn(AccountBook::kFormA, "admin");
	BWindow* users = WindowTitled("Users Online", kTitlePrefix);
	if (users == nullptr || !users->Lock())
		return;
	BListView* list = static_cast<BListView*>(users->FindView("userlist"));
	// The row is selected before the message is posted, since the request names no user itself.
	list->Select(Row(list, "Wren"));
	users->Unlock();
	users->PostMessage(kMsgUserGetInfo);
	RunUntil([] { return WindowTitled("User Info", kTitlePrefix) != nullptr; });
}


void
OpenGuestServerMenuScene()
{
	MainWindow* window = LoggedIn(AccountBook::kFormB, "");
	BMenuBar* bar = static_cast<BMenuBar*>(window->FindView("menubar"));
	// The menu must not be opened until the guest's rights have reached it, or Broadcast… could
	// still look enabled.
	RunUntil([&] { return !bar->FindItem("Broadcast…")->IsEnabled(); });
	QWidget* widget = bar->Widget();
	// The menu is hit by position, 20 from the left edge and half way down: a bar 24 high gives
	// (20, 12). Another order of menus would open a different one.
	QPointF point(20, widget->height() / 2.0);
	QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point),
		Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &press);
}


void
OpenGuestUserMenuScene()
{
	LoggedIn(AccountBook::kFormB, "");
	BWindow* users = WindowTitled("Users Online", kTitlePrefix);
	if (users == nullptr)
		return;
	// Brings the window back if it is minimized, so that its rows are on screen for the click.
	users->Minimize(false);
	BListView* list = static_cast<BListView*>(users->FindView("userlist"));
	if (!users->Lock())
		return;
	BRect row = list->ItemFrame(Row(list, "Wren"));
	// The lock is only needed to read the row's frame. It is given back before the click, whose
	// handler runs inside RightClick().
	users->Unlock();
	RightClick(list->Widget(), QPointF(60, (row.top + row.bottom) / 2));
}
