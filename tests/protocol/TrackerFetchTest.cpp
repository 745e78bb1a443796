/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The tracker client against the loopback tracker: listings in one block and in several,
// replies in small pieces, malformed lengths, trackers that stop sending or never answer.

#include "TrackerFetch.h"

#include "TargetLooper.h"
#include "TrackerServer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <Message.h>
#include <Messenger.h>

namespace {

// For the cases about a tracker's silence. The others keep a long idle time, so that a
// loopback tracker slow to answer on a loaded machine is not taken for a silent one.
const bigtime_t kShortIdle = 200000;
// Ten seconds, in microseconds like the other limits of the fetch.
const bigtime_t kLongIdle = 10000000;

// One server as the fetch reports it. The comparison and the stream operator let EXPECT_EQ work on
// whole vectors of rows and print the ones that differ.
struct Row {
	std::string name;
	std::string desc;
	std::string ip;
	uint16 port;
	uint16 users;

	bool operator==(const Row& other) const
	{
		return name == other.name && desc == other.desc && ip == other.ip
			&& port == other.port && users == other.users;
	}
};

std::ostream&
operator<<(std::ostream& out, const Row& row)
{
	return out << row.name << "|" << row.desc << "|" << row.ip << ":" << row.port << "|"
		<< row.users;
}


// What one fetch reported: its rows, then how it ended.
struct Outcome {
	std::vector<Row> rows;
	bool done = false;
	std::string error;
	// Starts at a value that neither ExpectListing (0) nor ExpectError (1) accepts, so a result
	// that was not filled in fails both.
	int32 result = -1;
	// Messages after the last one, or other codes; none is right.
	int32 strays = 0;
};


// The address has its first octet in the highest byte: 0x7F000001 is 127.0.0.1.
TrackerServer::Listing
Server(uint32 address, uint16 port, uint16 users, const std::string& name,
	const std::string& description)
{
	TrackerServer::Listing listing;
	listing.address = address;
	listing.port = port;
	listing.users = users;
	listing.name = name;
	listing.description = description;
	return listing;
}


std::vector<TrackerServer::Listing>
ManyServers(int count)
{
	std::vector<TrackerServer::Listing> listings;
	for (int i = 0; i < count; i++) {
		listings.push_back(Server(0x0A000000 + i, (uint16)(6000 + i), (uint16)i,
			"Server " + std::to_string(i), std::string(40 + i % 50, 'a' + i % 26)));
	}
	return listings;
}


Row
RowOf(const TrackerServer::Listing& listing)
{
	// Room for the longest dotted address, 15 characters, and its terminating null.
	char ip[16];
	snprintf(ip, sizeof(ip), "%u.%u.%u.%u", listing.address >> 24,
		(listing.address >> 16) & 0xFF, (listing.address >> 8) & 0xFF, listing.address & 0xFF);
	return Row{listing.name, listing.description, ip, listing.port, listing.users};
}


// Gives the rows of the first count listings, or of all when count is larger. Tests of a cut
// listing use it to say how many entries must survive.
std::vector<Row>
RowsOf(const std::vector<TrackerServer::Listing>& listings, size_t count = SIZE_MAX)
{
	std::vector<Row> rows;
	for (size_t i = 0; i < listings.size() && i < count; i++)
		rows.push_back(RowOf(listings[i]));
	return rows;
}


// Builds raw replies by hand, for the malformed ones.
const uint8_t kReplyStart[] = {'H', 'T', 'R', 'K', 0, 1};

// The constructor puts in the six opening bytes, and each method appends and returns the object,
// so that a reply reads as one chain. Nothing checks that sizes and counts agree with the entries
// added, which is what the malformed cases need.
struct Reply {
	std::vector<uint8_t> bytes;

	Reply() : bytes(std::begin(kReplyStart), std::end(kReplyStart)) {}

	// Appends four big-endian words, 8 bytes in all. The size covers what follows its own word: 4
	// bytes for total and count, then the entries, so a block without entries has size 4. A size
	// or total of 0 leaves that length untold.
	Reply& Block(uint16 size, uint16 total, uint16 count)
	{
		for (uint16 word : {(uint16)1, size, total, count}) {
			bytes.push_back(word >> 8);
			bytes.push_back(word & 0xFF);
		}
		return *this;
	}

	Reply& Entry(const TrackerServer::Listing& listing)
	{
		std::vector<uint8_t> entry = TrackerServer::EncodeEntry(listing);
		bytes.insert(bytes.end(), entry.begin(), entry.end());
		return *this;
	}

	Reply& Raw(std::initializer_list<uint8_t> more)
	{
		bytes.insert(bytes.end(), more);
		return *this;
	}
};

size_t
EntrySize(const TrackerServer::Listing& listing)
{
	return TrackerServer::EncodeEntry(listing).size();
}


// Runs a fetch against a loopback server and gathers what it posts to the inbox. Server behaviour
// and limits are set before the fetch they are for; limits stay in force for later fetches of the
// same test.
class TrackerFetchTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLimits.idleTimeout = kLongIdle;
	}

	// The assertion leaves just this helper when it fails, not the calling test, which goes on
	// without a server.
	void StartServer() { ASSERT_TRUE(fServer.Start()); }

	std::string Address() const { return "127.0.0.1:" + std::to_string(fServer.Port()); }

	// Runs the fetch on the calling thread, so its messages are collected after it has ended.
	Outcome Fetch(const std::string& address)
	{
		TrackerFetch fetch(address.c_str(), BMessenger(&fInbox), fLimits);
		Outcome outcome;
		outcome.result = fetch.Run();
		EXPECT_TRUE(fetch.IsFinished());
		return Collect(outcome);
	}

	Outcome Fetch() { return Fetch(Address()); }

	// With a long idle time-out: the fetch has to close the connection on the total it was
	// told, not on the tracker's silence. Connections closed by clients before: already.
	Outcome FetchClosingOnTotal(int already)
	{
		// Thirty seconds of permitted silence, so that a prompt close can be put down to the
		// total.
		fLimits.idleTimeout = 30000000;
		TrackerFetch fetch(Address().c_str(), BMessenger(&fInbox), fLimits);
		Outcome outcome;
		// The fetch runs on its own thread because this one has to watch the server for the close.
		// The result is written there and may be read only after the join.
		std::thread thread([&] { outcome.result = fetch.Run(); });
		// The server's count of closed connections runs on over the whole test, so the second
		// fetch of a test passes 1 here and waits for 2.
		bool closed = fServer.WaitClientsClosed(already + 1, 30000);
		// Without the stop, the join below would wait for as long as the fetch itself does.
		if (!closed)
			fetch.Stop();
		thread.join();
		EXPECT_TRUE(closed) << "the fetch did not close after the total";
		return Collect(outcome);
	}

	// Sorts the messages into rows and one ending. The first done or error message closes the
	// outcome, and whatever follows counts as a stray, even another row.
	Outcome Collect(Outcome outcome)
	{
		bool ended = false;
		for (BMessage& message : fInbox.Take()) {
			if (ended) {
				outcome.strays++;
				continue;
			}
			switch (message.what) {
				case kMsgTrackerAdd:
					// The "?" stands for a missing field, which keeps it apart from an empty name
					// or description, both valid. Port and users travel as signed 16-bit values:
					// 65535 arrives as -1 and the cast restores it.
					outcome.rows.push_back(Row{message.GetString("name", "?"),
						message.GetString("desc", "?"), message.GetString("ip", "?"),
						(uint16)message.GetInt16("port", 0),
						(uint16)message.GetInt16("users", 0)});
					break;
				case kMsgTrackerDone:
					outcome.done = ended = true;
					break;
				case kMsgTrackerError:
					outcome.error = message.GetString("error", "");
					ended = true;
					break;
				default:
					outcome.strays++;
					break;
			}
		}
		return outcome;
	}

	// A listing that was cut short but ended normally passes too: the caller decides which rows
	// are expected, while the ending must be done with result 0.
	void ExpectListing(const Outcome& outcome, const std::vector<Row>& rows)
	{
		EXPECT_EQ(outcome.rows, rows);
		EXPECT_TRUE(outcome.done) << outcome.error;
		EXPECT_EQ(outcome.result, 0);
		EXPECT_EQ(outcome.strays, 0);
	}

	void ExpectError(const Outcome& outcome, const char* error)
	{
		EXPECT_TRUE(outcome.rows.empty());
		EXPECT_FALSE(outcome.done);
		EXPECT_EQ(outcome.error, error);
		EXPECT_EQ(outcome.result, 1);
		EXPECT_EQ(outcome.strays, 0);
	}

	TargetLooper fInbox;
	TrackerServer fServer;
	TrackerFetch::Limits fLimits;
};

}	// namespace


TEST_F(TrackerFetchTest, ReadsOneBlockSendsTheRequestAndClosesAfterTheTotal)
{
	std::vector<TrackerServer::Listing> listings = {
		Server(0x0A000001, 5500, 3, "Alpha", "The first one"),
		Server(0xC0A8FFFE, 65535, 65535, "Beta", "Ports and counts above 32767"),
		Server(0x7F000001, 1, 1, "", "")
	};
	fServer.SetListings(listings);
	StartServer();

	ExpectListing(FetchClosingOnTotal(0), RowsOf(listings));
	ASSERT_EQ(fServer.Greetings().size(), 1u);
	// The whole request is these six bytes, the same ones that open a reply.
	EXPECT_EQ(fServer.Greetings()[0], std::vector<uint8_t>({'H', 'T', 'R', 'K', 0, 1}));
}


TEST_F(TrackerFetchTest, ReadsSeveralBlocksWholeOrInSmallPieces)
{
	std::vector<TrackerServer::Listing> listings = ManyServers(400);
	ASSERT_GT(TrackerServer::EncodeReply(listings).size(), 3 * TrackerServer::kDefaultBlockSize);
	fServer.SetListings(listings);
	StartServer();
	ExpectListing(FetchClosingOnTotal(0), RowsOf(listings));

	// Pieces of 7 bytes split headers and entries across reads.
	fServer.SetChunking(7, 0);
	// With smaller blocks there are more block headers, and so more of them split by the pieces.
	fServer.SetBlockSize(300);
	// The first fetch has already closed one connection.
	ExpectListing(FetchClosingOnTotal(1), RowsOf(listings));
}


TEST_F(TrackerFetchTest, AnEntrySplitAcrossReadsArrivesWhole)
{
	std::vector<TrackerServer::Listing> listings = {Server(0x01020304, 5500, 2, "Split",
		"A description long enough to be cut in the middle")};
	fServer.SetListings(listings);
	fServer.SetChunking(3, 2);
	StartServer();
	ExpectListing(Fetch(), RowsOf(listings));
}


TEST_F(TrackerFetchTest, MalformedListingsEndWithTheCompleteEntries)
{
	TrackerServer::Listing first = Server(0x0A000001, 5500, 1, "First", "ok");
	TrackerServer::Listing second = Server(0x0A000002, 5501, 2, "Second", "also ok");
	// Correct block sizes for one and for two entries, the 4 being the total and count words.
	// Cases add to them the exact number of raw bytes that follow, or more.
	uint16 one = (uint16)(4 + EntrySize(first));
	uint16 two = (uint16)(4 + EntrySize(first) + EntrySize(second));
	struct Case {
		const char* what;
		Reply reply;
		// Entries that must still be reported. A bad entry ends the listing: after five leftover
		// bytes the next block, though well formed, is not read. A block size of 2 or 4 with
		// entries behind it is not held against them, and a total of 1 stops after the first of
		// two.
		size_t rows;
	} cases[] = {
		{"name runs past the block",
			Reply().Block(one + 20, 3, 2).Entry(first).Raw({1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 200}),
			1},
		{"description runs past the block",
			Reply().Block(one + 14, 3, 2).Entry(first)
				.Raw({1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 'x', 250, 'y'}), 1},
		{"description runs past the data",
			Reply().Block(0, 0, 0).Entry(first).Raw({1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1, 'x', 9}),
			1},
		{"leftover bytes too short for an entry", Reply().Block(one + 5, 3, 2).Entry(first)
			.Raw({1, 2, 3, 4, 5}).Block(two, 3, 2).Entry(first).Entry(second), 1},
		{"block size smaller than its words", Reply().Block(2, 0, 2).Entry(first).Entry(second),
			2},
		{"block size of just its words", Reply().Block(4, 0, 2).Entry(first).Entry(second), 2},
		{"total smaller than the entries", Reply().Block(two, 1, 2).Entry(first).Entry(second),
			1},
		{"second block cut short", Reply().Block(one, 2, 1).Entry(first).Raw({0, 1, 0}), 1},
		{"no entries at all", Reply().Block(4, 0, 0), 0},
	};
	StartServer();
	// The close tells the fetch that no more bytes will come, so a case whose total is not reached
	// need not sit out the long idle time.
	fServer.SetCloseAfterReply(true);
	for (Case& test : cases) {
		SCOPED_TRACE(test.what);
		fServer.SetRawReply(test.reply.bytes);
		ExpectListing(Fetch(), RowsOf({first, second}, test.rows));
	}
}


TEST_F(TrackerFetchTest, RefusesWhatIsNotATrackerReply)
{
	// Separates two failures: a complete 14-byte header with the wrong opening letters is invalid,
	// while 9 bytes or none at all count as a failed read.
	struct Case {
		const char* what;
		std::vector<uint8_t> reply;
		const char* error;
	} cases[] = {
		{"other magic", {'H', 'T', 'X', 'F', 0, 1, 0, 1, 0, 4, 0, 0, 0, 0},
			"Invalid tracker response"},
		{"header cut short", {'H', 'T', 'R', 'K', 0, 1, 0, 1, 0},
			"Failed to read tracker response"},
		{"nothing", {}, "Failed to read tracker response"},
	};
	StartServer();
	fServer.SetCloseAfterReply(true);
	for (Case& test : cases) {
		SCOPED_TRACE(test.what);
		fServer.SetRawReply(test.reply);
		ExpectError(Fetch(), test.error);
	}
}


TEST_F(TrackerFetchTest, ATrackerThatStopsSendingEndsTheListingAfterTheIdleTime)
{
	std::vector<TrackerServer::Listing> listings = ManyServers(5);
	std::vector<uint8_t> reply = TrackerServer::EncodeReply(listings);
	// The 14 is the six opening bytes and the eight of the first block's words. The sum holds as
	// long as the first four entries share that block.
	size_t threeEntries = 14 + EntrySize(listings[0]) + EntrySize(listings[1])
		+ EntrySize(listings[2]);
	// Three entries and half of the fourth, then silence on an open connection.
	fServer.SetListings(listings);
	fServer.SetStallAfter(threeEntries + EntrySize(listings[3]) / 2);
	StartServer();
	fLimits.idleTimeout = kShortIdle;
	// Once the header has been read, silence ends the listing as done with what was complete; the
	// half entry is dropped without an error.
	ExpectListing(Fetch(), RowsOf(listings, 3));
	EXPECT_TRUE(fServer.WaitClientsClosed(1, 30000));
}


TEST_F(TrackerFetchTest, ATrackerThatNeverAnswersFails)
{
	fServer.SetSilent(true);
	StartServer();
	fLimits.idleTimeout = kShortIdle;
	// The same silence before any header is an error, since there is no listing to keep.
	ExpectError(Fetch(), "Failed to read tracker response");
}


TEST_F(TrackerFetchTest, ATrickleIsCutByTheListingTimeOut)
{
	std::vector<TrackerServer::Listing> listings = ManyServers(50);
	fServer.SetListings(listings);
	fServer.SetChunking(1, 5);
	StartServer();
	// Bytes keep arriving, so the idle time does not run out; the limit of 0.3 seconds on the
	// whole listing has to end it.
	fLimits.listingTimeout = 300000;
	Outcome outcome = Fetch();
	EXPECT_TRUE(outcome.done);
	EXPECT_LT(outcome.rows.size(), listings.size());
	// How many rows get through depends on the machine's speed, so the test asks only that they
	// are the first ones, in order and intact.
	EXPECT_EQ(outcome.rows, RowsOf(listings, outcome.rows.size()));
}


TEST_F(TrackerFetchTest, CapsTheServersAndTheBytesRead)
{
	std::vector<TrackerServer::Listing> listings = ManyServers(40);
	fServer.SetListings(listings);
	StartServer();
	fLimits.maxServers = 7;
	ExpectListing(Fetch(), RowsOf(listings, 7));

	// Without a total and a block length the tracker could send forever.
	fLimits.maxServers = 10000;
	// The limit falls five bytes into the third entry, so two are complete. Without it all forty
	// would be read.
	fLimits.maxBytes = 14 + EntrySize(listings[0]) + EntrySize(listings[1]) + 5;
	Reply endless;
	endless.Block(0, 0, 0);
	for (const TrackerServer::Listing& listing : listings)
		endless.Entry(listing);
	fServer.SetRawReply(endless.bytes);
	ExpectListing(Fetch(), RowsOf(listings, 2));
}


TEST_F(TrackerFetchTest, StopEndsAFetchWaitingOnASilentTracker)
{
	fServer.SetSilent(true);
	StartServer();
	// One minute, so that a join soon after the stop cannot be due to the idle time.
	fLimits.idleTimeout = 60000000;
	TrackerFetch fetch(Address().c_str(), BMessenger(&fInbox), fLimits);
	std::thread thread([&] { fetch.Run(); });
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	// Waits for the request to reach the server, so that the stop meets a fetch already past
	// connecting. After five seconds the test goes on regardless, so it cannot hang here.
	while (fServer.Greetings().empty() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	fetch.Stop();
	thread.join();
	EXPECT_TRUE(fetch.IsFinished());
}


TEST_F(TrackerFetchTest, AClosedPortReportsTheSystemError)
{
	StartServer();
	// The port is read while the server still runs; once it has stopped, nothing listens there and
	// the connection is refused.
	std::string address = Address();
	fServer.Stop();
	ExpectError(Fetch(address), strerror(ECONNREFUSED));
}


TEST(TrackerAddressTest, SplitsHostAndPort)
{
	// The text after the last colon is a port if it gives 1 to 65535 and a host stands before it;
	// otherwise the whole text is the host and the port is 5498. Reading stops at the first
	// character that is not a digit, so "12ab" gives 12, and 65536 is refused, not wrapped to 0.
	struct Case {
		const char* address;
		const char* host;
		uint16 port;
	} cases[] = {
		{"tracker.example", "tracker.example", 5498},
		{"tracker.example:7000", "tracker.example", 7000},
		{"tracker.example:", "tracker.example:", 5498},
		{"tracker.example:0", "tracker.example:0", 5498},
		{"tracker.example:65536", "tracker.example:65536", 5498},
		{"tracker.example:99999999999999999999", "tracker.example:99999999999999999999", 5498},
		{"tracker.example:12ab", "tracker.example", 12},
		{":7000", ":7000", 5498},
		{"a:b:8000", "a:b", 8000},
		{"", "", 5498},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.address);
		BString host;
		// No case expects 0, so a port left unset is noticed.
		uint16 port = 0;
		TrackerFetch::SplitAddress(test.address, &host, &port);
		EXPECT_STREQ(host.String(), test.host);
		EXPECT_EQ(port, test.port);
	}
}


TEST(TrackerTextTest, KeepsUtf8ReadsOtherBytesAsMacRomanAndBlanksControls)
{
	// Each control byte becomes one space, so "\r\n" gives two. A text that is not valid UTF-8 is
	// read byte by byte as Mac Roman: C0 80 shows as two characters.
	struct Case {
		std::string bytes;
		const char* shown;
	} cases[] = {
		{"Plain", "Plain"},
		{"Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\x89", "Café — 🎉"},
		{"Caf\x8E", "Café"},
		{"\xA5 Mac \xC9 \xD2q\xD3", "• Mac … “q”"},
		{"tab\there\r\n", "tab here  "},
		{std::string("nul\0in", 6), "nul in"},
		// Overlong, surrogate and cut sequences are not UTF-8.
		{"\xC0\x80", "¿Ä"},
		{"\xED\xA0\x80", "Ì†Ä"},
		{"ab\xE2\x80", "ab‚Ä"},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.shown);
		// The length is passed along, so a null byte inside the text is blanked like other
		// controls and does not end it.
		BString text = TrackerFetch::DisplayText(
			reinterpret_cast<const uint8*>(test.bytes.data()), test.bytes.size());
		EXPECT_STREQ(text.String(), test.shown);
	}
}
