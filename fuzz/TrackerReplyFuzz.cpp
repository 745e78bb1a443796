/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A tracker's reply through the tracker client's reader: the greeting, every block header and
// every server entry, with counts and sizes that may lie. The bytes come through a connected
// socket pair whose far end is closed after them, as a tracker that hangs up; the reports go to
// a looper that drops them.

#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

#include <Looper.h>
#include <Messenger.h>

#include "TrackerFetch.h"


namespace {

const size_t kMaxInput = 65536;

}	// namespace


class TrackerReplyFeeder {
public:
	static void
	Feed(const uint8* data, size_t size)
	{
		int ends[2];
		if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
			abort();
		if (size > 0 && write(ends[1], data, size) != (ssize_t)size)
			abort();
		close(ends[1]);

		// A sink of each input's own, quit and its thread ended before the next: one left
		// running until the program exits races with the kit's tables as they go.
		BLooper* sink = new BLooper("tracker sink");
		sink->Run();
		_Read(ends[0], BMessenger(sink));
		sink->Lock();
		sink->Quit();
	}

private:
	static void
	_Read(int socket, const BMessenger& sink)
	{
		TrackerFetch::Limits limits;
		limits.idleTimeout = 1000000;
		limits.maxServers = 2000;
		limits.maxBytes = 32768;
		TrackerFetch fetch("127.0.0.1", sink, limits);
		fetch.Socket().SetTo(socket);
		fetch._ReadReply();
		if (fetch.fPosted > limits.maxServers)
			abort();
	}
};


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > kMaxInput)
		return 0;
	TrackerReplyFeeder::Feed(data, size);
	return 0;
}
