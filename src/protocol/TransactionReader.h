/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Takes the bytes of a server's transaction stream in, in any split, and hands
 * out whole transactions. No socket and no thread: the receive loop reads into
 * Room() and calls Received(); a test or a fuzz target calls Feed(). Either
 * way, Next() then takes out every transaction that is whole, before more
 * bytes are given: a buffer full of whole transactions has no room left.
 *
 * The buffer holds what has arrived and grows with a transaction only as far
 * as its bytes really arrive, up to the header and kMaxPayloadSize; after a
 * large transaction it shrinks back. A header announcing more than that
 * breaks the stream for good.
 */
#ifndef TRANSACTION_READER_H
#define TRANSACTION_READER_H

#include <cstddef>

#include <SupportDefs.h>

#include "HotlineProtocol.h"

// The largest payload a transaction may announce (a listing of some hundred
// thousand files); a larger announcement is taken as a broken connection.
const uint32 kMaxPayloadSize = 8 * 1024 * 1024;

class TransactionReader {
public:
	// One whole transaction; its payload lies in the reader's buffer and stays
	// valid until the reader is next given bytes. Handlers may change the
	// payload's bytes in place.
	struct Transaction {
		uint32 type;
		uint32 trans;
		uint32 error;
		uint16 paramCount;
		uint8* payload;
		uint32 payloadLength;

		// See HotlineIterateParams().
		template<typename Visitor>
		void IterateParams(Visitor&& visitor) const
		{
			HotlineIterateParams(payload, payloadLength, visitor);
		}
	};

	TransactionReader();
	~TransactionReader();

	TransactionReader(const TransactionReader&) = delete;
	TransactionReader& operator=(const TransactionReader&) = delete;

	// Where the next bytes go, at most *room of them; null when the
	// stream is broken or no memory is left.
	uint8* Room(size_t* room);
	// Takes count bytes written at Room().
	void Received(size_t count);
	// Copies in as many of the bytes as there is room for and returns
	// how many.
	size_t Feed(const uint8* data, size_t length);

	// The next whole transaction, if there is one.
	bool Next(Transaction* transaction);
	bool IsBroken() const { return fBroken; }

private:
	bool _Reserve(size_t capacity);
	void _Compact();
	size_t _Pending() const { return fEnd - fStart; }
	// The size of the transaction at fStart, once its header is in;
	// 0 before. Breaks the stream on an oversized announcement.
	size_t _WholeSize();

	uint8* fBuffer;
	size_t fCapacity;
	size_t fStart;
	size_t fEnd;
	bool fBroken;
};

#endif // TRANSACTION_READER_H
