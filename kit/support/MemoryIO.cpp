/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <MemoryIO.h>

#include <cstring>

// Reads and writes a caller's memory block, which must outlive this object. ReadAt() and WriteAt()
// clip to the block and leave fPosition alone; the inherited Read() and Write() call them and then
// advance through Seek(). The block never grows.
BMemoryIO::BMemoryIO(void* data, size_t length)
	:
	fData(static_cast<char*>(data)),
	fLength(length),
	fPosition(0),
	fReadOnly(false)
{
}

BMemoryIO::BMemoryIO(const void* data, size_t length)
	:
	fData(const_cast<char*>(static_cast<const char*>(data))),
	fLength(length),
	fPosition(0),
	fReadOnly(true)
{
}

ssize_t
BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if ((size_t)position >= fLength)
		return 0;
	// With 10 bytes, position 8 and size 5, only 2 bytes are copied and 2 is returned.
	size_t count = fLength - (size_t)position;
	if (size < count)
		count = size;
	memcpy(buffer, fData + position, count);
	return (ssize_t)count;
}

ssize_t
BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fReadOnly)
		return B_NOT_ALLOWED;
	if (buffer == nullptr || position < 0)
		return B_BAD_VALUE;
	if ((size_t)position >= fLength)
		return 0;
	size_t count = fLength - (size_t)position;
	if (size < count)
		count = size;
	memcpy(fData + position, buffer, count);
	return (ssize_t)count;
}

off_t
BMemoryIO::Seek(off_t position, uint32 seekMode)
{
	off_t base = 0;
	if (seekMode == SEEK_CUR)
		base = fPosition;
	else if (seekMode == SEEK_END)
		base = (off_t)fLength;
	else if (seekMode != SEEK_SET)
		return B_BAD_VALUE;
	// Only a negative target is refused. A position past the end is kept, and reads or writes
	// there return 0.
	if (base + position < 0)
		return B_BAD_VALUE;
	fPosition = base + position;
	return fPosition;
}

status_t
BMemoryIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	*size = (off_t)fLength;
	return B_OK;
}
