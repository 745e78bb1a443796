/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes as the parameters of a folder listing's reply: entries of any length whose
// name lengths, types and sizes may lie, among parameters of other kinds. The bytes are framed
// as one reply to the pending listing request and routed to the listing handler.

#include <vector>

#include "HotlineClientFeeder.h"


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > kMaxPayloadSize - 2)
		return 0;
	uint32 totalSize = (uint32)size + 2;
	std::vector<uint8> reply = {
		0x00, 0x01, 0x00, 0x00,
		0x00, 0x00, 0x00, HotlineClientFeeder::kFileListTrans,
		0x00, 0x00, 0x00, 0x00,
		(uint8)(totalSize >> 24), (uint8)(totalSize >> 16), (uint8)(totalSize >> 8),
			(uint8)totalSize,
		(uint8)(totalSize >> 24), (uint8)(totalSize >> 16), (uint8)(totalSize >> 8),
			(uint8)totalSize,
		0x00, 0x00
	};
	reply.insert(reply.end(), data, data + size);
	HotlineClientFeeder feeder;
	feeder.Feed(reply.data(), reply.size(), reply.size());
	return 0;
}
