/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransactionReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>


namespace {

// Many short transactions fit at once, so that one receive takes them all;
// up to this size the buffer is kept between transactions.
const size_t kBufferCapacity = 64 * 1024;

}	// namespace


TransactionReader::TransactionReader()
	:
	fBuffer(nullptr),
	fCapacity(0),
	fStart(0),
	fEnd(0),
	fBroken(false)
{
}


TransactionReader::~TransactionReader()
{
	free(fBuffer);
}


uint8*
TransactionReader::Room(size_t* room)
{
	*room = 0;
	if (fBroken)
		return nullptr;
	_Compact();
	if (fEnd == fCapacity) {
		size_t whole = _WholeSize();
		if (fBroken)
			return nullptr;
		// Full of whole transactions: they have to be taken out first.
		if (fCapacity > 0 && whole <= fEnd)
			return fBuffer + fEnd;
		// Otherwise one larger than the buffer fills it: grow towards its
		// size, as far as its bytes have come.
		size_t wanted = std::max(kBufferCapacity, std::min(whole, fCapacity * 2));
		if (!_Reserve(wanted))
			return nullptr;
	}
	*room = fCapacity - fEnd;
	return fBuffer + fEnd;
}


void
TransactionReader::Received(size_t count)
{
	fEnd += std::min(count, fCapacity - fEnd);
}


size_t
TransactionReader::Feed(const uint8* data, size_t length)
{
	size_t room;
	uint8* into = Room(&room);
	if (into == nullptr)
		return 0;
	size_t count = std::min(room, length);
	memcpy(into, data, count);
	Received(count);
	return count;
}


bool
TransactionReader::Next(Transaction* transaction)
{
	size_t whole = _WholeSize();
	if (whole == 0 || whole > _Pending())
		return false;
	uint8* header = fBuffer + fStart;
	transaction->type = HotlineRead32(header + offsetof(HotlineHeader, type));
	transaction->trans = HotlineRead32(header + offsetof(HotlineHeader, trans));
	transaction->error = HotlineRead32(header + offsetof(HotlineHeader, flags));
	transaction->paramCount = HotlineRead16(header + offsetof(HotlineHeader, paramCount));
	transaction->payload = header + kHeaderSize;
	transaction->payloadLength = (uint32)(whole - kHeaderSize);
	fStart += whole;
	return true;
}


// #pragma mark - private


bool
TransactionReader::_Reserve(size_t capacity)
{
	if (capacity == fCapacity)
		return true;
	uint8* resized = static_cast<uint8*>(realloc(fBuffer, capacity));
	if (resized == nullptr)
		return false;
	fBuffer = resized;
	fCapacity = capacity;
	return true;
}


// Moves what is left to the front, and gives back a large buffer once the
// transaction that needed it is gone.
void
TransactionReader::_Compact()
{
	if (fStart == 0)
		return;
	size_t pending = _Pending();
	if (pending > 0)
		memmove(fBuffer, fBuffer + fStart, pending);
	fStart = 0;
	fEnd = pending;
	if (fCapacity > kBufferCapacity && pending <= kBufferCapacity)
		_Reserve(kBufferCapacity);
}


// The payload size is the total size less the two bytes of the parameter
// count, which the header already holds.
size_t
TransactionReader::_WholeSize()
{
	if (_Pending() < kHeaderSize)
		return 0;
	uint32 totalSize = HotlineRead32(fBuffer + fStart + offsetof(HotlineHeader, totalSize));
	uint32 payload = totalSize >= 2 ? totalSize - 2 : totalSize;
	if (payload > kMaxPayloadSize) {
		fBroken = true;
		return 0;
	}
	return kHeaderSize + payload;
}
