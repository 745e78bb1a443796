/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The socket helper and the worker over loopback connections: every address
// of a list tried in order, whole receives, time-outs, and a shutdown from
// another thread that wakes whatever blocks on the socket.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <Looper.h>
#include <Message.h>

#include "NetSocket.h"
#include "NetWorker.h"
#include "WaitUntil.h"


namespace {

// A listening socket on 127.0.0.1; with a backlog of 0 a second connection is
// never answered.
class Listener {
public:
	// Binding port 0 lets the kernel pick a free port, and getsockname() reads the choice back, so
	// tests need not agree on numbers. The kernel completes handshakes into the backlog by itself,
	// so a test can connect here without calling Accept().
	explicit Listener(int backlog = 8)
	{
		fSocket = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = Loopback(0);
		bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
		listen(fSocket, backlog);
		socklen_t length = sizeof(address);
		getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length);
		fPort = ntohs(address.sin_port);
	}

	// Descriptors returned by Accept() belong to the listener and are closed here, so a test must
	// not close them itself.
	~Listener()
	{
		for (int peer : fPeers)
			close(peer);
		close(fSocket);
	}

	static sockaddr_in Loopback(uint16 port)
	{
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_port = htons(port);
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}

	uint16 Port() const { return fPort; }

	// Blocks until a connection is queued, so a test connects first and accepts afterwards on the
	// same thread.
	int Accept()
	{
		int peer = accept(fSocket, nullptr, nullptr);
		fPeers.push_back(peer);
		return peer;
	}

private:
	int fSocket;
	uint16 fPort;
	std::vector<int> fPeers;
};


// A port nothing listens on: bound, then given back.
uint16
ClosedPort()
{
	Listener listener;
	// The number is copied out before the destructor closes the socket, so the caller gets a port
	// that was just released.
	return listener.Port();
}


// A resolved list of 127.0.0.1 addresses, one per port, in order.
class AddressList {
public:
	// The entries hold pointers into both vectors, so both get their full size before the loop and
	// must not grow later. A copy of this object would still point into the original's vectors.
	explicit AddressList(const std::vector<uint16>& ports)
		:
		fAddresses(ports.size()),
		fEntries(ports.size())
	{
		for (size_t i = 0; i < ports.size(); i++) {
			fAddresses[i] = Listener::Loopback(ports[i]);
			addrinfo& entry = fEntries[i];
			entry.ai_family = AF_INET;
			entry.ai_socktype = SOCK_STREAM;
			entry.ai_addr = reinterpret_cast<sockaddr*>(&fAddresses[i]);
			entry.ai_addrlen = sizeof(sockaddr_in);
			// For two ports, entry 0 links to entry 1 and entry 1 ends the chain with null.
			entry.ai_next = i + 1 < ports.size() ? &fEntries[i + 1] : nullptr;
		}
	}

	// An empty port list gives null, which is how the "no address at all" case reaches Connect().
	const addrinfo* First() const { return fEntries.empty() ? nullptr : &fEntries[0]; }

private:
	std::vector<sockaddr_in> fAddresses;
	std::vector<addrinfo> fEntries;
};


// Asks the kernel which address the socket really reached, instead of trusting what Connect()
// reports. If getpeername() fails, the zeroed address makes the result 0.
uint16
PeerPort(const NetSocket& socket)
{
	sockaddr_in address = {};
	socklen_t length = sizeof(address);
	getpeername(socket.Descriptor(), reinterpret_cast<sockaddr*>(&address), &length);
	return ntohs(address.sin_port);
}


}	// namespace


TEST(NetSocketTest, ConnectTriesEveryAddressInOrderUntilOneAnswers)
{
	// Both listeners stay open through all the cases, so reaching the first when both are offered
	// shows that list order decides.
	Listener first;
	Listener second;
	uint16 closed = ClosedPort();
	struct {
		const char* name;
		std::vector<uint16> ports;
		status_t status;
		uint16 reached;
	} cases[] = {
		{"the first answers", {first.Port(), second.Port()}, B_OK, first.Port()},
		{"a refused one is passed over", {closed, second.Port()}, B_OK, second.Port()},
		{"two refused before one", {closed, closed, first.Port()}, B_OK, first.Port()},
		{"none answers", {closed, closed}, B_ERROR, 0},
		{"no address at all", {}, B_NO_INIT, 0},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		AddressList list(test.ports);
		NetSocket socket;
		// Time-outs are in microseconds: 2000000 is two seconds.
		EXPECT_EQ(socket.Connect(list.First(), 2000000), test.status);
		if (test.status == B_OK) {
			EXPECT_EQ(PeerPort(socket), test.reached);
		} else {
			// A failed connect must leave no descriptor behind, not even that of the last address
			// tried.
			EXPECT_LT(socket.Descriptor(), 0);
		}
	}
	NetSocket refused;
	AddressList list({closed});
	refused.Connect(list.First(), 2000000);
	// The reason given by the system for the refused attempt must survive as text after Connect()
	// has returned.
	EXPECT_STREQ(refused.ErrorText(), strerror(ECONNREFUSED));
}


TEST(NetSocketTest, ConnectByNameResolvesOrSaysItCouldNot)
{
	Listener listener;
	NetSocket socket;
	ASSERT_EQ(socket.Connect("127.0.0.1", listener.Port(), 2000000), B_OK);
	int peer = listener.Accept();
	ASSERT_GE(peer, 0);
	ASSERT_EQ(socket.SendAll("ping", 4), B_OK);
	char received[4];
	// MSG_WAITALL keeps recv() waiting for all four bytes, so a send that arrives in parts cannot
	// fail the test.
	ASSERT_EQ(recv(peer, received, 4, MSG_WAITALL), 4);
	EXPECT_EQ(memcmp(received, "ping", 4), 0);

	NetSocket unknown;
	EXPECT_EQ(unknown.Connect("no such host", 5500, 2000000), B_NAME_NOT_FOUND);
	EXPECT_STRNE(unknown.ErrorText(), "");
}


// The listener's queue holds one connection and drops the next one's
// handshake, so that connect waits.
TEST(NetSocketTest, AConnectNobodyAnswersEndsAtItsTimeOutOrAtAShutdown)
{
	Listener full(0);
	// Nobody accepts this connection, and it lives to the end of the test, so its place in the
	// queue stays taken.
	NetSocket queued;
	ASSERT_EQ(queued.Connect("127.0.0.1", full.Port(), 2000000), B_OK);
	ASSERT_TRUE(WaitUntil([&] {
		// Until the queue is seen full, the next connection may still get in.
		NetSocket probe;
		return probe.Connect("127.0.0.1", full.Port(), 100000) == B_TIMED_OUT;
	}));

	NetSocket timed;
	EXPECT_EQ(timed.Connect("127.0.0.1", full.Port(), 50000), B_TIMED_OUT);

	NetSocket stopped;
	std::atomic<status_t> status(B_OK);
	std::atomic<bool> ended(false);
	// The time-out is a minute, so an end soon after Shutdown() cannot be its doing. The status is
	// stored before the flag, so whoever sees the flag set also finds the final status.
	std::thread connecting([&] {
		status = stopped.Connect("127.0.0.1", full.Port(), 60000000);
		ended = true;
	});
	// Gives the thread time to reach its wait. A shutdown that came earlier would still have to
	// give B_CANCELED, as the last check of this test shows.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	stopped.Shutdown();
	EXPECT_TRUE(WaitUntil([&] { return ended.load(); }));
	connecting.join();
	EXPECT_EQ(status, B_CANCELED);

	// Once shut down, a socket connects no more.
	Listener open;
	// This listener has room and would answer, so B_CANCELED can only come from the earlier
	// shutdown.
	EXPECT_EQ(stopped.Connect("127.0.0.1", open.Port(), 2000000), B_CANCELED);
}


TEST(NetSocketTest, ReceiveExactlyWaitsForEveryByteAndReportsWhyItStopped)
{
	// A timeout of 0 goes with the cases in which data or a close must end the receive; only the
	// silent peer gets a limit, 50 ms.
	struct {
		const char* name;
		std::vector<std::string> pieces;
		bool closeAfter;
		bigtime_t timeout;
		status_t status;
	} cases[] = {
		{"whole", {"abcdef"}, false, 0, B_OK},
		{"in pieces", {"ab", "c", "def"}, false, 0, B_OK},
		{"more than asked", {"abcdefgh"}, false, 0, B_OK},
		{"closed early", {"abc"}, true, 0, B_ERROR},
		{"silent", {"abc"}, false, 50000, B_TIMED_OUT},
	};
	for (const auto& test : cases) {
		SCOPED_TRACE(test.name);
		int pair[2];
		ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
		NetSocket socket;
		// The socket takes over pair[0]; the test keeps pair[1] as the peer and closes only that
		// one.
		socket.SetTo(pair[0]);
		socket.SetTimeouts(test.timeout);
		// Writing from a second thread with pauses lets the receive start early and meet the
		// pieces one by one. MSG_NOSIGNAL turns a send to a closed peer into an error instead of a
		// SIGPIPE that would end the whole test program.
		std::thread writer([&] {
			for (const std::string& piece : test.pieces) {
				send(pair[1], piece.data(), piece.size(), MSG_NOSIGNAL);
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
			// SHUT_WR ends the stream for the reader but keeps the descriptor valid, so it is
			// still closed just once, below.
			if (test.closeAfter)
				shutdown(pair[1], SHUT_WR);
		});
		char buffer[6] = {};
		// The buffer holds six bytes. Of "abcdefgh" only "abcdef" is taken, while "abc" is short
		// by three and ends in B_ERROR after a close or in B_TIMED_OUT after silence.
		EXPECT_EQ(socket.ReceiveExactly(buffer, sizeof(buffer)), test.status);
		if (test.status == B_OK) {
			EXPECT_EQ(std::string(buffer, sizeof(buffer)), "abcdef");
		}
		// Joined before the close, or the writer could send on a descriptor number that is no
		// longer its own.
		writer.join();
		close(pair[1]);
	}
}


TEST(NetSocketTest, ShutdownFromAnotherThreadWakesABlockedReceive)
{
	int pair[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	NetSocket socket;
	socket.SetTo(pair[0]);
	std::atomic<bool> ended(false);
	// A plain variable is enough, as it is read only after join(), which makes the thread's write
	// visible.
	status_t status = B_OK;
	std::thread reader([&] {
		char byte;
		status = socket.ReceiveExactly(&byte, 1);
		ended = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// Shows that the receive was really waiting, so that its later end can be put down to
	// Shutdown().
	EXPECT_FALSE(ended);
	socket.Shutdown();
	EXPECT_TRUE(WaitUntil([&] { return ended.load(); }));
	reader.join();
	// A receive ended by a shutdown reports B_ERROR, while a connect ended by one reports
	// B_CANCELED.
	EXPECT_EQ(status, B_ERROR);
	// The descriptor stays until closed, so its number is not reused meanwhile.
	EXPECT_EQ(socket.Descriptor(), pair[0]);
	EXPECT_EQ(socket.SendAll("x", 1), B_ERROR);
	socket.Close();
	EXPECT_LT(socket.Descriptor(), 0);
	close(pair[1]);
}


namespace {

const uint32 kMsgWorkerSaid = 'wksd';

// The worker's target: no thread, what is posted waits until taken.
class Inbox : public BLooper {
public:
	Inbox() : BLooper("inbox") {}

	void MessageReceived(BMessage* message) override { fWhats.push_back(message->what); }

	// Handles what is queued on the calling thread until nothing is left, then swaps the record
	// out, so the next call returns only what came later.
	std::vector<uint32> Take()
	{
		while (_DispatchNextMessage()) {
		}
		std::vector<uint32> taken;
		taken.swap(fWhats);
		return taken;
	}

private:
	std::vector<uint32> fWhats;
};


// Waits on a silent peer, then posts once more after it was woken.
class WaitingWorker : public NetWorker {
public:
	WaitingWorker(const BMessenger& target, int descriptor, std::atomic<bool>* freed)
		:
		NetWorker(target),
		fDescriptor(descriptor),
		fFreed(freed)
	{
	}

	// The thread must be over before this class's part of the object is gone, because Work() uses
	// its members; a join in the base destructor would come too late. For a given-up shared worker
	// this runs on the worker's own thread, so Join() has to return there as well.
	~WaitingWorker() override
	{
		Stop();
		Join();
		if (fFreed != nullptr)
			*fFreed = true;
	}

	// Set after the first Post() and just before the receive, so a test that sees it true knows
	// that the first message has already been posted.
	std::atomic<bool> fWaiting = false;
	std::atomic<status_t> fPosted = B_OK;

protected:
	status_t Work() override
	{
		Socket().SetTo(fDescriptor);
		Post(kMsgWorkerSaid);
		fWaiting = true;
		char byte;
		status_t status = Socket().ReceiveExactly(&byte, 1);
		// The result is kept for the test: B_CANCELED when Stop() caused the wake-up, B_OK when
		// the peer's byte did.
		fPosted = Post(kMsgWorkerSaid);
		return status;
	}

private:
	int fDescriptor;
	std::atomic<bool>* fFreed;
};

}	// namespace


TEST(NetWorkerTest, StopWakesTheWorkAndNothingIsPostedAfterIt)
{
	Inbox inbox;
	int pair[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	WaitingWorker worker(BMessenger(&inbox), pair[0], nullptr);
	ASSERT_EQ(worker.Start("test worker"), B_OK);
	// A second start while the work runs is refused and must leave the running thread alone.
	EXPECT_EQ(worker.Start("test worker"), B_BUSY);
	ASSERT_TRUE(WaitUntil([&] { return worker.fWaiting.load(); }));
	EXPECT_FALSE(worker.IsFinished());

	worker.Stop();
	worker.Join();
	EXPECT_TRUE(worker.IsFinished());
	EXPECT_EQ(worker.fPosted, B_CANCELED);
	// The first post came before Stop() and stays; the one tried after the wake-up must not
	// appear.
	EXPECT_EQ(inbox.Take(), std::vector<uint32>{kMsgWorkerSaid});
	close(pair[1]);
}


TEST(NetWorkerTest, AGivenUpSharedWorkerIsFreedByItsThreadWhenItsWorkEnds)
{
	Inbox inbox;
	int pair[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
	std::atomic<bool> freed(false);
	// The flag belongs to the test, because the worker cannot be asked anything once it is freed.
	auto worker = std::make_shared<WaitingWorker>(BMessenger(&inbox), pair[0], &freed);
	ASSERT_EQ(worker->Start("test worker"), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return worker->fWaiting.load(); }));
	// Drops the test's only reference. From here the running thread keeps the worker alive, and
	// the test must reach it only through the flag and the peer socket.
	worker.reset();
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_FALSE(freed) << "freed while its work still ran";

	// The peer's byte ends the work; the thread then lets go of the worker.
	ASSERT_EQ(send(pair[1], "x", 1, MSG_NOSIGNAL), 1);
	EXPECT_TRUE(WaitUntil([&] { return freed.load(); }));
	// Nobody called Stop() before the second post, so both messages arrive, unlike in the test
	// above.
	EXPECT_EQ(inbox.Take(), (std::vector<uint32>{kMsgWorkerSaid, kMsgWorkerSaid}));
	close(pair[1]);
}
