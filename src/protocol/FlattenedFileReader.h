/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Reads a flattened file object ("FILP") off a download's transfer
 * connection: the object header, the information fork (skipped) and the data
 * fork's header, then the data fork piece by piece. Nothing after the data
 * fork is read, so a trailing resource-fork header and a server that keeps
 * the socket open change nothing.
 *
 * The server is not trusted: the tag must be "FILP", an information fork
 * above kMaxInfoForkSize is refused, and so is a data fork longer than the
 * transfer size the server announced for the download.
 */
#ifndef FLATTENED_FILE_READER_H
#define FLATTENED_FILE_READER_H

#include <functional>

#include <SupportDefs.h>

class FlattenedFileReader {
public:
	// Receives at most size bytes; 0 when the stream has ended, B_TIMED_OUT
	// when the peer went silent, another negative code when it failed.
	typedef std::function<ssize_t(void* buffer, size_t size)> Receiver;

	static const uint32 kObjectHeaderSize = 24;
	static const uint32 kForkHeaderSize = 16;
	// The fork holds the name (up to 255 bytes), a comment and 72 fixed
	// bytes; anything far above that is not an information fork.
	static const uint32 kMaxInfoForkSize = 65536;

	// An announced size of 0 (no size in the reply) bounds nothing.
	FlattenedFileReader(Receiver receiver, uint32 announcedSize);

	// B_OK when the data fork begins; B_IO_ERROR when the stream ended
	// early, B_BAD_DATA when the headers are not a file object.
	status_t ReadHeaders();
	uint32 DataSize() const { return fDataSize; }
	uint32 Remaining() const { return fRemaining; }
	// Reads no more than length bytes of the data fork, whatever its header said.
	void LimitData(uint32 length) { fRemaining = fRemaining < length ? fRemaining : length; }
	// The next piece of the data fork (at most size bytes): its length, 0
	// once the fork is complete, or -1 when the stream ended before.
	ssize_t ReadData(void* buffer, size_t size);
	// Why ReadHeaders or ReadData failed, for the user; empty before that.
	const char* ErrorText() const { return fError; }

private:
	bool _ReceiveFull(uint8* buffer, size_t size, const char* endError);
	status_t _Fail(status_t status, const char* error);
	void _ReceiveFailed(ssize_t result, const char* endError);
	bool _Skip(uint32 size);
	bool _ReadForkHeader(char type[4], uint32* length);

	Receiver fReceiver;
	uint32 fAnnouncedSize;
	uint32 fDataSize;
	uint32 fRemaining;
	bool fReady;
	const char* fError;
};

#endif // FLATTENED_FILE_READER_H
