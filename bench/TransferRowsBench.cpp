/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfers window with 200 rows, every row's progress updated at once (as when 200
// transfers report in the same instant), until the window has painted; and the CPU time of
// the same window over two seconds of four updates a second. Against 200 bare rows of the
// same widgets (a picture, the name, a bar, the state line and a Stop button in a scrolled
// column), given the same texts.

#include <algorithm>

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <Application.h>
#include <OS.h>

#include "BenchSupport.h"
#include "TransferRow.h"
#include "TransfersWindow.h"
#include "UnitText.h"

namespace {

const int kRows = 200;
const int kUpdates = 20;
const int64 kTotal = 200 * 1024 * 1024;
const int kTickMs = 250;
const int kTicks = 8;

QString
Name(int i)
{
	return QString("transfer number %1.zip").arg(i);
}

// Wall: ms an update of every row; CPU: ms a second at four updates a second.
const bench::WallAndCpu kFailed = {-1, -1};

void
UpdateAll(TransfersWindow* window, int step)
{
	for (int i = 0; i < kRows; i++) {
		BMessage update(kMsgUpdateTransfer);
		update.AddInt32("id", i + 1);
		update.AddInt32("state", TransferRow::kMoving);
		update.AddInt64("done", kTotal / 100 * (step + 1) + i * 1000);
		update.AddInt64("total", kTotal);
		window->PostMessage(&update);
	}
}

bench::WallAndCpu
ProgramRound()
{
	return bench::InChildOf<bench::WallAndCpu>([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		TransfersWindow* window = new TransfersWindow(BRect(200, 150, 700, 600), BMessenger(),
			"");
		window->Show();
		for (int i = 0; i < kRows; i++) {
			BMessage add(kMsgAddTransfer);
			add.AddInt32("id", i + 1);
			add.AddBool("upload", false);
			add.AddString("name", Name(i).toUtf8().constData());
			add.AddInt64("total", kTotal);
			window->PostMessage(&add);
		}
		bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
		bench::Settle();
		if (window->CountRows() != kRows)
			return kFailed;
		double start = bench::NowMs();
		for (int step = 0; step < kUpdates; step++) {
			UpdateAll(window, step);
			bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
			bench::Settle();
		}
		double wall = (bench::NowMs() - start) / kUpdates;
		double cpu = bench::CpuMs();
		double ticking = bench::NowMs();
		for (int tick = 0; tick < kTicks; tick++) {
			UpdateAll(window, kUpdates + tick);
			bench::IdleUntil(ticking + (tick + 1) * kTickMs);
		}
		double seconds = (bench::NowMs() - ticking) / 1000.0;
		return bench::WallAndCpu{wall, (bench::CpuMs() - cpu) / seconds};
	}, kFailed);
}

struct BareRow {
	QLabel* name;
	QProgressBar* bar;
	QLabel* state;
};

void
UpdateBare(std::vector<BareRow>& rows, int step)
{
	for (int i = 0; i < kRows; i++) {
		int64 done = kTotal / 100 * (step + 1) + i * 1000;
		rows[i].bar->setValue((int)(done * 1000 / kTotal));
		rows[i].state->setText(QString("%1 of %2 — 1.2 MiB/s, 2 min 10 s left")
			.arg(UnitText::Size((uint64)done).String(),
				UnitText::Size((uint64)kTotal).String()));
	}
}

bench::WallAndCpu
LimitRound()
{
	return bench::InChildOf<bench::WallAndCpu>([] {
		int argc = 1;
		char name[] = "bench";
		char* argv[] = {name, nullptr};
		QApplication app(argc, argv);
		QScrollArea scroll;
		QWidget* column = new QWidget;
		QVBoxLayout* layout = new QVBoxLayout(column);
		std::vector<BareRow> rows;
		for (int i = 0; i < kRows; i++) {
			QWidget* row = new QWidget;
			QHBoxLayout* line = new QHBoxLayout(row);
			line->addWidget(new QLabel("[]"));
			QVBoxLayout* texts = new QVBoxLayout;
			BareRow bare{new QLabel(Name(i)), new QProgressBar, new QLabel("Waiting")};
			bare.bar->setRange(0, 1000);
			texts->addWidget(bare.name);
			texts->addWidget(bare.bar);
			texts->addWidget(bare.state);
			line->addLayout(texts, 1);
			line->addWidget(new QPushButton("Stop"));
			layout->addWidget(row);
			rows.push_back(bare);
		}
		scroll.setWidget(column);
		scroll.setWidgetResizable(true);
		scroll.resize(500, 450);
		scroll.show();
		bench::Settle();
		double start = bench::NowMs();
		for (int step = 0; step < kUpdates; step++) {
			UpdateBare(rows, step);
			bench::Settle();
		}
		double wall = (bench::NowMs() - start) / kUpdates;
		double cpu = bench::CpuMs();
		double ticking = bench::NowMs();
		for (int tick = 0; tick < kTicks; tick++) {
			UpdateBare(rows, kUpdates + tick);
			bench::IdleUntil(ticking + (tick + 1) * kTickMs);
		}
		double seconds = (bench::NowMs() - ticking) / 1000.0;
		return bench::WallAndCpu{wall, (bench::CpuMs() - cpu) / seconds};
	}, kFailed);
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::CompareWallAndCpu("transfers, 200 rows updated at once",
		"transfers, 4 updates/s, CPU a second", "ms", ProgramRound,
		"200 bare rows, same widgets", LimitRound);
	return 0;
}
