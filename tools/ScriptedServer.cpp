/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ScriptedServer.h"

#include "LoopbackSocket.h"

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <thread>


using Clock = std::chrono::steady_clock;


// Clamped at 0 because poll() takes a negative time-out as "wait for ever". With 0 it still
// reports data that has already arrived.
static int
RemainingMs(Clock::time_point deadline)
{
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
	return std::max<int>(0, static_cast<int>(left.count()));
}


ScriptedServer::ScriptedServer()
	:
	fListener(-1),
	fPort(0),
	fClient(-1),
	fPeerClosed(false)
{
	fListener = LoopbackListen(0, &fPort);
	if (fListener < 0)
		fPort = 0;
}


ScriptedServer::~ScriptedServer()
{
	CloseConnection();
	CloseListener();
}


void
ScriptedServer::CloseListener()
{
	std::lock_guard<std::mutex> state(fStateLock);
	LoopbackClose(fListener);
	fListener = -1;
}


// Holds fStateLock for the whole wait, so CloseConnection() and CloseListener() from another
// thread block until a client arrives or the time is up.
bool
ScriptedServer::WaitConnection(int timeoutMs)
{
	std::lock_guard<std::mutex> state(fStateLock);
	_CloseConnectionLocked();
	int client = LoopbackAccept(fListener, timeoutMs);
	if (client < 0)
		return false;
	// Both I/O locks are held while the decoder is replaced, so no reader sees leftovers of the
	// previous client. fClient is set last, once the state that belongs to it is fresh.
	std::scoped_lock io(fReadLock, fWriteLock);
	fDecoder = WireDecoder();
	fPeerClosed = false;
	fClient = client;
	return true;
}


bool
ScriptedServer::HasConnection() const
{
	return fClient.load() >= 0;
}


bool
ScriptedServer::ReadHandshake(std::vector<uint8_t>* out, int timeoutMs)
{
	return ReadBytes(kWireHandshakeSize, out, timeoutMs);
}


bool
ScriptedServer::AnswerHandshake()
{
	return Send({'T', 'R', 'T', 'P', 0, 0, 0, 0});
}


// Takes from the decoder before touching the socket, so bytes read along with an earlier message
// are used first. The deadline covers the whole call, however many reads it needs.
bool
ScriptedServer::ReadBytes(size_t count, std::vector<uint8_t>* out, int timeoutMs)
{
	std::lock_guard<std::mutex> read(fReadLock);
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!fDecoder.Take(count, out)) {
		if (!_Fill(RemainingMs(deadline)))
			return false;
	}
	return true;
}


bool
ScriptedServer::NextTransaction(WireTransaction* out, int timeoutMs)
{
	std::lock_guard<std::mutex> read(fReadLock);
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!fDecoder.Next(out)) {
		if (fDecoder.Failed() || !_Fill(RemainingMs(deadline)))
			return false;
	}
	return true;
}


// Transactions of other types, and replies, are consumed and lost. After a failure out may hold
// one that was skipped.
bool
ScriptedServer::WaitForTransaction(uint16_t type, WireTransaction* out, int timeoutMs)
{
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (NextTransaction(out, RemainingMs(deadline))) {
		if (out->isReply == 0 && out->type == type)
			return true;
	}
	return false;
}


bool
ScriptedServer::Send(const std::vector<uint8_t>& bytes, size_t chunkSize, int pauseMs)
{
	// Held across the pauses too, so that the pieces of two senders cannot interleave.
	std::lock_guard<std::mutex> write(fWriteLock);
	int client = fClient.load();
	if (client < 0)
		return false;
	// Empty input leaves chunkSize at 0, but then the loop below does not run at all.
	if (chunkSize == 0)
		chunkSize = bytes.size();
	for (size_t offset = 0; offset < bytes.size(); offset += chunkSize) {
		if (offset > 0 && pauseMs > 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
		size_t length = std::min(chunkSize, bytes.size() - offset);
		if (!LoopbackSendAll(client, bytes.data() + offset, length))
			return false;
	}
	return true;
}


bool
ScriptedServer::SendTransaction(const WireTransaction& transaction, size_t chunkSize)
{
	return Send(WireEncode(transaction), chunkSize);
}


void
ScriptedServer::CloseConnection()
{
	std::lock_guard<std::mutex> state(fStateLock);
	_CloseConnectionLocked();
}


bool
ScriptedServer::WaitPeerClosed(int timeoutMs)
{
	std::lock_guard<std::mutex> read(fReadLock);
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!fPeerClosed) {
		// _Fill() also returns false when it has just seen the close, hence the second look at
		// fPeerClosed: only a false without a close is a time-out.
		if (!_Fill(RemainingMs(deadline)) && !fPeerClosed)
			return false;
	}
	return true;
}


// The caller must hold fReadLock, which guards fDecoder and fPeerClosed. A close by the peer sets
// only fPeerClosed; fClient keeps its descriptor, so HasConnection() stays true until the
// connection is closed on this side.
bool
ScriptedServer::_Fill(int timeoutMs)
{
	int client = fClient.load();
	if (client < 0 || fPeerClosed)
		return false;
	if (LoopbackWaitReadable(client, timeoutMs) != 1)
		return false;
	uint8_t buffer[4096];
	ssize_t received = LoopbackReceive(client, buffer, sizeof(buffer));
	if (received <= 0) {
		fPeerClosed = true;
		return false;
	}
	fDecoder.Feed(buffer, static_cast<size_t>(received));
	return true;
}


// The caller must hold fStateLock. The shutdown has to come before the I/O locks, since a reader
// holds fReadLock while it polls and would otherwise keep this waiting for its full time-out. The
// descriptor is closed only under both locks, so no thread is still using its number. Bytes
// already in the decoder are kept.
void
ScriptedServer::_CloseConnectionLocked()
{
	int client = fClient.load();
	if (client < 0)
		return;
	// Wakes a reader blocked in another thread before the socket goes away.
	shutdown(client, SHUT_RDWR);
	std::scoped_lock io(fReadLock, fWriteLock);
	LoopbackClose(client);
	fClient = -1;
}
