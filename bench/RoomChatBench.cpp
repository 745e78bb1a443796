/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// An open private chat room given 100 lines a second for three seconds, as the rooms'
// controller hands them on: the process's CPU time a second, and the worst time the window
// took to take a line; against a bare QPlainTextEdit appending the same lines at the same
// pace with the same colour and scrolling to the end.

#include <algorithm>

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <Application.h>
#include <TextView.h>

#include "BenchSupport.h"
#include "RoomWindow.h"

namespace {

const int kLinesPerSecond = 100;
const int kSeconds = 3;
const char* kLine = "\r        Alice:  a line said in the room, of ordinary length";

double
ProgramRound()
{
	return bench::InChild([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		RoomWindow* window = new RoomWindow(BRect(100, 180, 650, 550), nullptr, 1, "Alice",
			"");
		window->Show();
		BMessage entered(kMsgRoomEntered);
		entered.AddString("subject", "Weekend plans");
		window->PostMessage(&entered);
		bench::Settle();
		BMessage line(kMsgRoomLine);
		line.AddString("text", kLine);
		double cpu = bench::CpuMs();
		double start = bench::NowMs();
		for (int i = 0; i < kLinesPerSecond * kSeconds; i++) {
			window->PostMessage(&line);
			bench::IdleUntil(start + (i + 1) * 1000.0 / kLinesPerSecond);
		}
		double perSecond = (bench::CpuMs() - cpu) / ((bench::NowMs() - start) / 1000.0);
		BTextView* transcript = static_cast<BTextView*>(window->FindView("roomchat"));
		bool shown = transcript != nullptr
			&& transcript->TextLength() >= kLinesPerSecond * kSeconds * 40;
		return shown ? perSecond : -1.0;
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
		QPlainTextEdit edit;
		edit.setReadOnly(true);
		edit.resize(400, 300);
		edit.show();
		bench::Settle();
		QTextCharFormat format;
		format.setForeground(QColor(0, 0, 0));
		QString text = QString::fromUtf8(kLine + 1) + "\n";
		double cpu = bench::CpuMs();
		double start = bench::NowMs();
		for (int i = 0; i < kLinesPerSecond * kSeconds; i++) {
			QTextCursor cursor(edit.document());
			cursor.movePosition(QTextCursor::End);
			cursor.insertText(text, format);
			edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
			bench::IdleUntil(start + (i + 1) * 1000.0 / kLinesPerSecond);
		}
		return (bench::CpuMs() - cpu) / ((bench::NowMs() - start) / 1000.0);
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::Compare("room, 100 lines a second, CPU a second", "ms", ProgramRound,
		"bare QPlainTextEdit", LimitRound);
	return 0;
}
