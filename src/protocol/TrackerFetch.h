/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The tracker client: asks one tracker for its listing and reports each
 * server, the end of the listing or a failure as messages to a target.
 *
 * A worker: the window that starts it holds it by a shared pointer and may
 * give it up, and its Work() reads nothing but this object, so it never
 * depends on the window still existing. Stop() shuts the socket down, which
 * ends a fetch at once (name resolution excepted).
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
#include "NetWorker.h"

// Reports of a fetch, posted to its target.
enum {
	// "name", "desc", "ip" strings, "port", "users" int16
	kMsgTrackerAdd = 'trad',
	kMsgTrackerDone = 'trdn',
	// "error" string
	kMsgTrackerError = 'trer'
};

class TrackerFetch : public NetWorker {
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
	~TrackerFetch() override;

	TrackerFetch(const TrackerFetch&) = delete;
	TrackerFetch& operator=(const TrackerFetch&) = delete;

	// Run() and Start() give 0 after a listing (complete or cut short), 1 after a failure.

	// A host, or a host, a colon and a port number 1..65535; anything else after the last
	// colon keeps the whole text as the host and the tracker port.
	static void SplitAddress(const char* address, BString* host, uint16* port);
	// Tracker text for display, as UTF-8: kept when it is valid UTF-8, read as Mac Roman
	// otherwise; control characters become spaces.
	static BString DisplayText(const uint8* bytes, size_t length);

protected:
	status_t Work() override;

private:
	// Hands a reply's bytes to the reader through a socket of its own, for fuzzing.
	friend class TrackerReplyFeeder;

	int32 _Fetch();
	// The reply, from its header to the end of the listing, on the connected socket.
	int32 _ReadReply();
	int32 _Fail(const char* error);
	void _ReadListing();
	bool _ReadEntries(uint16 total, bool framed, size_t remaining);
	bool _Complete(uint16 total) const;
	void _PostEntry(const uint8* entry, size_t nameLength, size_t descLength);
	bool _Need(size_t count);
	bool _Receive();
	const uint8* _Take(size_t count);

	BString fAddress;
	Limits fLimits;

	// Used by the fetch thread only.
	std::vector<uint8> fBuffer;
	size_t fOffset;
	size_t fReceived;
	bigtime_t fDeadline;
	int32 fPosted;
};

#endif // TRACKER_FETCH_H
