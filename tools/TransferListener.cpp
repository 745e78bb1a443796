/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransferListener.h"

#include "HotlineWire.h"
#include "LoopbackSocket.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <sys/socket.h>


namespace {

// The tag sits at byte 0, the reference at 4 and an upload's size at 8; _Serve looks at nothing
// after byte 11.
const size_t kRequestSize = 16;
const size_t kObjectHeaderSize = 24;
const size_t kForkHeaderSize = 16;
// Waits are cut into slices this long, so that a blocked thread looks at fRunning again soon after
// Stop() clears it.
const int kPollSliceMs = 100;
const uint32_t kFirstRef = 0x51F00001;
const size_t kPacePiece = 4096;

using Clock = std::chrono::steady_clock;


// Appends exactly four bytes: a shorter code is filled up with zeros, a longer one is cut.
void
AppendCode(std::vector<uint8_t>* out, const std::string& code)
{
	for (size_t i = 0; i < 4; i++)
		out->push_back(i < code.size() ? static_cast<uint8_t>(code[i]) : 0);
}


// Sixteen bytes, the length last, at offset 12, where Unflatten reads it.
void
AppendForkHeader(std::vector<uint8_t>* out, const char* type, uint32_t length)
{
	AppendCode(out, type);
	WireAppend32(out, 0);
	WireAppend32(out, 0);
	WireAppend32(out, length);
}


// Receives exactly length bytes, giving up when the peer sends nothing for
// timeoutMs or the listener stops.
bool
ReceiveExactly(int socket, uint8_t* buffer, size_t length, const std::atomic<bool>& running,
	int timeoutMs)
{
	auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	size_t done = 0;
	while (done < length) {
		if (!running || Clock::now() > deadline)
			return false;
		int ready = LoopbackWaitReadable(socket, kPollSliceMs);
		if (ready < 0)
			return false;
		// Only this slice ran out, not the peer's time; the loop checks the deadline and fRunning
		// again.
		if (ready == 0)
			continue;
		ssize_t received = LoopbackReceive(socket, buffer + done, length - done);
		if (received <= 0)
			return false;
		done += static_cast<size_t>(received);
		deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	}
	return true;
}

}	// namespace


TransferListener::TransferListener()
	:
	fNextRef(kFirstRef),
	fCompletedUploads(0),
	fRunning(false),
	fListener(-1)
{
}


TransferListener::~TransferListener()
{
	// A std::thread destroyed while still joinable ends the program, so the threads are joined
	// here.
	Stop();
}


void
TransferListener::Start(int listener, UploadSink sink, QueueSink queueSink)
{
	// Set before the thread starts, because the accept loop and its workers read the listener and
	// the sinks without a lock.
	fListener = listener;
	fSink = std::move(sink);
	fQueueSink = std::move(queueSink);
	fRunning = true;
	fAcceptThread = std::thread(&TransferListener::_AcceptLoop, this);
}


void
TransferListener::Stop()
{
	{
		// _AwaitTurn checks fRunning under this lock before it waits. Clearing the flag under it
		// keeps the notification from falling between that check and the wait.
		std::lock_guard<std::mutex> lock(fLock);
		fRunning = false;
	}
	fQueueChanged.notify_all();
	if (fListener >= 0)
		shutdown(fListener, SHUT_RDWR);
	if (fAcceptThread.joinable())
		fAcceptThread.join();
	// Closed only after the join, when the accept loop can no longer be using the descriptor. The
	// workers come last, since from here on no new one can be added.
	LoopbackClose(fListener);
	fListener = -1;
	_ReapWorkers(true);
}


void
TransferListener::SetBehaviour(const Behaviour& behaviour)
{
	// A connection copies the behaviour when its worker starts, so a change reaches later
	// connections only. The queue flag is read in Register() instead.
	std::lock_guard<std::mutex> lock(fLock);
	fBehaviour = behaviour;
}


TransferListener::Behaviour
TransferListener::CurrentBehaviour() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fBehaviour;
}


uint32_t
TransferListener::Register(Transfer transfer, uint16_t* position)
{
	std::lock_guard<std::mutex> lock(fLock);
	uint32_t ref = fNextRef++;
	// After the counter wraps round, 0 is skipped, as it is never a valid reference.
	if (fNextRef == 0)
		fNextRef = 1;
	if (position != nullptr)
		*position = 0;
	// The place is taken at registration, before the client connects. The size is read before the
	// entry is added: with two downloads queued, the new one gets position 2, and in an empty
	// queue 0.
	if (fBehaviour.queue && transfer.kind == kDownload) {
		if (position != nullptr)
			*position = static_cast<uint16_t>(std::min<size_t>(fQueue.size(), UINT16_MAX));
		fQueue.emplace_back(ref, transfer.owner);
	}
	fTransfers[ref] = std::move(transfer);
	return ref;
}


size_t
TransferListener::QueueLength() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fQueue.size();
}


std::vector<uint8_t>
TransferListener::Flatten(const std::string& name, const std::string& type,
	const std::string& creator, const std::string& contents)
{
	std::string shownName = name.substr(0, 255);
	std::vector<uint8_t> info;
	AppendCode(&info, "AMAC");
	AppendCode(&info, type);
	AppendCode(&info, creator);
	// The three codes fill 12 bytes; zeros follow up to offset 70, where the name's length goes. A
	// 9-byte name makes the fork 70 + 2 + 9 + 2 = 83 bytes.
	info.resize(70, 0);
	WireAppend16(&info, static_cast<uint16_t>(shownName.size()));
	info.insert(info.end(), shownName.begin(), shownName.end());
	WireAppend16(&info, 0);

	std::vector<uint8_t> object;
	AppendCode(&object, "FILP");
	WireAppend16(&object, 1);
	// Zeros up to offset 22, so that the fork count ends the 24-byte object header. With an
	// 83-byte INFO fork and 100 bytes of contents the object is 24 + 16 + 83 + 16 + 100 = 239
	// bytes.
	object.resize(22, 0);
	WireAppend16(&object, 2);
	AppendForkHeader(&object, "INFO", static_cast<uint32_t>(info.size()));
	object.insert(object.end(), info.begin(), info.end());
	AppendForkHeader(&object, "DATA", static_cast<uint32_t>(contents.size()));
	object.insert(object.end(), contents.begin(), contents.end());
	return object;
}


bool
TransferListener::Unflatten(const std::vector<uint8_t>& object, std::string* contents)
{
	if (object.size() < kObjectHeaderSize || memcmp(object.data(), "FILP", 4) != 0)
		return false;
	uint16_t forks = WireRead16(object.data() + 22);
	size_t at = kObjectHeaderSize;
	for (uint16_t i = 0; i < forks; i++) {
		// at never passes the object's size, because each step forward is checked first; the
		// unsigned subtraction therefore cannot wrap.
		if (object.size() - at < kForkHeaderSize)
			return false;
		const uint8_t* header = object.data() + at;
		uint32_t length = WireRead32(header + 12);
		at += kForkHeaderSize;
		if (object.size() - at < length)
			return false;
		// The first DATA fork ends the search and whatever follows it is ignored. Other forks are
		// skipped by their length, and contents stays untouched when false is returned.
		if (memcmp(header, "DATA", 4) == 0) {
			contents->assign(reinterpret_cast<const char*>(object.data() + at), length);
			return true;
		}
		at += length;
	}
	return false;
}


void
TransferListener::_AcceptLoop()
{
	while (fRunning) {
		_ReapWorkers(false);
		int client = LoopbackAccept(fListener, kPollSliceMs);
		if (client < 0)
			continue;
		// Shared by the worker's lambda and its entry in fWorkers, so the flag stays valid while
		// the entry is moved about.
		auto done = std::make_shared<std::atomic<bool>>(false);
		std::thread worker([this, client, done] {
			_Serve(client);
			*done = true;
		});
		std::lock_guard<std::mutex> lock(fLock);
		fWorkers.push_back(Worker {std::move(worker), done});
	}
}


void
TransferListener::_ReapWorkers(bool all)
{
	// Entries are moved out under the lock but joined without it: a worker may still need fLock in
	// _Take or _LeaveQueue, and joining it with the lock held would deadlock.
	std::vector<Worker> finished;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto it = fWorkers.begin(); it != fWorkers.end();) {
			if (all || *it->done) {
				finished.push_back(std::move(*it));
				it = fWorkers.erase(it);
			} else
				++it;
		}
	}
	for (Worker& worker : finished)
		worker.thread.join();
}


void
TransferListener::_Serve(int socket)
{
	uint8_t request[kRequestSize];
	Transfer transfer;
	Behaviour behaviour;
	uint32_t ref = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		behaviour = fBehaviour;
	}
	// The checks run in order, so the reference is used up only after a whole request with the
	// right tag. A second connection with the same reference finds nothing and is just closed.
	if (ReceiveExactly(socket, request, sizeof(request), fRunning, behaviour.peerTimeoutMs)
		&& memcmp(request, "HTXF", 4) == 0 && _Take(ref = WireRead32(request + 4), &transfer)) {
		switch (transfer.kind) {
			case kDownload:
				_ServeDownload(socket, ref, transfer, behaviour);
				break;
			case kBanner:
				LoopbackSendAll(socket, transfer.bytes.data(), transfer.bytes.size());
				break;
			case kUpload:
				_ServeUpload(socket, transfer, WireRead32(request + 8),
					behaviour.bytesPerSecond, behaviour.peerTimeoutMs);
				break;
		}
	}
	// Unread input would turn the close into a reset.
	uint8_t rest[4096];
	while (recv(socket, rest, sizeof(rest), MSG_DONTWAIT) > 0)
		;
	LoopbackClose(socket);
}


void
TransferListener::_ServeDownload(int socket, uint32_t ref, const Transfer& transfer,
	const Behaviour& behaviour)
{
	if (!_AwaitTurn(socket, ref)) {
		// A download that gives up must leave too, or those behind it would wait for it.
		_LeaveQueue(ref);
		return;
	}
	std::vector<uint8_t> bytes = transfer.bytes;
	// Added before the cut, so cutAfter counts the trailer's 16 bytes as well.
	if (behaviour.macrTrailer)
		AppendForkHeader(&bytes, "MACR", 0);
	if (bytes.size() > behaviour.cutAfter)
		bytes.resize(behaviour.cutAfter);
	bool sent = _SendPaced(socket, bytes, behaviour.bytesPerSecond);
	// Leaves before the keep-open wait, so the next download can start while this socket lingers.
	_LeaveQueue(ref);
	if (!sent)
		return;

	// Like the servers that keep the socket for a while: until the client
	// closes it or the time is up.
	auto until = Clock::now() + std::chrono::milliseconds(behaviour.keepOpenMs);
	while (fRunning && Clock::now() < until) {
		int ready = LoopbackWaitReadable(socket, kPollSliceMs);
		uint8_t byte;
		if (ready < 0 || (ready == 1 && recv(socket, &byte, 1, MSG_PEEK) <= 0))
			return;
	}
}


// In pieces of kPacePiece, each sent once the rate allows it.
bool
TransferListener::_SendPaced(int socket, const std::vector<uint8_t>& bytes,
	size_t bytesPerSecond)
{
	if (bytesPerSecond == 0)
		return LoopbackSendAll(socket, bytes.data(), bytes.size());
	auto start = Clock::now();
	for (size_t at = 0; at < bytes.size(); at += kPacePiece) {
		if (!fRunning)
			return false;
		// Measured from the start, not from the last piece, so delays do not add up. At 1048576
		// bytes a second the piece at 4096 is due after 3906 microseconds, the first at once.
		auto due = start + std::chrono::microseconds(at * 1000000 / bytesPerSecond);
		std::this_thread::sleep_until(due);
		size_t piece = std::min(kPacePiece, bytes.size() - at);
		if (!LoopbackSendAll(socket, bytes.data() + at, piece))
			return false;
	}
	return true;
}


// A download not in the queue (no queue, or it was never queued) goes at once. While it
// waits, a client that closes its connection gives up its place.
bool
TransferListener::_AwaitTurn(int socket, uint32_t ref)
{
	std::unique_lock<std::mutex> lock(fLock);
	auto inQueue = [&] {
		return std::find_if(fQueue.begin(), fQueue.end(),
			[ref](const auto& entry) { return entry.first == ref; }) != fQueue.end();
	};
	// inQueue() comes before front(), which must not be called on an empty queue.
	while (fRunning && inQueue() && fQueue.front().first != ref) {
		// The wait is timed because a client's closing notifies nobody; the socket has to be
		// looked at in between.
		fQueueChanged.wait_for(lock, std::chrono::milliseconds(kPollSliceMs));
		lock.unlock();
		uint8_t byte;
		int ready = LoopbackWaitReadable(socket, 0);
		// Peeking leaves the byte in place. A readable socket that yields 0 bytes was closed by
		// the client.
		bool gone = ready < 0 || (ready == 1 && recv(socket, &byte, 1, MSG_PEEK) <= 0);
		lock.lock();
		if (gone)
			return false;
	}
	return fRunning;
}


// Tells those behind the download their new places, then takes it out of the queue. One
// leaves at a time, and the next is served only once the news is out, so that no later
// place can overtake an earlier one on the way to a client.
void
TransferListener::_LeaveQueue(uint32_t ref)
{
	// Taken before fLock and held to the end, across the sink calls, while fLock is released for
	// them.
	std::lock_guard<std::mutex> leaving(fLeaveLock);
	auto find = [&] {
		return std::find_if(fQueue.begin(), fQueue.end(),
			[ref](const auto& entry) { return entry.first == ref; });
	};
	// A copy, so the sink runs without fLock and other threads can register or take transfers
	// meanwhile.
	std::vector<std::pair<uint32_t, uint16_t>> behind;
	size_t position = 0;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = find();
		if (found == fQueue.end())
			return;
		position = static_cast<size_t>(found - fQueue.begin());
		behind.assign(found + 1, fQueue.end());
	}
	if (fQueueSink) {
		// The first one behind inherits the leaver's place. If B leaves A, B, C, D, position
		// starts at 1: C is told 1 and D 2.
		for (const auto& [waiting, owner] : behind) {
			fQueueSink(owner, waiting,
				static_cast<uint16_t>(std::min<size_t>(position, UINT16_MAX)));
			position++;
		}
	}
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Searched again, because Register() may have added entries meanwhile and made the earlier
		// iterator invalid.
		auto found = find();
		if (found != fQueue.end())
			fQueue.erase(found);
	}
	fQueueChanged.notify_all();
}


void
TransferListener::_ServeUpload(int socket, const Transfer& transfer, uint32_t size,
	size_t bytesPerSecond, int peerTimeoutMs)
{
	// The size is the client's own claim, so it is checked before memory is set aside for it.
	if (size < kObjectHeaderSize || size > kMaxUploadSize)
		return;
	std::vector<uint8_t> object(size);
	std::string contents;
	// Paced, the object is read a piece at a time, each once the rate allows it.
	size_t piece = bytesPerSecond != 0 ? kPacePiece : object.size();
	auto start = Clock::now();
	for (size_t at = 0; at < object.size(); at += piece) {
		if (bytesPerSecond != 0)
			std::this_thread::sleep_until(start + std::chrono::microseconds(
				at * 1000000 / bytesPerSecond));
		// The last piece may be shorter: 10000 bytes paced are read as 4096, 4096 and 1808. The
		// peer's time-out starts anew for each.
		size_t length = std::min(piece, object.size() - at);
		if (!ReceiveExactly(socket, object.data() + at, length, fRunning, peerTimeoutMs))
			return;
	}
	// An object without a readable DATA fork is dropped, neither counted nor passed on.
	if (!Unflatten(object, &contents))
		return;
	// Counted before the file shows, so that whoever sees the file also sees the count.
	fCompletedUploads++;
	if (fSink)
		fSink(transfer.folder, transfer.name, contents);
}


bool
TransferListener::_Take(uint32_t ref, Transfer* out)
{
	// Found and erased under one lock, so two connections with the same reference cannot both get
	// the transfer.
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fTransfers.find(ref);
	if (found == fTransfers.end())
		return false;
	*out = std::move(found->second);
	fTransfers.erase(found);
	return true;
}
