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
const char* const kEndedEarly = "the connection ended before the file began";

}


FlattenedFileReader::FlattenedFileReader(Receiver receiver, uint32 announcedSize)
	:
	fReceiver(std::move(receiver)),
	fAnnouncedSize(announcedSize),
	fDataSize(0),
	fRemaining(0),
	fReady(false),
	fError("")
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
	if (!_ReceiveFull(header, sizeof(header), kEndedEarly))
		return B_IO_ERROR;
	if (memcmp(header, "FILP", 4) != 0)
		return _Fail(B_BAD_DATA, "the server did not send a file");

	char type[4];
	uint32 length;
	if (!_ReadForkHeader(type, &length))
		return B_IO_ERROR;
	if (memcmp(type, "DATA", 4) != 0) {
		if (length > kMaxInfoForkSize)
			return _Fail(B_BAD_DATA, "the file's information fork is too large");
		if (!_Skip(length) || !_ReadForkHeader(type, &length))
			return B_IO_ERROR;
	}

	if (fAnnouncedSize != 0 && length > fAnnouncedSize)
		return _Fail(B_BAD_DATA, "the server sent a file larger than it announced");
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
	if (received <= 0) {
		_ReceiveFailed(received, "the connection ended in the middle of the file");
		return -1;
	}
	// A receiver that claims more than it was asked for is held to the ask.
	size_t got = std::min<size_t>((size_t)received, wanted);
	fRemaining -= (uint32)got;
	return (ssize_t)got;
}


bool
FlattenedFileReader::_ReceiveFull(uint8* buffer, size_t size, const char* endError)
{
	size_t done = 0;
	while (done < size) {
		ssize_t received = fReceiver(buffer + done, size - done);
		if (received <= 0) {
			_ReceiveFailed(received, endError);
			return false;
		}
		done += std::min<size_t>((size_t)received, size - done);
	}
	return true;
}


status_t
FlattenedFileReader::_Fail(status_t status, const char* error)
{
	fError = error;
	return status;
}


void
FlattenedFileReader::_ReceiveFailed(ssize_t result, const char* endError)
{
	if (result == B_TIMED_OUT)
		fError = "the server stopped sending";
	else if (result == 0)
		fError = endError;
	else
		fError = "the connection broke";
}


bool
FlattenedFileReader::_Skip(uint32 size)
{
	uint8 piece[kSkipPiece];
	while (size > 0) {
		size_t wanted = std::min<size_t>(size, sizeof(piece));
		if (!_ReceiveFull(piece, wanted, kEndedEarly))
			return false;
		size -= (uint32)wanted;
	}
	return true;
}


bool
FlattenedFileReader::_ReadForkHeader(char type[4], uint32* length)
{
	uint8 header[kForkHeaderSize];
	if (!_ReceiveFull(header, sizeof(header), kEndedEarly))
		return false;
	memcpy(type, header, 4);
	*length = HotlineRead32(header + 12);
	return true;
}
