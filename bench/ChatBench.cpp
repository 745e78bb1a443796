/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The chat window's cost per appended line, with a short and a long transcript before it,
// against a bare QPlainTextEdit (the widget the kit's text view is made of) that appends the
// same lines with the same colour and scrolls to the end. Lines come one at a time (a quiet chat) and in bursts (a busy one).

#include <string>

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QPlainTextEdit>

#include <Application.h>
#include <TextView.h>

#include "BenchSupport.h"
#include "ChatWindow.h"

namespace {

const char* kLine = "        Alice:  a chat line of ordinary length, as people type them\n";
const int kMeasured = 1000;
const int kLinesPerBlock = 1000;

std::string
Lines(int count)
{
	std::string lines;
	for (int i = 0; i < count; i++)
		lines += kLine;
	return lines;
}

// A server's longest chat text: 65,000 bytes without a blank; a quarter of it shows how the
// cost grows with the length (Qt's own layout of such a stretch grows with its square).
const std::string kUnbroken = std::string(65000, 'w') + "\n";
const std::string kUnbrokenQuarter = std::string(16250, 'w') + "\n";

BMessage
AppendMessage(const char* line = kLine)
{
	BMessage message(kMsgAppendChat);
	message.AddString("text", line);
	message.AddInt32("color", (int32)0x000000FF);
	return message;
}

// Fills the window with `before` lines, then times `measured` more; µs a line.
double
ProgramRound(int before, int burst, const char* line, int measured)
{
	return bench::InChild([before, burst, line, measured] {
		new BApplication("application/x-vnd.Quillfen-bench");
		ChatWindow* window = new ChatWindow(BRect(100, 180, 650, 550), nullptr);
		window->Show();
		BMessage message = AppendMessage(line);
		auto feed = [&](int count, int burstSize) {
			for (int i = 0; i < count; i += burstSize) {
				for (int j = 0; j < burstSize; j++)
					window->PostMessage(&message);
				bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
			}
		};
		// The transcript before: long appends of many lines each, to get there quickly.
		BMessage block = AppendMessage();
		block.ReplaceString("text", Lines(kLinesPerBlock).c_str());
		for (int i = 0; i < before; i += kLinesPerBlock) {
			window->PostMessage(&block);
			bench::RunUntil([&] { return window->CountQueuedMessages() == 0; });
		}
		bench::Settle();
		double start = bench::NowMs();
		feed(measured, burst);
		bench::Settle();
		double elapsed = bench::NowMs() - start;
		return elapsed * 1000.0 / measured;
	});
}

double
LimitRound(int before, int burst, const char* text, int measured)
{
	return bench::InChild([before, burst, text, measured] {
		int argc = 1;
		char name[] = "bench";
		char* argv[] = {name, nullptr};
		QApplication app(argc, argv);
		QPlainTextEdit edit;
		edit.setReadOnly(true);
		edit.resize(550, 340);
		edit.show();
		QTextCharFormat format;
		format.setForeground(QColor(0, 0, 0));
		format.setFont(QApplication::font());
		QString line = QString::fromUtf8(text);
		auto append = [&](int count, int burstSize) {
			for (int i = 0; i < count; i += burstSize) {
				for (int j = 0; j < burstSize; j++) {
					QTextCursor cursor(edit.document());
					cursor.movePosition(QTextCursor::End);
					cursor.insertText(line, format);
				}
				edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
				QCoreApplication::processEvents();
			}
		};
		QString block = QString::fromStdString(Lines(kLinesPerBlock));
		for (int i = 0; i < before; i += kLinesPerBlock) {
			QTextCursor cursor(edit.document());
			cursor.movePosition(QTextCursor::End);
			cursor.insertText(block, format);
			QCoreApplication::processEvents();
		}
		bench::Settle();
		double start = bench::NowMs();
		append(measured, burst);
		bench::Settle();
		return (bench::NowMs() - start) * 1000.0 / measured;
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	struct Case {
		const char* what;
		int before;
		int burst;
		const char* line;
		int measured;
	};
	for (const Case& c : {Case{"chat, one at a time, after 1k lines", 1000, 1, kLine, kMeasured},
			Case{"chat, one at a time, after 100k lines", 100000, 1, kLine, kMeasured},
			Case{"chat, bursts of 100, after 1k lines", 1000, 100, kLine, kMeasured},
			Case{"chat, bursts of 100, after 100k lines", 100000, 100, kLine, kMeasured},
			Case{"chat, 16 KB lines without a blank", 1000, 1, kUnbrokenQuarter.c_str(), 40},
			Case{"chat, 65 KB lines without a blank", 1000, 1, kUnbroken.c_str(), 40},
			Case{"chat, 65 KB lines, 40 at once", 1000, 40, kUnbroken.c_str(), 40}}) {
		bench::Compare(c.what, "us/line",
			[&] { return ProgramRound(c.before, c.burst, c.line, c.measured); },
			"bare QPlainTextEdit", [&] { return LimitRound(c.before, c.burst, c.line, c.measured); });
	}
	return 0;
}
