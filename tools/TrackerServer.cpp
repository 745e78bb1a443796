/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TrackerServer.h"

#include "LoopbackSocket.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <sys/socket.h>


namespace {

const uint8_t kGreeting[] = {'H', 'T', 'R', 'K', 0x00, 0x01};
const size_t kGreetingSize = sizeof(kGreeting);
const size_t kMaxText = 255;
// Blocking waits are cut into slices of this length so that each loop gets to look at fRunning.
const int kPollSliceMs = 100;
const int kGreetingTimeoutMs = 5000;


void
Put16(std::vector<uint8_t>* bytes, uint16_t value)
{
	bytes->push_back(static_cast<uint8_t>(value >> 8));
	bytes->push_back(static_cast<uint8_t>(value & 0xFF));
}


// The length goes in a single byte, so longer text is cut to 255 bytes to keep that byte and the
// text in step.
void
PutText(std::vector<uint8_t>* bytes, const std::string& text)
{
	size_t length = std::min(text.size(), kMaxText);
	bytes->push_back(static_cast<uint8_t>(length));
	bytes->insert(bytes->end(), text.begin(), text.begin() + length);
}


// One block: u16 1, u16 size of what follows it, u16 total, u16 count, entries.
void
PutBlock(std::vector<uint8_t>* reply, const std::vector<uint8_t>& entries, uint16_t total,
	uint16_t count)
{
	Put16(reply, 1);
	// The 4 added are the total and count words, which the size covers: 32 bytes of entries give a
	// size of 36. As a 16-bit field it can describe at most 65531 bytes of entries.
	Put16(reply, static_cast<uint16_t>(entries.size() + 4));
	Put16(reply, total);
	Put16(reply, count);
	reply->insert(reply->end(), entries.begin(), entries.end());
}

}	// namespace


TrackerServer::TrackerServer()
	:
	fConnections(0),
	fClientsClosed(0),
	fRunning(false),
	fListener(-1),
	fPort(0)
{
}


TrackerServer::~TrackerServer()
{
	Stop();
}


void
TrackerServer::SetListings(const std::vector<Listing>& listings)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.listings = listings;
}


void
TrackerServer::SetBlockSize(size_t bytes)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.blockSize = bytes;
}


// A separate flag marks the raw reply, so that an empty one counts as well. Once set, the listings
// are no longer used for replies.
void
TrackerServer::SetRawReply(const std::vector<uint8_t>& bytes)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.raw = true;
	fConfig.rawReply = bytes;
}


void
TrackerServer::SetChunking(size_t chunkSize, int pauseMs)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.chunkSize = chunkSize;
	fConfig.pauseMs = pauseMs;
}


void
TrackerServer::SetStallAfter(size_t count)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.stallAfter = count;
}


void
TrackerServer::SetSilent(bool silent)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.silent = silent;
}


void
TrackerServer::SetCloseAfterReply(bool close)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.closeAfterReply = close;
}


// Returns false when already running or when the port cannot be bound. The listener and fRunning
// must be set before the thread starts, since _AcceptLoop() uses both straight away.
bool
TrackerServer::Start(uint16_t port)
{
	if (fRunning)
		return false;
	fListener = LoopbackListen(port, &fPort);
	if (fListener < 0) {
		fPort = 0;
		return false;
	}
	fRunning = true;
	fAcceptThread = std::thread(&TrackerServer::_AcceptLoop, this);
	return true;
}


// The accept thread is joined before its listener is closed and before the sessions are collected,
// so no session can be added afterwards. Calling it again, or without Start(), does nothing: the
// listener is then -1 and there is no thread to join.
void
TrackerServer::Stop()
{
	fRunning = false;
	if (fListener >= 0)
		shutdown(fListener, SHUT_RDWR);
	if (fAcceptThread.joinable())
		fAcceptThread.join();
	LoopbackClose(fListener);
	fListener = -1;

	// The sessions are moved out and joined without fLock, because _Serve() takes that lock and a
	// join under it could deadlock.
	std::vector<Session> sessions;
	{
		std::lock_guard<std::mutex> lock(fLock);
		sessions.swap(fSessions);
	}
	// Sessions look at fRunning between short waits, so they end soon.
	for (Session& session : sessions)
		session.thread.join();
}


// Ten fixed bytes (address 4, port 2, users 2, a zero word 2), then two texts with a length byte
// each. A 4-byte name and an empty description give 10 + 5 + 1 = 16 bytes; the largest entry has
// 522.
std::vector<uint8_t>
TrackerServer::EncodeEntry(const Listing& listing)
{
	std::vector<uint8_t> entry;
	Put16(&entry, static_cast<uint16_t>(listing.address >> 16));
	Put16(&entry, static_cast<uint16_t>(listing.address & 0xFFFF));
	Put16(&entry, listing.port);
	Put16(&entry, listing.users);
	Put16(&entry, 0);
	PutText(&entry, listing.name);
	PutText(&entry, listing.description);
	return entry;
}


std::vector<uint8_t>
TrackerServer::EncodeReply(const std::vector<Listing>& listings, size_t blockSize)
{
	std::vector<uint8_t> reply(kGreeting, kGreeting + kGreetingSize);
	uint16_t total = static_cast<uint16_t>(listings.size());
	std::vector<uint8_t> entries;
	uint16_t count = 0;
	for (const Listing& listing : listings) {
		std::vector<uint8_t> entry = EncodeEntry(listing);
		// A block is closed before the entry that would overflow it. With 16-byte entries and a
		// blockSize of 40, two fit (32) and the third (48) opens a new block. The test for count
		// lets an entry larger than blockSize have a block of its own instead of leaving an empty
		// one before it.
		if (count > 0 && entries.size() + entry.size() > blockSize) {
			PutBlock(&reply, entries, total, count);
			entries.clear();
			count = 0;
		}
		entries.insert(entries.end(), entry.begin(), entry.end());
		count++;
	}
	// Writes the last block, and for no listings at all a block with size 4, total 0 and count 0,
	// so a reply has at least one block.
	PutBlock(&reply, entries, total, count);
	return reply;
}


int
TrackerServer::Connections() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fConnections;
}


// The count runs from construction and is not reset by Stop() or Start(). Returns at once if it
// has already been reached, and false on time-out.
bool
TrackerServer::WaitClientsClosed(int count, int timeoutMs)
{
	std::unique_lock<std::mutex> lock(fLock);
	return fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
		[&] { return fClientsClosed >= count; });
}


std::vector<std::vector<uint8_t>>
TrackerServer::Greetings() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fGreetings;
}


void
TrackerServer::_AcceptLoop()
{
	while (fRunning) {
		_ReapFinished();
		int client = LoopbackAccept(fListener, kPollSliceMs);
		if (client < 0)
			continue;
		// Shared between the session entry and its thread, so the flag stays valid while entries
		// are moved about in the vector or taken out of it.
		auto done = std::make_shared<std::atomic<bool>>(false);
		// Held while the thread is started: _Serve() first takes this lock, so the connection is
		// counted and its session stored before any greeting is recorded.
		std::lock_guard<std::mutex> lock(fLock);
		fConnections++;
		fSessions.push_back({std::thread(&TrackerServer::_Serve, this, client, done), done});
	}
}


void
TrackerServer::_ReapFinished()
{
	std::vector<Session> finished;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Running sessions are gathered in front and ended ones behind, so the tail can be moved
		// out in one go. The joins happen after the lock is released and are short, as done is the
		// last thing a session sets.
		auto ended = std::partition(fSessions.begin(), fSessions.end(),
			[](const Session& session) { return !*session.done; });
		std::move(ended, fSessions.end(), std::back_inserter(finished));
		fSessions.erase(ended, fSessions.end());
	}
	for (Session& session : finished)
		session.thread.join();
}


void
TrackerServer::_Serve(int client, std::shared_ptr<std::atomic<bool>> done)
{
	// A copy, so that this connection keeps its settings and sends without holding fLock.
	Config config;
	{
		std::lock_guard<std::mutex> lock(fLock);
		config = fConfig;
	}

	std::vector<uint8_t> greeting;
	bool greeted = _ReadGreeting(client, &greeting);
	{
		std::lock_guard<std::mutex> lock(fLock);
		fGreetings.push_back(greeting);
	}
	bool clientClosed = false;
	// A silent server skips the reply but still waits for the client. A failed send, or
	// closeAfterReply, skips the wait, and such a connection is not counted as closed by its
	// client.
	if (greeted && (config.silent || _SendReply(client, config))
		&& !config.closeAfterReply)
		clientClosed = _WaitForClose(client);
	LoopbackClose(client);

	if (clientClosed) {
		std::lock_guard<std::mutex> lock(fLock);
		fClientsClosed++;
	}
	fChanged.notify_all();
	*done = true;
}


// True for the tracker greeting; anything else, or nothing in time, is false.
bool
TrackerServer::_ReadGreeting(int client, std::vector<uint8_t>* greeting)
{
	auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kGreetingTimeoutMs);
	while (greeting->size() < kGreetingSize && fRunning
		&& std::chrono::steady_clock::now() < deadline) {
		int ready = LoopbackWaitReadable(client, kPollSliceMs);
		if (ready < 0)
			return false;
		if (ready == 0)
			continue;
		uint8_t buffer[kGreetingSize];
		// Asks only for what is missing, so buffer cannot overflow and bytes after the greeting
		// stay in the socket.
		ssize_t received = LoopbackReceive(client, buffer,
			kGreetingSize - greeting->size());
		if (received <= 0)
			return false;
		greeting->insert(greeting->end(), buffer, buffer + received);
		// Compares the prefix received so far, so a wrong greeting is refused at its first
		// differing byte: "HTT" fails at the third without waiting for six.
		if (!std::equal(greeting->begin(), greeting->end(), kGreeting))
			return false;
	}
	return greeting->size() == kGreetingSize;
}


bool
TrackerServer::_SendReply(int client, const Config& config)
{
	std::vector<uint8_t> reply = config.raw ? config.rawReply
		: EncodeReply(config.listings, config.blockSize);
	// The cut reply still counts as sent in full, so _Serve() goes on to _WaitForClose(), and that
	// makes the stall.
	if (reply.size() > config.stallAfter)
		reply.resize(config.stallAfter);

	size_t chunk = config.chunkSize == 0 ? reply.size() : config.chunkSize;
	// A reply of 14 bytes in chunks of 5 goes out as 5, 5 and 4. An empty reply skips the loop, so
	// a chunk of 0 does no harm.
	for (size_t offset = 0; offset < reply.size() && fRunning; offset += chunk) {
		if (offset > 0 && config.pauseMs > 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(config.pauseMs));
		size_t length = std::min(chunk, reply.size() - offset);
		if (!LoopbackSendAll(client, reply.data() + offset, length))
			return false;
	}
	return true;
}


bool
TrackerServer::_WaitForClose(int client)
{
	while (fRunning) {
		int ready = LoopbackWaitReadable(client, kPollSliceMs);
		if (ready < 0)
			return true;
		if (ready == 0)
			continue;
		// Whatever the client still sends is read and dropped, since unread data would hide the
		// end of the stream behind it.
		uint8_t buffer[256];
		if (LoopbackReceive(client, buffer, sizeof(buffer)) <= 0)
			return true;
	}
	return false;
}
