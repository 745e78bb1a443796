/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server that sends chat as fast as it can, and one that sends long lines without a blank.
// The receive thread stops reading while the windows are behind, so TCP slows the server:
// memory stays bounded, the main window answers, Disconnect works at once (no backlog drains
// after it), a new connection works, and a long line is wrapped and costs no stall.

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <Looper.h>
#include <TextView.h>
#include <Window.h>

#include "HostileSupport.h"
#include "HotlineWire.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

const uint16 kChat = 106;
const uint16 kFieldData = 101;
// Far above what the windows hold (the transcript keeps 1 MiB), far below a backlog's growth.
const size_t kFloodGrowthBound = 96 * 1024 * 1024;
// The program answers the user within this, flood or not.
const bigtime_t kAnswerBound = 1000000;

std::vector<uint8_t>
ChatBlock(int first, int count)
{
	std::vector<uint8_t> block;
	for (int i = first; i < first + count; i++) {
		std::vector<uint8_t> one = WireEncode(WireRequest(kChat, {WireText(kFieldData,
			"\r       flood:  line " + std::to_string(i) + " of a server that never stops")}));
		block.insert(block.end(), one.begin(), one.end());
	}
	return block;
}

// Sends chat as fast as the connection takes it, until told to stop or the client goes.
class Flood {
public:
	explicit Flood(ScriptedServer& server)
		:
		fThread([this, &server] {
			const int kPerBlock = 500;
			for (int first = 0; !fStop; first += kPerBlock) {
				if (!server.Send(ChatBlock(first, kPerBlock)))
					break;
				fSent = first + kPerBlock;
			}
			fEnded = true;
		})
	{
	}

	~Flood()
	{
		fStop = true;
		fThread.join();
	}

	std::atomic<bool> fStop{false};
	std::atomic<bool> fEnded{false};
	std::atomic<int> fSent{0};

private:
	std::thread fThread;
};

// Runs the windows for a while, keeping the largest resident size seen.
size_t
PeakWhileRunning(int milliseconds)
{
	size_t peak = ResidentBytes();
	bigtime_t end = system_time() + milliseconds * 1000;
	RunUntil([&] {
		peak = std::max(peak, ResidentBytes());
		return system_time() > end;
	}, milliseconds + 1000);
	return peak;
}

// Lines after the last "Disconnected" line; -1 when there is none.
int
LinesAfterDisconnected(const std::string& text)
{
	size_t at = text.rfind("*** Disconnected ***\n");
	if (at == std::string::npos)
		return -1;
	return (int)std::count(text.begin() + (long)at, text.end(), '\n') - 1;
}

}	// namespace


TEST(ChatFlood, MemoryStaysBoundedTheWindowAnswersAndDisconnectWorksAtOnce)
{
	HostileSession session;
	ScriptedServer server;
	ASSERT_TRUE(session.LogIn(server));
	size_t before = ResidentBytes();

	{
		Flood flood(server);
		ASSERT_TRUE(RunUntil([&] { return flood.fSent > 2000; }));
		size_t peak = PeakWhileRunning(800);
		for (int i = 0; i < 3; i++) {
			EXPECT_LT(session.AnswerTime(), kAnswerBound) << "asked " << i;
			peak = std::max(peak, PeakWhileRunning(200));
		}
		EXPECT_LT(peak - before, kFloodGrowthBound) << "grew by " << (peak - before) / 1024
			<< " KiB while " << flood.fSent << " lines were sent";
		// The line being shown is the newest the program has read: what follows the last one
		// shown is still in the connection, not in a queue of the program's own.
		ASSERT_TRUE(session.TranscriptHas("flood:"));

		// Disconnect, with the server still sending: the transcript says so at once, and no
		// backlog drains after it; only what was queued for the main window at that moment may
		// still follow: the rest of the batch it had taken from its queue when it handled
		// Disconnect, and what filled the queue meanwhile, a queue's capacity each at most.
		ASSERT_TRUE(session.DisconnectAnswers());
		RunUntil([&] { return flood.fEnded.load(); }, 2000);
		PeakWhileRunning(100);
		int after = LinesAfterDisconnected(session.Transcript());
		EXPECT_GE(after, 0);
		EXPECT_LE(after, 2 * B_LOOPER_PORT_DEFAULT_CAPACITY);
	}

	// And a new connection works at once.
	ScriptedServer second;
	EXPECT_TRUE(session.LogIn(second));
}


// Forty lines of 65 KB without a blank: each is wrapped (anywhere, as no word boundary is
// there) and the window keeps answering while they arrive. Qt's layout of a stretch without
// a break opportunity grows with the square of its length, so the view hands Qt none longer
// than a few hundred characters; the transcript and a copy of it still hold the text alone.
TEST(ChatFlood, LongUnbrokenLinesAreWrappedAndTheWindowKeepsAnswering)
{
	HostileSession session;
	ScriptedServer server;
	ASSERT_TRUE(session.LogIn(server));

	const int kLines = 40;
	const std::string kUnbroken(65000, 'w');
	std::thread sender([&] {
		for (int i = 0; i < kLines; i++) {
			std::string text = std::to_string(i) + kUnbroken;
			if (!server.Send(WireEncode(WireRequest(kChat, {WireText(kFieldData, text)}))))
				break;
		}
	});
	EXPECT_LT(session.AnswerTime(), kAnswerBound);
	std::string last = std::to_string(kLines - 1) + kUnbroken.substr(0, 100);
	// The lines take some seconds to lay out in a sanitized build on a loaded machine; the
	// window's answers above and below are what tell a stalled program, so the wait for the
	// last line is only a backstop.
	EXPECT_TRUE(session.AwaitTranscript(last, 60000));
	sender.join();
	EXPECT_LT(session.AnswerTime(), kAnswerBound);

	// The last line is laid out on many lines of the view's width.
	BTextView* view = static_cast<BTextView*>(session.Chat()->FindView("chatview"));
	auto* edit = static_cast<QPlainTextEdit*>(view->Widget());
	session.Chat()->Minimize(false);
	RunUntil([&] { return !session.Chat()->IsMinimized(); });
	ProcessEvents();
	QTextBlock block = edit->document()->lastBlock();
	while (block.isValid() && block.text().size() < (int)kUnbroken.size())
		block = block.previous();
	ASSERT_TRUE(block.isValid());
	QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, block.text());
	qsizetype longest = 0;
	for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
		from = to, to = breaks.toNextBoundary()) {
		longest = std::max(longest, to - from);
	}
	EXPECT_LE(longest, 300) << "the line reaches Qt's layout in one piece";
	ASSERT_NE(block.layout(), nullptr);
	EXPECT_GT(block.layout()->lineCount(), 10) << "the unbroken line is not wrapped";
	for (int i = 0; i < block.layout()->lineCount(); i++)
		EXPECT_LE(block.layout()->lineAt(i).naturalTextWidth(), edit->viewport()->width());
	std::string transcript = view->Text();
	size_t at = transcript.rfind(last);
	ASSERT_NE(at, std::string::npos);
	view->Select((int32)at, (int32)(at + last.size() - 100 + kUnbroken.size()));
	edit->copy();
	EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
		std::to_string(kLines - 1) + kUnbroken);
	EXPECT_TRUE(session.DisconnectAnswers());
}
