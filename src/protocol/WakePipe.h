/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Wakes a thread waiting in poll() from any other thread: the waiting thread
 * polls Descriptor() for reading beside what it waits for, and drains it when
 * woken. Wakes that come while it is not waiting are not lost: the next wait
 * returns at once.
 */
#ifndef WAKE_PIPE_H
#define WAKE_PIPE_H


class WakePipe {
public:
	WakePipe();
	~WakePipe();

	WakePipe(const WakePipe&) = delete;
	WakePipe& operator=(const WakePipe&) = delete;

	// Any thread; never blocks.
	void Wake();
	// The waiting thread, once poll() has said the descriptor is readable.
	void Drain();
	// -1 when no pipe could be made: a waiter then wakes by its time-outs alone.
	int Descriptor() const { return fRead; }

private:
	int fRead;
	int fWrite;
};


#endif	// WAKE_PIPE_H
