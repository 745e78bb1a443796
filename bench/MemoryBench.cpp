/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Resident memory of the program with its main, chat and users windows: idle, then after
// 1,000 users and 10,000 chat lines have come through the main window as the client's
// notifications. The figure is the loaded size, the limit the idle size of the same process.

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

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	std::vector<double> idle;
	std::vector<double> loaded;
	for (int i = 0; i < 3; i++) {
		Sizes sizes = Round();
		idle.push_back(sizes.idle);
		loaded.push_back(sizes.loaded);
	}
	bench::PrintRow("resident, 1k users + 10k chat lines", "MiB", bench::Median(loaded),
		"the same program idle", bench::Median(idle));
	return 0;
}
