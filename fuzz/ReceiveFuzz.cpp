/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes through the transaction reader, as the receive loop drives
// it: fed in pieces, every whole transaction taken out after each piece, and
// every parameter walked. The first byte sets the size of the pieces. The
// same bytes fed in one go must give the same transactions, and no
// transaction may exceed the payload bound.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TransactionReader.h"


namespace {

struct Taken {
	uint32	type;
	uint32	trans;
	uint32	error;
	uint16	paramCount;
	uint32	length;

	bool
	operator==(const Taken& other) const
	{
		return type == other.type && trans == other.trans && error == other.error
			&& paramCount == other.paramCount && length == other.length;
	}
};


std::vector<Taken>
Read(const uint8* data, size_t size, size_t chunk)
{
	TransactionReader reader;
	std::vector<Taken> taken;
	while (size > 0) {
		size_t fed = reader.Feed(data, std::min(size, chunk));
		data += fed;
		size -= fed;
		TransactionReader::Transaction transaction;
		while (reader.Next(&transaction)) {
			if (transaction.payloadLength > kMaxPayloadSize)
				abort();
			size_t walked = 0;
			transaction.IterateParams([&](uint16, uint8* bytes, uint16 length) {
				// Handlers change parameters in place: every byte must be ours.
				memset(bytes, 0x5A, length);
				walked += kParamHeaderSize + length;
				return true;
			});
			if (walked > transaction.payloadLength)
				abort();
			taken.push_back({transaction.type, transaction.trans, transaction.error,
				transaction.paramCount, transaction.payloadLength});
		}
		if (fed == 0)
			break;
	}
	return taken;
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	size_t chunk = data[0] == 0 ? size : data[0];
	data++;
	size--;
	if (!(Read(data, size, chunk) == Read(data, size, size + 1)))
		abort();
	return 0;
}
