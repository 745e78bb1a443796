/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FlattenedFileReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <Errors.h>

#include "HotlineProtocol.h"

namespace {

const size_t kSkipPiece = 512;

}


FlattenedFileReader::FlattenedFileReader(Receiver receiver, uint32 announcedSize)
	:
	fReceiver(std::move(receiver)),
	fAnnouncedSize(announcedSize),
	fDataSize(0),
	fRemaining(0),
	fReady(false)
{
}


// The fork count is not trusted either: the forks are read in order until
// the data fork. A first fork typed "DATA" is taken as the data fork (some
// servers send no information fork); otherwise the first fork is skipped as
// the information fork and the second is the data fork, whatever its type.
status_t
FlattenedFileReader::ReadHeaders()
{
	uint8 header[kObjectHeaderSize];
	if (!_ReceiveFull(header, sizeof(header)))
		return B_IO_ERROR;
	if (memcmp(header, "FILP", 4) != 0)
		return B_BAD_DATA;

	char type[4];
	uint32 length;
	status_t status = _ReadForkHeader(type, &length);
	if (status != B_OK)
		return status;
	if (memcmp(type, "DATA", 4) != 0) {
		if (length > kMaxInfoForkSize)
			return B_BAD_DATA;
		if (!_Skip(length))
			return B_IO_ERROR;
		status = _ReadForkHeader(type, &length);
		if (status != B_OK)
			return status;
	}

	if (fAnnouncedSize != 0 && length > fAnnouncedSize)
		return B_BAD_DATA;
	fDataSize = length;
	fRemaining = length;
	fReady = true;
	return B_OK;
}


ssize_t
FlattenedFileReader::ReadData(void* buffer, size_t size)
{
	if (!fReady)
		return -1;
	if (fRemaining == 0)
		return 0;
	size_t wanted = std::min<size_t>(size, fRemaining);
	if (wanted == 0)
		return 0;
	ssize_t received = fReceiver(buffer, wanted);
	if (received <= 0)
		return -1;
	// A receiver that claims more than it was asked for is held to the ask.
	size_t got = std::min<size_t>((size_t)received, wanted);
	fRemaining -= (uint32)got;
	return (ssize_t)got;
}


bool
FlattenedFileReader::_ReceiveFull(uint8* buffer, size_t size)
{
	size_t done = 0;
	while (done < size) {
		ssize_t received = fReceiver(buffer + done, size - done);
		if (received <= 0)
			return false;
		done += std::min<size_t>((size_t)received, size - done);
	}
	return true;
}


bool
FlattenedFileReader::_Skip(uint32 size)
{
	uint8 piece[kSkipPiece];
	while (size > 0) {
		size_t wanted = std::min<size_t>(size, sizeof(piece));
		if (!_ReceiveFull(piece, wanted))
			return false;
		size -= (uint32)wanted;
	}
	return true;
}


status_t
FlattenedFileReader::_ReadForkHeader(char type[4], uint32* length)
{
	uint8 header[kForkHeaderSize];
	if (!_ReceiveFull(header, sizeof(header)))
		return B_IO_ERROR;
	memcpy(type, header, 4);
	*length = HotlineRead32(header + 12);
	return B_OK;
}
