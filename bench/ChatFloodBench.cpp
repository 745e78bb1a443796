/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A server that sends chat as fast as the connection takes it, against the program's main
// window (with its chat and users windows) for a given time (60 s unless an argument says
// otherwise): the peak resident memory beside the memory before the flood, the chat lines
// the server got out, and how long the main window took to answer at worst (asked every
// half second). Run it on a Release build.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <Application.h>
#include <Window.h>

#include "BenchSupport.h"
#include "ConnectWindow.h"
#include "HotlineWire.h"
#include "MainWindow.h"
#include "ScriptedServer.h"

namespace {

const uint16 kChat = 106;
const uint16 kLogin = 107;

std::vector<uint8_t>
ChatBlock(int first, int count)
{
	std::vector<uint8_t> block;
	for (int i = first; i < first + count; i++) {
		std::vector<uint8_t> one = WireEncode(WireRequest(kChat, {WireText(101,
			"\r       flood:  line " + std::to_string(i) + " of a server that never stops")}));
		block.insert(block.end(), one.begin(), one.end());
	}
	return block;
}

BWindow*
WindowTitled(const char* title)
{
	for (BWindow* window : BWindow::_Windows()) {
		if (strcmp(window->Title(), title) == 0)
			return window;
	}
	return nullptr;
}

// How long the main window takes to bring the minimised chat window back, in ms.
double
AnswerMs(MainWindow* window, BWindow* chat)
{
	chat->Minimize(true);
	bench::RunUntil([&] { return chat->IsMinimized(); }, 10000);
	double start = bench::NowMs();
	window->PostMessage(kMsgToolChat);
	bench::RunUntil([&] { return !chat->IsMinimized(); }, 10000);
	return bench::NowMs() - start;
}

} // namespace

int
main(int argc, char** argv)
{
	bench::UseOffscreenByDefault();
	double seconds = argc > 1 ? atof(argv[1]) : 60;
	new BApplication("application/x-vnd.Quillfen-bench");
	MainWindow* window = new MainWindow();
	window->Show();
	BWindow* chat = nullptr;
	bench::RunUntil([&] { return (chat = WindowTitled("Chat")) != nullptr; });

	ScriptedServer server;
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	request.AddString("login", "");
	request.AddString("password", "");
	window->PostMessage(&request);
	WireTransaction login;
	std::vector<uint8_t> handshake;
	if (!bench::RunUntil([&] { return server.WaitConnection(10); }, 5000)
		|| !server.ReadHandshake(&handshake) || !server.AnswerHandshake()
		|| !server.WaitForTransaction(kLogin, &login)
		|| !server.SendTransaction(WireReply(login.id, 0, {WireText(162, "Flood"),
			WireInt16(160, 190)}))) {
		fprintf(stderr, "the login did not go through\n");
		return 1;
	}
	bench::RunUntil([] { return false; }, 500);
	double before = bench::ResidentMiB();

	std::atomic<bool> stop{false};
	std::atomic<int> sent{0};
	std::thread flood([&] {
		const int kPerBlock = 500;
		for (int first = 0; !stop; first += kPerBlock) {
			if (!server.Send(ChatBlock(first, kPerBlock)))
				break;
			sent = first + kPerBlock;
		}
	});
	double peak = before;
	double worstAnswer = 0;
	double end = bench::NowMs() + seconds * 1000;
	while (bench::NowMs() < end) {
		double slice = bench::NowMs() + 500;
		bench::RunUntil([&] {
			peak = std::max(peak, bench::ResidentMiB());
			return bench::NowMs() > slice;
		});
		worstAnswer = std::max(worstAnswer, AnswerMs(window, chat));
	}
	stop = true;
	window->PostMessage(kMsgToolDisconnect);
	flood.join();
	printf("chat flood for %.0f s: peak resident %.1f MiB, %.1f MiB before the flood; "
		"%d lines sent; the main window answered within %.0f ms at worst\n", seconds, peak,
		before, sent.load(), worstAnswer);
	bench::PrintRow("peak resident during the flood", "MiB", peak, "before the flood", before);
	fflush(stdout);
	_exit(0);
}
