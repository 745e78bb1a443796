/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The client's receive path against its limits: a stream of chat transactions
// read, handled and posted to a target looper that drops them, beside the same
// number of chat-shaped notifications (the same fields and text) built and
// posted to the same kind of looper through the kit, and beside plain recv()
// of the same bytes into one buffer over the same kind of loopback connection.
// Its true limit: the client posting to a window (as it posts to the main
// window) beside a bare reader of the same stream that takes each chat's text
// from its transaction and posts it to a bare widget, both on the GUI thread
// of one application.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include "BenchSupport.h"

#include "HotlineClient.h"
#include "HotlineWire.h"
#include "ScriptedServer.h"


namespace {

const int kChatsPerStream = 20000;
const char* kChatLine = "\r        Alice:  a chat line of ordinary length, as people type them";

using Clock = std::chrono::steady_clock;


std::vector<uint8_t>
ChatStream()
{
	std::vector<uint8_t> stream;
	WireTransaction chat = WireRequest(106, {WireText(101, kChatLine),
		WireInt16(114, 0)});
	std::vector<uint8_t> one = WireEncode(chat);
	for (int i = 0; i < kChatsPerStream; i++)
		stream.insert(stream.end(), one.begin(), one.end());
	// The end of the stream: the one notification the target waits for.
	std::vector<uint8_t> quit = WireEncode(WireRequest(111, {WireText(101, "end")}));
	stream.insert(stream.end(), quit.begin(), quit.end());
	return stream;
}


const std::vector<uint8_t>&
Stream()
{
	static const std::vector<uint8_t> stream = ChatStream();
	return stream;
}


// Drops every notification; tells the benchmark when the end has come.
class DroppingLooper : public BLooper {
public:
	DroppingLooper()
		:
		BLooper("dropping target"),
		fEnded(false)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kHLPoliteQuit)
			return;
		std::lock_guard<std::mutex> lock(fLock);
		fEnded = true;
		fChanged.notify_all();
	}

	void WaitForEnd()
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait(lock, [this] { return fEnded; });
		fEnded = false;
	}

private:
	std::mutex				fLock;
	std::condition_variable	fChanged;
	bool					fEnded;
};


// Every timed round of each, for their medians: one slow round on a busy
// machine must not decide the ratio.
std::vector<double> sClientSeconds;
std::vector<double> sPostSeconds;
std::vector<double> sRecvSeconds;
std::vector<double> sWindowSeconds;
std::vector<double> sBareSeconds;


double
Median(std::vector<double> rounds)
{
	if (rounds.empty())
		return 0;
	std::sort(rounds.begin(), rounds.end());
	return rounds[rounds.size() / 2];
}


void
BM_ClientReceivePath(benchmark::State& state)
{
	const std::vector<uint8_t>& stream = Stream();
	auto* target = new DroppingLooper;
	target->Run();
	for (auto _ : state) {
		ScriptedServer server;
		HotlineClient client(target);
		client.Connect("127.0.0.1", server.Port(), nullptr, nullptr, "Bench", 1);
		WireTransaction login;
		std::vector<uint8_t> handshake;
		if (!server.WaitConnection() || !server.ReadHandshake(&handshake)
			|| !server.AnswerHandshake() || !server.NextTransaction(&login)) {
			state.SkipWithError("no connection");
			break;
		}
		Clock::time_point start = Clock::now();
		server.Send(stream);
		target->WaitForEnd();
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(seconds);
		sClientSeconds.push_back(seconds);
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
	state.SetItemsProcessed(state.iterations() * kChatsPerStream);
	if (target->Lock())
		target->Quit();
}


// What the client does per chat line once it has read it: build the
// notification and post it, here without any socket.
void
BM_KitPost(benchmark::State& state)
{
	auto* target = new DroppingLooper;
	target->Run();
	BMessenger messenger(target);
	for (auto _ : state) {
		Clock::time_point start = Clock::now();
		std::thread poster([&] {
			for (int i = 0; i < kChatsPerStream; i++) {
				BMessage chat(kHLChatReceived);
				chat.AddString("text", kChatLine);
				chat.AddUInt32("chatRef", 0);
				messenger.SendMessage(&chat);
			}
			messenger.SendMessage(kHLPoliteQuit);
		});
		target->WaitForEnd();
		poster.join();
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(seconds);
		sPostSeconds.push_back(seconds);
	}
	state.SetItemsProcessed(state.iterations() * kChatsPerStream);
	if (target->Lock())
		target->Quit();
}


int
ConnectTo(uint16_t port)
{
	int socket = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
		close(socket);
		return -1;
	}
	return socket;
}


void
BM_PlainRecv(benchmark::State& state)
{
	const std::vector<uint8_t>& stream = Stream();
	std::vector<uint8_t> buffer(stream.size());
	for (auto _ : state) {
		ScriptedServer server;
		int socket = ConnectTo(server.Port());
		if (socket < 0 || !server.WaitConnection()) {
			state.SkipWithError("no connection");
			break;
		}
		Clock::time_point start = Clock::now();
		std::thread reader([&] {
			size_t received = 0;
			while (received < buffer.size()) {
				ssize_t count = recv(socket, buffer.data() + received, buffer.size() - received,
					0);
				if (count <= 0)
					break;
				received += (size_t)count;
			}
		});
		server.Send(stream);
		reader.join();
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		state.SetIterationTime(seconds);
		sRecvSeconds.push_back(seconds);
		close(socket);
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
	state.SetItemsProcessed(state.iterations() * kChatsPerStream);
}

// Counts the chats it is given, as a window would show them; the end stops the round.
class CountingWindow : public BWindow {
public:
	CountingWindow()
		:
		BWindow(BRect(10, 10, 200, 100), "receiving", B_TITLED_WINDOW, 0),
		fChats(0),
		fEnded(false)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kHLChatReceived && message->GetString("text") != nullptr)
			fChats++;
		else if (message->what == kHLPoliteQuit)
			fEnded = true;
		else
			BWindow::MessageReceived(message);
	}

	int32	fChats;
	bool	fEnded;
};


void
BM_ClientToWindow(benchmark::State& state)
{
	const std::vector<uint8_t>& stream = Stream();
	CountingWindow* window = new CountingWindow;
	window->Show();
	bench::Settle();
	for (auto _ : state) {
		ScriptedServer server;
		HotlineClient client(window);
		client.Connect("127.0.0.1", server.Port(), nullptr, nullptr, "Bench", 1);
		WireTransaction login;
		std::vector<uint8_t> handshake;
		if (!server.WaitConnection() || !server.ReadHandshake(&handshake)
			|| !server.AnswerHandshake() || !server.NextTransaction(&login)) {
			state.SkipWithError("no connection");
			break;
		}
		bench::Settle();
		window->fChats = 0;
		window->fEnded = false;
		Clock::time_point start = Clock::now();
		server.Send(stream);
		bench::RunUntil([window] { return window->fEnded; });
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		if (window->fChats != kChatsPerStream) {
			state.SkipWithError("chats lost");
			break;
		}
		state.SetIterationTime(seconds);
		sWindowSeconds.push_back(seconds);
	}
	state.SetItemsProcessed(state.iterations() * kChatsPerStream);
	if (window->Lock())
		window->Quit();
}


const QEvent::Type kChatEvent = QEvent::Type(QEvent::User + 1);
const QEvent::Type kEndEvent = QEvent::Type(QEvent::User + 2);

class ChatEvent : public QEvent {
public:
	ChatEvent(QString text) : QEvent(kChatEvent), fText(std::move(text)) {}
	QString fText;
};

class BareTarget : public QWidget {
public:
	int		fChats = 0;
	bool	fEnded = false;

protected:
	void customEvent(QEvent* event) override
	{
		if (event->type() == kChatEvent && !static_cast<ChatEvent*>(event)->fText.isEmpty())
			fChats++;
		else if (event->type() == kEndEvent)
			fEnded = true;
	}
};


uint32_t
Get32(const uint8_t* bytes)
{
	return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8
		| bytes[3];
}


uint16_t
Get16(const uint8_t* bytes)
{
	return (uint16_t)(bytes[0] << 8 | bytes[1]);
}


// The text field (101) of a transaction's fields, empty when there is none.
QString
TextOf(const uint8_t* fields, size_t size)
{
	if (size < 2)
		return QString();
	uint16_t count = Get16(fields);
	size_t at = 2;
	for (uint16_t i = 0; i < count && at + 4 <= size; i++) {
		uint16_t id = Get16(fields + at);
		uint16_t length = Get16(fields + at + 2);
		at += 4;
		if (at + length > size)
			break;
		if (id == 101)
			return QString::fromUtf8(reinterpret_cast<const char*>(fields + at), length);
		at += length;
	}
	return QString();
}


// Reads whole transactions out of the stream in 64 KiB receives and posts each chat's text,
// then the end, to the widget.
void
ReadBare(int socket, BareTarget* target)
{
	const size_t kHeader = 20;
	std::vector<uint8_t> buffer;
	std::vector<uint8_t> piece(64 * 1024);
	size_t start = 0;
	while (true) {
		ssize_t count = recv(socket, piece.data(), piece.size(), 0);
		if (count <= 0)
			break;
		buffer.erase(buffer.begin(), buffer.begin() + (ptrdiff_t)start);
		start = 0;
		buffer.insert(buffer.end(), piece.begin(), piece.begin() + count);
		while (buffer.size() - start >= kHeader) {
			const uint8_t* header = buffer.data() + start;
			size_t dataSize = Get32(header + 16);
			if (buffer.size() - start < kHeader + dataSize)
				break;
			uint16_t type = Get16(header + 2);
			if (type == 111) {
				QCoreApplication::postEvent(target, new QEvent(kEndEvent));
				return;
			}
			if (type == 106) {
				QCoreApplication::postEvent(target,
					new ChatEvent(TextOf(header + kHeader, dataSize)));
			}
			start += kHeader + dataSize;
		}
	}
}


void
BM_BareReaderToWidget(benchmark::State& state)
{
	BareTarget target;
	target.resize(190, 90);
	target.show();
	bench::Settle();
	for (auto _ : state) {
		ScriptedServer server;
		int socket = ConnectTo(server.Port());
		if (socket < 0 || !server.WaitConnection()) {
			state.SkipWithError("no connection");
			break;
		}
		target.fChats = 0;
		target.fEnded = false;
		Clock::time_point start = Clock::now();
		std::thread reader(ReadBare, socket, &target);
		server.Send(Stream());
		bench::RunUntil([&target] { return target.fEnded; });
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		reader.join();
		close(socket);
		if (target.fChats != kChatsPerStream) {
			state.SkipWithError("chats lost");
			break;
		}
		state.SetIterationTime(seconds);
		sBareSeconds.push_back(seconds);
	}
	state.SetItemsProcessed(state.iterations() * kChatsPerStream);
}

}	// namespace


BENCHMARK(BM_ClientReceivePath)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPost)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientToWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReaderToWidget)->UseManualTime()->Unit(benchmark::kMillisecond);


int
main(int argc, char** argv)
{
	bench::UseOffscreenByDefault();
	new BApplication("application/x-vnd.Quillfen-bench");
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	double client = Median(sClientSeconds);
	double post = Median(sPostSeconds);
	double plain = Median(sRecvSeconds);
	if (client > 0 && post > 0 && plain > 0) {
		double megabytes = Stream().size() / 1e6;
		printf("\nMedian rounds, %d chat transactions (%.2f MB):\n", kChatsPerStream,
			megabytes);
		printf("  receive path   %8.1f MB/s  %10.0f transactions/s\n",
			megabytes / client, kChatsPerStream / client);
		printf("  kit post (limit)            %10.0f messages/s\n",
			kChatsPerStream / post);
		printf("  plain recv     %8.1f MB/s  %10.0f transactions/s\n",
			megabytes / plain, kChatsPerStream / plain);
		printf("  receive path / kit post = %.3f (goal 0.8)\n", post / client);
		printf("  receive path / plain recv = %.3f\n", plain / client);
	}
	double window = Median(sWindowSeconds);
	double bare = Median(sBareSeconds);
	if (window > 0 && bare > 0) {
		printf("  receive path to a window    %10.0f transactions/s\n", kChatsPerStream / window);
		printf("  bare reader to a bare widget (limit) %10.0f transactions/s\n",
			kChatsPerStream / bare);
		printf("  receive path to a window / bare reader = %.3f (time, goal 1.1)\n",
			window / bare);
	}
	return 0;
}
