/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The tracker client: asks one tracker for its listing and reports each
 * server, the end of the listing or a failure as messages to a target.
 *
 * Run() is the body of a "TrackerFetch" thread. The object is shared
 * between that thread and the window that started it, and the thread reads
 * nothing but this object, so it never depends on the window still existing:
 * it reports through a messenger, which fails harmlessly once the window has
 * gone. Every wait is cut into short slices that look at the running flag,
 * so Stop() ends a fetch within one slice (name resolution excepted).
 */
#ifndef TRACKER_FETCH_H
#define TRACKER_FETCH_H

#include <atomic>
#include <cstddef>
#include <vector>

#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <SupportDefs.h>

#include "HotlineProtocol.h"

// Reports of a fetch, posted to its target.
enum {
	kMsgTrackerAdd		= 'trad',	// "name", "desc", "ip" strings, "port", "users" int16
	kMsgTrackerDone		= 'trdn',	// none
	kMsgTrackerError	= 'trer'	// "error" string
};

class TrackerFetch {
public:
	struct Limits {
		// No byte for this long ends the listing.
		bigtime_t idleTimeout = 10000000;
		// Connecting, and then reading the whole listing, may each take this long.
		bigtime_t connectTimeout = 10000000;
		bigtime_t listingTimeout = 60000000;
		int32 maxServers = 10000;
		size_t maxBytes = 4 * 1024 * 1024;
	};

	TrackerFetch(const char* trackerAddress, const BMessenger& target);
	TrackerFetch(const char* trackerAddress, const BMessenger& target, const Limits& limits);
	~TrackerFetch();

	TrackerFetch(const TrackerFetch&) = delete;
	TrackerFetch& operator=(const TrackerFetch&) = delete;

	// 0 after a listing (complete or cut short), 1 after a failure.
	int32 Run();
	// A running fetch stops at its next look at the flag and ends with what it has.
	void Stop() { fRunning = false; }
	bool IsRunning() const { return fRunning; }
	// Set as Run() returns; nothing of the object is used by the thread after that.
	bool IsFinished() const { return fFinished; }

	// A host, or a host, a colon and a port number 1..65535; anything else after the last
	// colon keeps the whole text as the host and the tracker port.
	static void SplitAddress(const char* address, BString* host, uint16* port);
	// Tracker text for display, as UTF-8: kept when it is valid UTF-8, read as Mac Roman
	// otherwise; control characters become spaces.
	static BString DisplayText(const uint8* bytes, size_t length);

private:
	int32 _Fetch();
	int32 _Fail(const char* error);
	bool _Connect(const struct sockaddr* address, uint32 addressLength, int* error);
	void _ReadListing();
	bool _ReadEntries(uint16 total, bool framed, size_t remaining);
	bool _Complete(uint16 total) const;
	void _PostEntry(const uint8* entry, size_t nameLength, size_t descLength);
	bool _Need(size_t count);
	bool _Receive();
	const uint8* _Take(size_t count);
	int _SliceMs(bigtime_t until) const;

	BString fAddress;
	BMessenger fTarget;
	Limits fLimits;
	std::atomic<bool> fRunning;
	std::atomic<bool> fFinished;

	// Used by the fetch thread only.
	int fSocket;
	std::vector<uint8> fBuffer;
	size_t fOffset;
	size_t fReceived;
	bigtime_t fDeadline;
	int32 fPosted;
};

#endif // TRACKER_FETCH_H
