/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback server's files, read with a raw client: listings, downloads and uploads over
// the transfer port, and the banner.

#include "HotlineServer.h"
#include "RawClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>


namespace {

const uint32_t kReply = 0x00010000;

Bytes
Word32(uint32_t value)
{
	return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

uint32_t
Read32(const Bytes& bytes, size_t at = 0)
{
	return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16)
		| (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

// A 202 field naming the folders in order.
Bytes
FolderPath(const std::vector<std::string>& names)
{
	Bytes path = {0, uint8_t(names.size())};
	for (const std::string& name : names)
		path = path + Bytes {0, 0, uint8_t(name.size())} + Str(name);
	return path;
}

Bytes
ForkHeader(const char* type, uint32_t length)
{
	return Str(type) + Bytes(8, 0) + Word32(length);
}


class FileServerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fServer.Files().AddFolder("Docs/Old");
		fServer.Files().AddFile("Docs", "readme.txt", "Read me.", "TEXT", "ttxt");
		fServer.Files().AddFile("", "a.bin", std::string("\0\1\2", 3), "BINA", "????");
		ASSERT_TRUE(fServer.Start());
		ASSERT_EQ(fServer.TransferPort(), fServer.Port() + 1);
		RawFrame frame;
		ASSERT_TRUE(fClient.LogIn(fServer.Port(), "Alice", 150, &frame));
		ASSERT_TRUE(fClient.ReadFrameOfType(354, &frame));
	}

	RawFrame Ask(uint16_t type, const std::vector<Bytes>& params)
	{
		uint32_t id = fNextId++;
		RawFrame reply;
		EXPECT_TRUE(fClient.Send(Frame(type, id, params)));
		EXPECT_TRUE(fClient.ReadFrameOfType(kReply, &reply));
		EXPECT_EQ(id, reply.id);
		return reply;
	}

	// Opens the transfer port and sends the "HTXF" request.
	void OpenTransfer(RawClient* transfer, uint32_t ref, uint32_t size = 0)
	{
		ASSERT_TRUE(transfer->Connect(fServer.TransferPort()));
		ASSERT_TRUE(transfer->Send(Str("HTXF") + Word32(ref) + Word32(size) + Word32(0)));
	}

	HotlineServer fServer;
	RawClient fClient;
	uint32_t fNextId = 10;
};


TEST_F(FileServerTest, ListingsNameFoldersAndFiles)
{
	RawFrame root = Ask(200, {});
	ASSERT_EQ(0u, root.error);
	ASSERT_EQ(2, root.Count(200));
	Bytes folder = Str("fldr") + Bytes(4, 0) + Word32(2) + Bytes(6, 0) + Bytes {0, 4}
		+ Str("Docs");
	Bytes file = Str("BINA????") + Word32(3) + Bytes(6, 0) + Bytes {0, 5} + Str("a.bin");
	EXPECT_EQ(root.Field(200, 0), folder);
	EXPECT_EQ(root.Field(200, 1), file);

	RawFrame docs = Ask(200, {Param(202, FolderPath({"Docs"}))});
	ASSERT_EQ(2, docs.Count(200));
	// An empty folder is a reply without any field: the count word alone.
	RawFrame old = Ask(200, {Param(202, FolderPath({"Docs", "Old"}))});
	EXPECT_EQ(0u, old.error);
	EXPECT_EQ(2u, old.totalSize);
	EXPECT_EQ(Bytes(), old.params);

	RawFrame missing = Ask(200, {Param(202, FolderPath({"Nowhere"}))});
	EXPECT_EQ(1u, missing.error);
	EXPECT_EQ("Can't find that folder.", missing.Text(100));

	fServer.SetMissingFolderEmpty(true);
	missing = Ask(200, {Param(202, FolderPath({"Nowhere"}))});
	EXPECT_EQ(0u, missing.error);
	EXPECT_EQ(2u, missing.totalSize);
	EXPECT_EQ(Bytes(), missing.params);
}


TEST_F(FileServerTest, DownloadIsAFlattenedObjectOnTheTransferPort)
{
	RawFrame reply = Ask(202, {Param(201, Str("readme.txt")), Param(202, FolderPath({"Docs"}))});
	ASSERT_EQ(0u, reply.error);
	uint32_t ref = Read32(*reply.Field(107));
	Bytes info = Str("AMAC") + Str("TEXT") + Str("ttxt") + Bytes(58, 0) + Bytes {0, 10}
		+ Str("readme.txt") + Bytes {0, 0};
	Bytes object = Str("FILP") + Bytes {0, 1} + Bytes(16, 0) + Bytes {0, 2}
		+ ForkHeader("INFO", uint32_t(info.size())) + info + ForkHeader("DATA", 8)
		+ Str("Read me.");
	EXPECT_EQ(object.size(), Read32(*reply.Field(108)));
	EXPECT_EQ(reply.Field(116), (Bytes {0, 0}));

	RawClient transfer;
	OpenTransfer(&transfer, ref);
	Bytes received;
	ASSERT_TRUE(transfer.Read(object.size(), &received));
	EXPECT_EQ(object, received);
	EXPECT_TRUE(transfer.WaitClosed());

	// A reference serves one transfer only.
	RawClient again;
	OpenTransfer(&again, ref);
	EXPECT_TRUE(again.WaitClosed());
	EXPECT_FALSE(again.Read(1, &received, 0));

	EXPECT_EQ(1u, Ask(202, {Param(201, Str("nothing.txt"))}).error);
}


TEST_F(FileServerTest, DownloadQuirksOfRealServers)
{
	TransferListener::Behaviour behaviour;
	behaviour.macrTrailer = true;
	behaviour.cutAfter = 24 + 16 + 79 + 16 + 2 + 16;
	fServer.SetTransferBehaviour(behaviour);
	RawFrame reply = Ask(202, {Param(201, Str("a.bin"))});
	RawClient transfer;
	OpenTransfer(&transfer, Read32(*reply.Field(107)));
	Bytes received;
	ASSERT_TRUE(transfer.Read(24 + 16 + 79 + 16 + 2, &received));
	EXPECT_EQ((Bytes {0, 1}), Bytes(received.end() - 2, received.end()));
	ASSERT_TRUE(transfer.Read(1, &received));
	EXPECT_EQ((Bytes {2}), received);
	// The empty resource-fork header follows, cut by its last byte.
	ASSERT_TRUE(transfer.Read(15, &received));
	EXPECT_EQ(Str("MACR") + Bytes(11, 0), received);
	EXPECT_TRUE(transfer.WaitClosed());
}


// With a queue the server serves one download at a time: the reply says how many are
// ahead (116), a connection whose turn has not come hears nothing, and each move of the
// queue tells the waiting their new place (211 with 107 and 116).
TEST_F(FileServerTest, QueueServesOneDownloadAtATimeAndTellsEachItsPlace)
{
	TransferListener::Behaviour behaviour;
	behaviour.queue = true;
	fServer.SetTransferBehaviour(behaviour);
	uint32_t refs[3];
	for (int i = 0; i < 3; i++) {
		RawFrame reply = Ask(202, {Param(201, Str("a.bin"))});
		refs[i] = Read32(*reply.Field(107));
		EXPECT_EQ(reply.Field(116), (Bytes {0, uint8_t(i)})) << i;
	}
	RawClient second;
	RawClient third;
	OpenTransfer(&second, refs[1]);
	OpenTransfer(&third, refs[2]);
	Bytes received;
	EXPECT_FALSE(second.Read(1, &received, 200));

	RawClient first;
	OpenTransfer(&first, refs[0]);
	ASSERT_TRUE(first.Read(24 + 16 + 79 + 16 + 3, &received));
	for (int i = 1; i < 3; i++) {
		RawFrame moved;
		ASSERT_TRUE(fClient.ReadFrameOfType(211, &moved));
		EXPECT_EQ(refs[i], Read32(*moved.Field(107)));
		EXPECT_EQ(moved.Field(116), (Bytes {0, uint8_t(i - 1)}));
	}
	ASSERT_TRUE(second.Read(24 + 16 + 79 + 16 + 3, &received));
	EXPECT_EQ(Bytes({0, 1, 2}), Bytes(received.end() - 3, received.end()));
	// The second is done at once; the third's last news is that it is first.
	RawFrame moved;
	ASSERT_TRUE(fClient.ReadFrameOfType(211, &moved));
	EXPECT_EQ(refs[2], Read32(*moved.Field(107)));
	EXPECT_EQ(moved.Field(116), (Bytes {0, 0}));
	ASSERT_TRUE(third.Read(24 + 16 + 79 + 16 + 3, &received));
}


// Resume data (203) names the bytes of the data fork already held: the server sends the
// rest, and its transfer size counts only that; one that ignores the offset sends it all.
TEST_F(FileServerTest, ResumeSendsTheRestOrEverything)
{
	Bytes resume = Str("RFLT") + Bytes {0, 1} + Bytes(34, 0) + Bytes {0, 2} + Str("DATA")
		+ Word32(1) + Bytes(8, 0) + Str("MACR") + Word32(0) + Bytes(8, 0);
	for (bool honour : {true, false}) {
		SCOPED_TRACE(honour ? "resuming" : "ignoring the offset");
		TransferListener::Behaviour behaviour;
		behaviour.honourResume = honour;
		fServer.SetTransferBehaviour(behaviour);
		RawFrame reply = Ask(202, {Param(201, Str("a.bin")), Param(203, resume)});
		Bytes data = honour ? Bytes {1, 2} : Bytes {0, 1, 2};
		size_t object = 24 + 16 + 79 + 16 + data.size();
		EXPECT_EQ(object, Read32(*reply.Field(108)));
		RawClient transfer;
		OpenTransfer(&transfer, Read32(*reply.Field(107)));
		Bytes received;
		ASSERT_TRUE(transfer.Read(object, &received));
		EXPECT_EQ(ForkHeader("DATA", uint32_t(data.size())) + data,
			Bytes(received.end() - 16 - (long)data.size(), received.end()));
	}
}


TEST_F(FileServerTest, UploadLandsInItsFolder)
{
	RawFrame reply = Ask(203, {Param(201, Str("new.txt")), Param(202, FolderPath({"Docs"})),
		Param(108, Word32(200))});
	ASSERT_EQ(0u, reply.error);
	Bytes info = Str("AMAC????????") + Bytes(58, 0) + Bytes {0, 7} + Str("new.txt")
		+ Bytes {0, 0};
	Bytes object = Str("FILP") + Bytes {0, 1} + Bytes(16, 0) + Bytes {0, 2}
		+ ForkHeader("INFO", uint32_t(info.size())) + info + ForkHeader("DATA", 5) + Str("hello");
	RawClient transfer;
	OpenTransfer(&transfer, Read32(*reply.Field(107)), uint32_t(object.size()));
	ASSERT_TRUE(transfer.Send(object));
	std::string stored;
	ASSERT_TRUE(fServer.Files().WaitFile("Docs", "new.txt", kRawTimeoutMs, &stored));
	EXPECT_EQ("hello", stored);
	EXPECT_EQ(1u, fServer.CompletedUploads());
}


// The peer's time-out is for each read: an upload that keeps coming is taken, however long
// the whole object takes (here several times the time-out).
TEST_F(FileServerTest, AnUploadThatKeepsComingIsTakenWhole)
{
	TransferListener::Behaviour behaviour;
	behaviour.peerTimeoutMs = 400;
	fServer.SetTransferBehaviour(behaviour);
	RawFrame reply = Ask(203, {Param(201, Str("slow.txt")), Param(202, FolderPath({"Docs"})),
		Param(108, Word32(200))});
	ASSERT_EQ(0u, reply.error);
	Bytes info = Str("AMAC????????") + Bytes(58, 0) + Bytes {0, 8} + Str("slow.txt")
		+ Bytes {0, 0};
	Bytes object = Str("FILP") + Bytes {0, 1} + Bytes(16, 0) + Bytes {0, 2}
		+ ForkHeader("INFO", uint32_t(info.size())) + info + ForkHeader("DATA", 5) + Str("hello");
	RawClient transfer;
	OpenTransfer(&transfer, Read32(*reply.Field(107)), uint32_t(object.size()));
	const size_t kPieces = 8;
	size_t piece = (object.size() + kPieces - 1) / kPieces;
	for (size_t at = 0; at < object.size(); at += piece) {
		size_t length = std::min(piece, object.size() - at);
		ASSERT_TRUE(transfer.Send(Bytes(object.begin() + at, object.begin() + at + length)));
		std::this_thread::sleep_for(std::chrono::milliseconds(150));
	}
	std::string stored;
	ASSERT_TRUE(fServer.Files().WaitFile("Docs", "slow.txt", kRawTimeoutMs, &stored));
	EXPECT_EQ("hello", stored);
}


TEST_F(FileServerTest, BannerIsAnnouncedAndSentRaw)
{
	EXPECT_EQ(1u, Ask(212, {}).error);
	Bytes banner = Str("not really a JPEG");
	fServer.SetBanner(banner, "JPEG");
	RawFrame announcement;
	ASSERT_TRUE(fClient.ReadFrameOfType(122, &announcement));
	EXPECT_EQ(announcement.Field(152), Str("JPEG"));

	RawFrame reply = Ask(212, {});
	ASSERT_EQ(0u, reply.error);
	EXPECT_EQ(banner.size(), Read32(*reply.Field(108)));
	RawClient transfer;
	OpenTransfer(&transfer, Read32(*reply.Field(107)));
	Bytes received;
	ASSERT_TRUE(transfer.Read(banner.size(), &received));
	EXPECT_EQ(banner, received);
	EXPECT_TRUE(transfer.WaitClosed());

	// A client that logs in later hears of the banner after its login.
	RawClient late;
	RawFrame frame;
	ASSERT_TRUE(late.LogIn(fServer.Port(), "Bob", 151, &frame));
	ASSERT_TRUE(late.ReadFrameOfType(122, &frame));
}

} // namespace
