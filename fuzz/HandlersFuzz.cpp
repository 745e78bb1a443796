/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes through the client's routing and every handler: server transactions of
// every type and replies to pending requests of every kind (login, user list, listing,
// download, upload, banner, private chat create, join and invite), as a server sends them
// after the handshake, private chat invitations, members and subjects among them. The first
// byte sets the size of the pieces the reader is given.

#include "HotlineClientFeeder.h"


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	size_t chunk = data[0] == 0 ? size : data[0];
	HotlineClientFeeder feeder;
	feeder.Feed(data + 1, size - 1, chunk);
	return 0;
}
