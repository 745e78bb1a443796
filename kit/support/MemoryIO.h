/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MEMORY_IO_H
#define _MEMORY_IO_H

#include <PositionIO.h>

// A fixed block of memory seen as a stream; it does not own the memory. The const form
// refuses writes.
class BMemoryIO : public BPositionIO {
public:
	BMemoryIO(void* data, size_t length);
	BMemoryIO(const void* data, size_t length);

	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override { return fPosition; }
	status_t GetSize(off_t* size) const override;

private:
	char* fData;
	size_t fLength;
	off_t fPosition;
	bool fReadOnly;
};

#endif // _MEMORY_IO_H
