/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback tracker read back byte by byte with a plain socket, without its encoder.

#include "TrackerServer.h"

#include "RawClient.h"

#include <gtest/gtest.h>


namespace {

// Runs a TrackerServer on a loopback port and checks its answers as raw bytes. A test sets up the
// server's listings or scripted reply where it needs one, then connects, sends a greeting and
// reads what comes back. ReadListing turns a regular answer into blocks whose entries stay
// undecoded, so the tests can check the entry layout themselves.
const Bytes kGreeting = {'H', 'T', 'R', 'K', 0, 1};

// Numbers arrive with the high byte first: 0x15, 0x7C gives 0x157C, which is 5500. The caller
// makes sure that offset + 1 lies within the bytes.
uint16_t
Get16(const Bytes& bytes, size_t offset)
{
	return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}


TrackerServer::Listing
Server(uint32_t address, uint16_t port, uint16_t users, const std::string& name,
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


// One block of the answer. total is the number of listings in the whole answer and is repeated in
// each block, while count covers this block alone.
struct Block {
	uint16_t		type = 0;
	uint16_t		total = 0;
	uint16_t		count = 0;
	Bytes			entries;
};


// Reads the 6-byte reply header, then one block after the other until the total arrived.
std::vector<Block>
ReadListing(RawClient* client)
{
	std::vector<Block> blocks;
	Bytes header;
	// An accepted greeting is answered with the same six bytes. Anything else gives an empty
	// result, which the callers' checks on the number of blocks then catch.
	if (!client->Read(6, &header) || header != kGreeting)
		return blocks;
	uint32_t seen = 0;
	while (true) {
		Bytes blockHeader;
		if (!client->Read(8, &blockHeader))
			return blocks;
		Block block;
		block.type = Get16(blockHeader, 0);
		block.total = Get16(blockHeader, 4);
		block.count = Get16(blockHeader, 6);
		// The size field also counts the total and count fields, four bytes already read with the
		// header. Entries of 34 bytes therefore come with a size of 38.
		if (!client->Read(Get16(blockHeader, 2) - 4u, &block.entries))
			return blocks;
		blocks.push_back(block);
		seen += block.count;
		// With a total of 0 this ends after the first block, so an empty list still yields one
		// block.
		if (seen >= block.total)
			return blocks;
	}
}


class TrackerServerTest : public testing::Test {
protected:
	void Connect()
	{
		// The port is asked for only once the server has started.
		ASSERT_TRUE(fServer.Start());
		ASSERT_TRUE(fClient.Connect(fServer.Port()));
	}

	TrackerServer	fServer;
	RawClient		fClient;
};

}	// namespace


TEST_F(TrackerServerTest, AnswersGreetingWithEntriesAndKeepsConnectionOpen)
{
	fServer.SetListings({
		Server(0x0A000001, 5500, 3, "Alpha", "First"),
		Server(0xC0A80102, 65535, 0, "", "")
	});
	Connect();
	ASSERT_TRUE(fClient.Send(kGreeting));

	std::vector<Block> blocks = ReadListing(&fClient);
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0].type, 1);
	EXPECT_EQ(blocks[0].total, 2);
	EXPECT_EQ(blocks[0].count, 2);
	// An entry is a 4-byte address, port, users and two zero bytes, then name and description,
	// each behind a length byte. The first takes 10 + 6 + 6 = 22 bytes, the second, with both
	// texts empty, 12.
	const Bytes expected = {
		0x0A, 0x00, 0x00, 0x01, 0x15, 0x7C, 0x00, 0x03, 0x00, 0x00,
		5, 'A', 'l', 'p', 'h', 'a', 5, 'F', 'i', 'r', 's', 't',
		0xC0, 0xA8, 0x01, 0x02, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0, 0
	};
	EXPECT_EQ(blocks[0].entries, expected);

	// Still open after the list: the server counts a close only when the client made it.
	fClient.Close();
	EXPECT_TRUE(fServer.WaitClientsClosed(1, 30000));
}


TEST_F(TrackerServerTest, SplitsLongListingsIntoBlocksOfAtMostTheBlockSize)
{
	std::vector<TrackerServer::Listing> listings;
	// The entries take 80 to 82 bytes, depending on the digits in the name. The rising ports show
	// later whether an entry was lost, repeated or moved.
	for (uint32_t i = 0; i < 300; i++)
		listings.push_back(Server(0x7F000001, 5500 + i, i, "Server " + std::to_string(i),
			std::string(60, 'd')));
	fServer.SetListings(listings);
	Connect();
	ASSERT_TRUE(fClient.Send(kGreeting));

	std::vector<Block> blocks = ReadListing(&fClient);
	ASSERT_GT(blocks.size(), 1u);
	uint32_t count = 0;
	for (const Block& block : blocks) {
		EXPECT_EQ(block.total, 300);
		EXPECT_LE(block.entries.size(), TrackerServer::kDefaultBlockSize);
		// Each block holds whole entries, as many as its count says.
		size_t offset = 0;
		for (uint16_t i = 0; i < block.count; i++) {
			ASSERT_LT(offset + 11, block.entries.size());
			// count still holds the entries of the earlier blocks only, so the ports must run on
			// across a block's edge: after 100 entries, the third of the next block has 5500 + 100
			// + 2 = 5602.
			EXPECT_EQ(Get16(block.entries, offset + 4), 5500 + count + i);
			size_t nameLength = block.entries[offset + 10];
			// 12 covers the fixed ten bytes and both length bytes. "Server 0" with its 60-byte
			// description moves the offset by 12 + 8 + 60 = 80.
			offset += 12 + nameLength + block.entries[offset + 11 + nameLength];
		}
		EXPECT_EQ(offset, block.entries.size());
		count += block.count;
	}
	EXPECT_EQ(count, 300u);
}


TEST_F(TrackerServerTest, CutsTextsAt255Bytes)
{
	fServer.SetListings({Server(1, 1, 1, std::string(300, 'n'), std::string(400, 'd'))});
	Connect();
	ASSERT_TRUE(fClient.Send(kGreeting));
	std::vector<Block> blocks = ReadListing(&fClient);
	ASSERT_EQ(blocks.size(), 1u);
	// A length byte can say no more than 255, so the entry ends up at 522 bytes, and each length
	// must match the cut text, not the original one.
	ASSERT_EQ(blocks[0].entries.size(), 12u + 255 + 255);
	EXPECT_EQ(blocks[0].entries[10], 255);
	EXPECT_EQ(blocks[0].entries[11 + 255], 255);
}


TEST_F(TrackerServerTest, ClosesOnAnyOtherGreeting)
{
	Connect();
	// Same length and same last two bytes as the accepted greeting, so only the first four can be
	// the reason for the refusal.
	ASSERT_TRUE(fClient.Send({'T', 'R', 'T', 'P', 0, 1}));
	EXPECT_TRUE(fClient.WaitClosed());
	ASSERT_EQ(fServer.Greetings().size(), 1u);
	EXPECT_EQ(fServer.Greetings()[0], Bytes({'T', 'R', 'T', 'P', 0, 1}));
}


TEST_F(TrackerServerTest, ScriptedReplyGoesOutAsSetAndStallsWhereTold)
{
	// Eight bytes are set but the stall comes after six, so the last two must never arrive.
	// Sending in chunks must not change what the client gathers.
	fServer.SetRawReply({'N', 'O', 'P', 'E', 1, 2, 3, 4});
	fServer.SetStallAfter(6);
	fServer.SetChunking(2, 1);
	Connect();
	ASSERT_TRUE(fClient.Send(kGreeting));
	Bytes reply;
	ASSERT_TRUE(fClient.Read(6, &reply));
	EXPECT_EQ(reply, Bytes({'N', 'O', 'P', 'E', 1, 2}));
	// The short timeout is spent in full when all goes well, so the default of 30 seconds would
	// only slow the run.
	EXPECT_FALSE(fClient.Read(1, &reply, 200));
}


TEST_F(TrackerServerTest, CloseAfterReplyEndsTheConnection)
{
	fServer.SetCloseAfterReply(true);
	Connect();
	ASSERT_TRUE(fClient.Send(kGreeting));
	std::vector<Block> blocks = ReadListing(&fClient);
	ASSERT_EQ(blocks.size(), 1u);
	// No listings were set: the answer is still a complete one, with a block that announces
	// nothing, and the close comes after it.
	EXPECT_EQ(blocks[0].total, 0);
	EXPECT_TRUE(fClient.WaitClosed());
}
