/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The users window as 50,000 users join one at a time (a notice each, posted from another
// thread as the connection's thread posts them, not one listing), until every row is listed
// and the window has painted; against a bare QListWidget told its rows are of one height and
// fed the same stream, one posted event a join. Wall time and the process's CPU time.

#include <thread>

#include <QApplication>
#include <QEvent>
#include <QListWidget>

#include <Application.h>
#include <ListView.h>

#include "BenchSupport.h"
#include "UserListWindow.h"

namespace {

const int kUsers = 50000;

const bench::WallAndCpu kFailed = {-1, -1};

QString
Nick(int i)
{
	return QString("user %1").arg(i);
}

bench::WallAndCpu
ProgramRound()
{
	return bench::InChildOf<bench::WallAndCpu>([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		UserListWindow* window = new UserListWindow(BRect(660, 180, 880, 550), nullptr);
		window->Show();
		bench::Settle();
		BListView* list = static_cast<BListView*>(window->FindView("userlist"));
		double start = bench::NowMs();
		double cpu = bench::CpuMs();
		std::thread feeder([window] {
			for (int i = 0; i < kUsers; i++) {
				BMessage user(kMsgAddUser);
				user.AddUInt16("socket", (uint16)(i + 1));
				user.AddUInt16("icon", 128);
				user.AddUInt16("color", (uint16)(i % 4));
				user.AddString("nick", Nick(i).toUtf8().constData());
				window->PostMessage(&user);
			}
		});
		bench::RunUntil([&] { return list->CountItems() == kUsers; });
		feeder.join();
		bench::Settle();
		bench::WallAndCpu figures = {bench::NowMs() - start, bench::CpuMs() - cpu};
		return list->CountItems() == kUsers ? figures : kFailed;
	}, kFailed);
}

const QEvent::Type kJoin = QEvent::Type(QEvent::User + 1);

class JoinEvent : public QEvent {
public:
	JoinEvent(QString nick) : QEvent(kJoin), fNick(std::move(nick)) {}
	QString fNick;
};

class BareList : public QListWidget {
protected:
	void customEvent(QEvent* event) override
	{
		if (event->type() == kJoin)
			addItem(static_cast<JoinEvent*>(event)->fNick);
	}
};

bench::WallAndCpu
LimitRound()
{
	return bench::InChildOf<bench::WallAndCpu>([] {
		int argc = 1;
		char name[] = "bench";
		char* argv[] = {name, nullptr};
		QApplication app(argc, argv);
		BareList list;
		list.setUniformItemSizes(true);
		list.resize(220, 370);
		list.show();
		bench::Settle();
		double start = bench::NowMs();
		double cpu = bench::CpuMs();
		std::thread feeder([&list] {
			for (int i = 0; i < kUsers; i++)
				QCoreApplication::postEvent(&list, new JoinEvent(Nick(i)));
		});
		bench::RunUntil([&] { return list.count() == kUsers; });
		feeder.join();
		list.setWindowTitle(QString("Users Online (%1)").arg(kUsers));
		bench::Settle();
		return bench::WallAndCpu{bench::NowMs() - start, bench::CpuMs() - cpu};
	}, kFailed);
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::CompareWallAndCpu("users window, 50,000 joins, wall",
		"users window, 50,000 joins, CPU", "ms", ProgramRound, "bare list fed the same",
		LimitRound);
	return 0;
}
