/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes through the client's receive path: header and payload
// stages, reply routing against pending requests of every kind, and every
// handler. The first byte sets how many bytes arrive at a time.

#include <algorithm>
#include <cstring>

#include "HotlineClient.h"


class HotlineStreamFeeder {
public:
	static void
	Feed(const uint8* data, size_t size)
	{
		if (size == 0)
			return;
		size_t chunk = data[0] == 0 ? size : data[0];
		data++;
		size--;

		// No target and no socket: notifications and requests go nowhere.
		HotlineClient client(nullptr);
		client.fConnected = true;
		client.fLoginTrans = 1;
		client._AddTask(1, HotlineClient::kTaskLogin, nullptr, nullptr);
		client._AddTask(2, HotlineClient::kTaskUserList, nullptr, nullptr);
		client._AddTask(3, HotlineClient::kTaskFileList, "Docs//Old/", nullptr);
		client._AddTask(4, HotlineClient::kTaskUserInfo, nullptr, nullptr);
		client._AddTask(5, HotlineClient::kTaskDownload, "Docs/readme.txt", nullptr);
		client._AddTask(6, HotlineClient::kTaskUpload, "a.txt", "/tmp/a.txt");
		client._AddTask(7, HotlineClient::kTaskBanner, nullptr, nullptr);
		client.fTransID = 8;
		client._ResetBuffer();

		while (size > 0) {
			size_t count = std::min({size, chunk, (size_t)client.fBufferNeeded});
			memcpy(client.fBuffer + client.fBufferPos, data, count);
			if (!client._Received(count))
				return;
			data += count;
			size -= count;
		}
	}
};


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	HotlineStreamFeeder::Feed(data, size);
	return 0;
}
