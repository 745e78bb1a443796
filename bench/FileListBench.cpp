/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A folder window given a listing of 65,535 entries (the most a reply can carry), from the
// message's arrival until the rows are listed and painted; against a bare QListWidget told
// its rows are of one height (as the folder rows are), given the same names and painted.

#include <QApplication>
#include <QListWidget>

#include <Application.h>
#include <ListView.h>

#include "BenchSupport.h"
#include "FileListWindow.h"

namespace {

const int kEntries = 65535;

QString
Name(int i)
{
	return QString("file number %1.txt").arg(i);
}

double
ProgramRound()
{
	return bench::InChild([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		FileListWindow* window = new FileListWindow(BRect(200, 150, 560, 500), nullptr,
			FolderPath(), "");
		window->Show();
		bench::Settle();
		BMessage listing(kMsgFileEntry);
		for (int i = 0; i < kEntries; i++) {
			listing.AddString("name", Name(i).toUtf8().constData());
			listing.AddString("type", i % 10 == 0 ? "fldr" : "TEXT");
			listing.AddString("creator", "ttxt");
			listing.AddInt32("size", i * 37);
		}
		BListView* list = static_cast<BListView*>(window->FindView("filelist"));
		double start = bench::NowMs();
		window->PostMessage(&listing);
		bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
		bench::Settle();
		double elapsed = bench::NowMs() - start;
		return list->CountItems() == kEntries ? elapsed : -1;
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
		list.setUniformItemSizes(true);
		list.resize(360, 350);
		list.show();
		bench::Settle();
		QStringList names;
		for (int i = 0; i < kEntries; i++)
			names << Name(i);
		double start = bench::NowMs();
		list.addItems(names);
		bench::Settle();
		return bench::NowMs() - start;
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::Compare("folder window, 65,535 entries", "ms", ProgramRound,
		"bare list, rows of one height", LimitRound);
	return 0;
}
