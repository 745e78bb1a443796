/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The client's receive path against its limit: a stream of chat transactions
// read, handled and posted to a target looper that drops them, beside its
// limit, the same number of chat-shaped notifications (the same fields and
// text) built and posted to the same kind of looper through the kit, and
// beside plain recv() of the same bytes into one buffer over the same kind of
// loopback connection.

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

#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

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

}	// namespace


BENCHMARK(BM_ClientReceivePath)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPost)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecv)->UseManualTime()->Unit(benchmark::kMillisecond);


int
main(int argc, char** argv)
{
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
	return 0;
}
