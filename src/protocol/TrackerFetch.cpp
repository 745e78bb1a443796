/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TrackerFetch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <poll.h>

#include <Message.h>

#include "TextEncoding.h"

namespace {

const uint8 kRequest[] = {'H', 'T', 'R', 'K', 0x00, 0x01};
// "HTRK", the version word, then the first block's header.
const size_t kReplyHeaderSize = 14;
const size_t kGreetingSize = 6;
const size_t kBlockHeaderSize = 8;
// Address, port, users, reserved word and the name length.
const size_t kEntryFixedSize = 11;
// The fixed part and the description length: an entry with empty texts.
const size_t kEntryMinimumSize = 12;
const size_t kReceiveChunk = 8192;
const bigtime_t kSocketTimeout = 10000000;


bool
IsControl(uint8 byte)
{
	return byte < 0x20 || byte == 0x7F;
}

}	// namespace


TrackerFetch::TrackerFetch(const char* trackerAddress, const BMessenger& target)
	:
	TrackerFetch(trackerAddress, target, Limits())
{
}


TrackerFetch::TrackerFetch(const char* trackerAddress, const BMessenger& target,
	const Limits& limits)
	:
	NetWorker(target),
	fAddress(trackerAddress != nullptr ? trackerAddress : ""),
	fLimits(limits),
	fOffset(0),
	fReceived(0),
	fDeadline(0),
	fPosted(0)
{
}


TrackerFetch::~TrackerFetch()
{
	Stop();
	Join();
}


// Trackers keep the connection open after the listing: it is closed here.
status_t
TrackerFetch::Work()
{
	int32 result = _Fetch();
	Socket().Close();
	fBuffer.clear();
	return result;
}


void
TrackerFetch::SplitAddress(const char* address, BString* host, uint16* port)
{
	*host = address != nullptr ? address : "";
	*port = kTrackerPort;
	int32 colon = host->FindLast(':');
	if (colon <= 0)
		return;

	errno = 0;
	long value = strtol(host->String() + colon + 1, nullptr, 10);
	if (errno != 0 || value < 1 || value > 65535)
		return;
	*port = (uint16)value;
	host->Truncate(colon);
}


BString
TrackerFetch::DisplayText(const uint8* bytes, size_t length)
{
	// Control characters are ASCII in both readings, so they can go before decoding.
	std::string plain(reinterpret_cast<const char*>(bytes), length);
	for (char& byte : plain) {
		if (IsControl((uint8)byte))
			byte = ' ';
	}
	return TextEncoding::DecodeAutomatic(plain.data(), plain.size());
}


int32
TrackerFetch::_Fetch()
{
	BString host;
	uint16 port;
	SplitAddress(fAddress.String(), &host, &port);

	NetSocket& socket = Socket();
	socket.SetTimeouts(kSocketTimeout);
	if (socket.Connect(host.String(), port, fLimits.connectTimeout) != B_OK)
		return _Fail(socket.ErrorText());
	if (socket.SendAll(kRequest, sizeof(kRequest)) != B_OK)
		return _Fail("Failed to send handshake");
	return _ReadReply();
}


int32
TrackerFetch::_ReadReply()
{
	fDeadline = system_time() + fLimits.listingTimeout;
	if (!_Need(kReplyHeaderSize))
		return _Fail("Failed to read tracker response");
	if (memcmp(fBuffer.data() + fOffset, kRequest, 4) != 0)
		return _Fail("Invalid tracker response");
	_Take(kGreetingSize);

	_ReadListing();
	Post(kMsgTrackerDone);
	return 0;
}


int32
TrackerFetch::_Fail(const char* error)
{
	BMessage failure(kMsgTrackerError);
	failure.AddString("error", error);
	Post(&failure);
	return 1;
}


// Blocks one after the other, each with its header, until the total the tracker announced
// has arrived. The first header is already in the buffer. A listing that ends early, runs
// into a malformed entry or hits a limit ends with the entries that were complete.
void
TrackerFetch::_ReadListing()
{
	uint16 total = 0;
	bool first = true;
	while (!IsStopped() && _Need(kBlockHeaderSize)) {
		const uint8* header = _Take(kBlockHeaderSize);
		uint16 size = HotlineRead16(header + 2);
		if (first)
			total = HotlineRead16(header + 4);
		first = false;

		// A size that holds no more than the header's own words gives no length: the entries
		// then run until the tracker stops sending.
		bool framed = size > 4;
		size_t remaining = framed ? size - 4 : SIZE_MAX;
		if (!_ReadEntries(total, framed, remaining) || !framed || _Complete(total))
			return;
	}
}


// False when the listing ends within this block.
bool
TrackerFetch::_ReadEntries(uint16 total, bool framed, size_t remaining)
{
	while (remaining > 0) {
		if (IsStopped() || _Complete(total))
			return false;
		if (framed && remaining < kEntryMinimumSize)
			return false;
		if (!_Need(kEntryFixedSize))
			return false;

		size_t nameLength = fBuffer[fOffset + kEntryFixedSize - 1];
		size_t entrySize = kEntryMinimumSize + nameLength;
		if ((framed && entrySize > remaining) || !_Need(entrySize))
			return false;
		size_t descLength = fBuffer[fOffset + entrySize - 1];
		entrySize += descLength;
		if ((framed && entrySize > remaining) || !_Need(entrySize))
			return false;

		_PostEntry(_Take(entrySize), nameLength, descLength);
		remaining -= entrySize;
	}
	return true;
}


bool
TrackerFetch::_Complete(uint16 total) const
{
	return (total != 0 && fPosted >= total) || fPosted >= fLimits.maxServers;
}


void
TrackerFetch::_PostEntry(const uint8* entry, size_t nameLength, size_t descLength)
{
	BString ip;
	ip.SetToFormat("%u.%u.%u.%u", entry[0], entry[1], entry[2], entry[3]);

	BMessage add(kMsgTrackerAdd);
	add.AddString("name", DisplayText(entry + kEntryFixedSize, nameLength));
	add.AddString("desc", DisplayText(entry + kEntryMinimumSize + nameLength, descLength));
	add.AddString("ip", ip);
	add.AddInt16("port", (int16)HotlineRead16(entry + 4));
	add.AddInt16("users", (int16)HotlineRead16(entry + 6));
	fPosted++;
	// Nobody to tell any more: the window has gone.
	if (Post(&add) != B_OK)
		Stop();
}


bool
TrackerFetch::_Need(size_t count)
{
	while (fBuffer.size() - fOffset < count) {
		if (!_Receive())
			return false;
	}
	return true;
}


// One read of whatever has arrived; false on close, error, time-out, a limit or Stop(),
// whose shutdown ends the wait at once.
bool
TrackerFetch::_Receive()
{
	if (fReceived >= fLimits.maxBytes)
		return false;
	bigtime_t idleEnd = std::min(system_time() + fLimits.idleTimeout, fDeadline);
	while (!IsStopped()) {
		bigtime_t left = idleEnd - system_time();
		if (left <= 0)
			return false;
		pollfd entry = {Socket().Descriptor(), POLLIN, 0};
		int ready = poll(&entry, 1, (int)std::min<bigtime_t>(left / 1000 + 1, INT_MAX));
		if (ready < 0 && errno != EINTR)
			return false;
		if (ready <= 0)
			continue;

		if (fOffset > 0) {
			fBuffer.erase(fBuffer.begin(), fBuffer.begin() + fOffset);
			fOffset = 0;
		}
		size_t room = std::min(kReceiveChunk, fLimits.maxBytes - fReceived);
		size_t used = fBuffer.size();
		fBuffer.resize(used + room);
		ssize_t received = Socket().Receive(fBuffer.data() + used, room);
		fBuffer.resize(used + std::max<ssize_t>(received, 0));
		if (received == B_TIMED_OUT)
			continue;
		if (received <= 0)
			return false;
		fReceived += received;
		return true;
	}
	return false;
}


// The next count bytes, which _Need() made sure of; valid until the next receive.
const uint8*
TrackerFetch::_Take(size_t count)
{
	const uint8* bytes = fBuffer.data() + fOffset;
	fOffset += count;
	return bytes;
}
