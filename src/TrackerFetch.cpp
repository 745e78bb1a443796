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

#include <poll.h>

#include <Message.h>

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

// Mac Roman 0x80-0xFF as Unicode code points.
const uint16 kMacRoman[128] = {
	0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
	0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
	0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
	0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
	0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
	0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
	0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
	0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
	0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
	0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
	0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
	0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
	0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
	0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
	0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
	0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7
};


// The length of the UTF-8 sequence starting here, or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t
Utf8SequenceLength(const uint8* bytes, size_t length)
{
	uint8 lead = bytes[0];
	size_t count;
	uint32 minimum;
	uint32 codePoint;
	if (lead < 0x80)
		return 1;
	if ((lead & 0xE0) == 0xC0) {
		count = 2;
		minimum = 0x80;
		codePoint = lead & 0x1F;
	} else if ((lead & 0xF0) == 0xE0) {
		count = 3;
		minimum = 0x800;
		codePoint = lead & 0x0F;
	} else if ((lead & 0xF8) == 0xF0) {
		count = 4;
		minimum = 0x10000;
		codePoint = lead & 0x07;
	} else
		return 0;
	if (count > length)
		return 0;
	for (size_t i = 1; i < count; i++) {
		if ((bytes[i] & 0xC0) != 0x80)
			return 0;
		codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
	}
	if (codePoint < minimum || codePoint > 0x10FFFF
		|| (codePoint >= 0xD800 && codePoint <= 0xDFFF))
		return 0;
	return count;
}


bool
IsUtf8(const uint8* bytes, size_t length)
{
	for (size_t i = 0; i < length;) {
		size_t sequence = Utf8SequenceLength(bytes + i, length - i);
		if (sequence == 0)
			return false;
		i += sequence;
	}
	return true;
}


void
AppendCodePoint(BString* text, uint32 codePoint)
{
	char bytes[4];
	int32 count;
	if (codePoint < 0x80) {
		bytes[0] = (char)codePoint;
		count = 1;
	} else if (codePoint < 0x800) {
		bytes[0] = (char)(0xC0 | (codePoint >> 6));
		bytes[1] = (char)(0x80 | (codePoint & 0x3F));
		count = 2;
	} else {
		bytes[0] = (char)(0xE0 | (codePoint >> 12));
		bytes[1] = (char)(0x80 | ((codePoint >> 6) & 0x3F));
		bytes[2] = (char)(0x80 | (codePoint & 0x3F));
		count = 3;
	}
	text->Append(bytes, count);
}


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
	BString text;
	if (IsUtf8(bytes, length)) {
		for (size_t i = 0; i < length; i++) {
			char byte = IsControl(bytes[i]) ? ' ' : (char)bytes[i];
			text.Append(&byte, 1);
		}
		return text;
	}
	for (size_t i = 0; i < length; i++) {
		uint8 byte = bytes[i];
		if (byte >= 0x80)
			AppendCodePoint(&text, kMacRoman[byte - 0x80]);
		else
			AppendCodePoint(&text, IsControl(byte) ? ' ' : byte);
	}
	return text;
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

		// A size too small to hold the header's own words gives no length: the entries then
		// run until the tracker stops sending.
		bool framed = size >= 4;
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
