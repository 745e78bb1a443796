/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// An open tracker window with a listing, while nothing arrives: the CPU it uses over two
// seconds, against a bare QListWidget with the same rows shown as long.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QListWidget>

#include <Application.h>

#include "BenchSupport.h"
#include "TrackerFetch.h"
#include "TrackerWindow.h"

namespace {

const int kServers = 50;
const double kIdleMs = 2000;

// Percent of one core used while the event loop runs for kIdleMs.
double
IdleCpu()
{
	bench::Settle();
	double cpu = bench::CpuMs();
	double start = bench::NowMs();
	// A real event loop, which sleeps while there is nothing to do.
	QEventLoop loop;
	QTimer::singleShot((int)kIdleMs, &loop, &QEventLoop::quit);
	loop.exec();
	return (bench::CpuMs() - cpu) * 100.0 / (bench::NowMs() - start);
}

double
ProgramRound()
{
	return bench::InChild([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		// Nobody listens on port 1: the fetch fails at once and the rows come from here.
		TrackerWindow* window = new TrackerWindow(BRect(150, 100, 650, 450), nullptr,
			"127.0.0.1:1");
		window->Show();
		bench::RunUntil([&] { return bench::NowMs() < 0; }, 200);
		for (int i = 0; i < kServers; i++) {
			BMessage add(kMsgTrackerAdd);
			add.AddString("name", "A server");
			add.AddString("desc", "Its description, of a usual length");
			add.AddString("ip", "127.0.0.1");
			add.AddInt16("port", 5500);
			add.AddInt16("users", (int16)i);
			window->PostMessage(&add);
		}
		return IdleCpu();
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
		list.resize(500, 350);
		for (int i = 0; i < kServers; i++)
			list.addItem("A server\nIts description, of a usual length\n127.0.0.1:5500");
		list.show();
		return IdleCpu();
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::Compare("tracker window open, nothing arriving", "% CPU", ProgramRound,
		"bare QListWidget", LimitRound);
	return 0;
}
