/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Resident memory of the program with its main, chat and users windows: idle, then after
// 1,000 users and 10,000 chat lines have come through the main window as the client's
// notifications. The figure is the loaded size; the limit is a bare Qt process holding the
// same data in bare views (a QPlainTextEdit with the 10,000 lines, a QListWidget with the
// 1,000 nicknames, beside a window of the main window's size). The program's idle size is
// printed too, for the growth.

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include <Application.h>

#include "BenchSupport.h"
#include "HotlineProtocol.h"
#include "MainWindow.h"

namespace {

const int kUsers = 1000;
const int kLines = 10000;

struct Sizes {
	double idle;
	double loaded;
};

Sizes
Round()
{
	return bench::InChildOf<Sizes>([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		MainWindow* window = new MainWindow();
		window->Show();
		bench::RunUntil([] { return bench::NowMs() < 0; }, 300);
		double idle = bench::ResidentMiB();
		for (int i = 0; i < kUsers; i++) {
			BMessage user(kHLUserJoined);
			user.AddUInt16("socket", (uint16)(i + 1));
			user.AddUInt16("icon", (uint16)(128 + i % 20));
			user.AddUInt16("color", 0);
			BString nick;
			nick.SetToFormat("user %d", i);
			user.AddString("nick", nick.String());
			window->PostMessage(&user);
		}
		for (int i = 0; i < kLines; i++) {
			BMessage chat(kHLChatReceived);
			BString line;
			line.SetToFormat("\r   user %4d:  a chat line of ordinary length, number %d",
				i % kUsers, i);
			chat.AddString("text", line.String());
			window->PostMessage(&chat);
			if (i % 500 == 0)
				bench::Settle();
		}
		bench::RunUntil([] { return bench::NowMs() < 0; }, 500);
		double loaded = bench::ResidentMiB();
		return Sizes{idle, loaded};
	}, Sizes{-1, -1});
}

double
BareRound()
{
	return bench::InChild([] {
		int argc = 1;
		char name[] = "bench";
		char* argv[] = {name, nullptr};
		QApplication app(argc, argv);
		QWidget main;
		main.resize(600, 80);
		main.show();
		QPlainTextEdit chat;
		chat.setReadOnly(true);
		chat.resize(550, 370);
		chat.show();
		QListWidget users;
		users.setUniformItemSizes(true);
		users.resize(220, 370);
		users.show();
		for (int i = 0; i < kUsers; i++)
			users.addItem(QString("user %1").arg(i));
		for (int i = 0; i < kLines; i++) {
			chat.appendPlainText(QString("   user %1:  a chat line of ordinary length, number %2")
				.arg(i % kUsers, 4).arg(i));
			if (i % 500 == 0)
				bench::Settle();
		}
		bench::RunUntil([] { return bench::NowMs() < 0; }, 500);
		return bench::ResidentMiB();
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	std::vector<double> idle;
	std::vector<double> loaded;
	std::vector<double> bare;
	for (int i = 0; i < 3; i++) {
		Sizes sizes = Round();
		idle.push_back(sizes.idle);
		loaded.push_back(sizes.loaded);
		bare.push_back(BareRound());
	}
	bench::PrintRow("resident, 1k users + 10k chat lines", "MiB", bench::Median(loaded),
		"bare views, same data", bench::Median(bare));
	bench::PrintRow("resident, 1k users + 10k chat lines", "MiB", bench::Median(loaded),
		"the same program idle", bench::Median(idle));
	return 0;
}
