/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WakePipe.h"

#include <fcntl.h>
#include <unistd.h>


WakePipe::WakePipe()
	:
	fRead(-1),
	fWrite(-1)
{
	int ends[2];
	if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
		return;
	fRead = ends[0];
	fWrite = ends[1];
}


WakePipe::~WakePipe()
{
	if (fRead >= 0)
		close(fRead);
	if (fWrite >= 0)
		close(fWrite);
}


// A full pipe already holds a wake; the byte that did not fit is not missed.
void
WakePipe::Wake()
{
	if (fWrite < 0)
		return;
	char byte = 1;
	ssize_t written = write(fWrite, &byte, 1);
	(void)written;
}


void
WakePipe::Drain()
{
	char bytes[64];
	while (read(fRead, bytes, sizeof(bytes)) > 0) {
	}
}
