/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The users window filling with 10,000 users, as the main window feeds it after a login
// (one add message a user), until every row is listed and the window has painted; against a
// bare QListWidget given the same nicknames and painted.

#include <QApplication>
#include <QListWidget>

#include <Application.h>
#include <ListView.h>

#include "BenchSupport.h"
#include "UserListWindow.h"

namespace {

const int kUsers = 10000;

QString
Nick(int i)
{
	return QString("user %1").arg(i);
}

double
ProgramRound()
{
	return bench::InChild([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		UserListWindow* window = new UserListWindow(BRect(660, 180, 880, 550), nullptr);
		window->Show();
		bench::Settle();
		BListView* list = static_cast<BListView*>(window->FindView("userlist"));
		double start = bench::NowMs();
		for (int i = 0; i < kUsers; i++) {
			BMessage user(UserListWindow::kMsgAddUser);
			user.AddUInt16("socket", (uint16)(i + 1));
			user.AddUInt16("icon", 128);
			user.AddUInt16("color", (uint16)(i % 4));
			user.AddString("nick", Nick(i).toUtf8().constData());
			window->PostMessage(&user);
		}
		bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
		bench::Settle();
		double elapsed = bench::NowMs() - start;
		return list->CountItems() == kUsers ? elapsed : -1;
	});
}

double
LimitRound()
{
	return bench::InChild([] {
		int argc = 1;
		char name[] = "bench";
		char* argv[] = {name, nullptr};
		QApplication app(argc, argv);
		QListWidget list;
		list.resize(220, 370);
		list.show();
		bench::Settle();
		double start = bench::NowMs();
		for (int i = 0; i < kUsers; i++)
			list.addItem(Nick(i));
		list.setWindowTitle(QString("Users Online (%1)").arg(kUsers));
		bench::Settle();
		return bench::NowMs() - start;
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::Compare("users window, 10,000 users", "ms", ProgramRound, "bare QListWidget",
		LimitRound);
	return 0;
}
