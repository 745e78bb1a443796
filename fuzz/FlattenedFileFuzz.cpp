/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A download's transfer stream through the flattened file object reader: the object and fork
// headers, the skipped information fork and the data fork. The first byte sets how many bytes
// each receive hands over at most, the next four the transfer size the server announced; the
// rest is the stream. The reader must never hand out more data than the fork it accepted, nor
// accept a fork larger than the announcement.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Errors.h>

#include "FlattenedFileReader.h"


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 5)
		return 0;
	size_t chunk = data[0] == 0 ? 65536 : data[0];
	uint32 announced = ((uint32)data[1] << 24) | ((uint32)data[2] << 16)
		| ((uint32)data[3] << 8) | data[4];
	const uint8* stream = data + 5;
	size_t left = size - 5;

	FlattenedFileReader reader([&](void* buffer, size_t wanted) -> ssize_t {
		size_t count = std::min({wanted, chunk, left});
		memcpy(buffer, stream, count);
		stream += count;
		left -= count;
		return (ssize_t)count;
	}, announced);
	if (reader.ReadHeaders() != B_OK)
		return 0;
	if (announced != 0 && reader.DataSize() > announced)
		abort();

	uint8 piece[16384];
	uint64 total = 0;
	while (true) {
		ssize_t got = reader.ReadData(piece, sizeof(piece));
		if (got <= 0)
			break;
		total += (uint64)got;
	}
	if (total > reader.DataSize() || total + reader.Remaining() != reader.DataSize())
		abort();
	return 0;
}
