/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WireDecoder.h"


WireDecoder::WireDecoder(uint32_t maxPayload)
	:
	fStart(0),
	fMaxPayload(maxPayload),
	fFailed(false)
{
}


void
WireDecoder::Feed(const uint8_t* bytes, size_t length)
{
	// Consumed bytes are dropped here, not in Next or Take, so leftovers move at most once per
	// feed.
	_Compact();
	fBuffer.insert(fBuffer.end(), bytes, bytes + length);
}


bool
WireDecoder::Next(WireTransaction* out)
{
	if (fFailed || Buffered() < kWireHeaderSize)
		return false;
	const uint8_t* header = fBuffer.data() + fStart;
	// Checked before waiting for the payload, so an oversized announcement fails at once. With a
	// limit of 100, a total of 102 passes and 103 fails.
	if (WireRead32(header + 12) > fMaxPayload + 2) {
		fFailed = true;
		return false;
	}
	size_t payloadLength = _PayloadLength(header);
	size_t length = kWireHeaderSize + payloadLength;
	// Nothing is consumed yet, so a later call starts again from the same header.
	if (Buffered() < length)
		return false;

	WireTransaction transaction;
	transaction.flags = header[0];
	transaction.isReply = header[1];
	transaction.type = WireRead16(header + 2);
	transaction.id = WireRead32(header + 4);
	transaction.error = WireRead32(header + 8);
	transaction.totalSize = WireRead32(header + 12);
	transaction.dataSize = WireRead32(header + 16);
	transaction.paramCount = WireRead16(header + 20);
	transaction.params = WireParseParams(header + kWireHeaderSize, payloadLength);
	transaction.raw.assign(header, header + length);
	fStart += length;
	*out = std::move(transaction);
	return true;
}


bool
WireDecoder::Take(size_t count, std::vector<uint8_t>* out)
{
	// When too few bytes are buffered, out and the read position stay as they were.
	if (Buffered() < count)
		return false;
	const uint8_t* begin = fBuffer.data() + fStart;
	out->assign(begin, begin + count);
	fStart += count;
	return true;
}


size_t
WireDecoder::_PayloadLength(const uint8_t* header) const
{
	// totalSize counts the parameter count word, which sits in the header.
	uint32_t totalSize = WireRead32(header + 12);
	// A total of 10 leaves 8 bytes after the header; 0 or 1 stays as is, since subtracting would
	// wrap around.
	return totalSize >= 2 ? totalSize - 2 : totalSize;
}


void
WireDecoder::_Compact()
{
	if (fStart == 0)
		return;
	fBuffer.erase(fBuffer.begin(), fBuffer.begin() + fStart);
	fStart = 0;
}
