/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfer threads' own rules: local names made safe, numbered copies, upload sizes that
// fit the protocol, and a download from a server that stalls.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Message.h>
#include <OS.h>

#include "FileTransfer.h"
#include "LoopbackSocket.h"
#include "TargetLooper.h"
#include "TransferListener.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct NameCase {
	const char* server;
	const char* local;
};

void
PrintTo(const NameCase& name, std::ostream* out)
{
	*out << name.server;
}

class SafeFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNameTest, StaysOneEntryOfTheFolder)
{
	EXPECT_EQ(BString(GetParam().local), FileTransfer::SafeFileName(GetParam().server));
}

INSTANTIATE_TEST_SUITE_P(Names, SafeFileNameTest, ::testing::Values(
	NameCase {"readme.txt", "readme.txt"},
	NameCase {"../../etc/passwd", "passwd"},
	NameCase {"/etc/passwd", "passwd"},
	NameCase {"..", "_.."},
	NameCase {".", "_."},
	NameCase {".profile", "_.profile"},
	NameCase {"", "download"},
	NameCase {"folder/", "download"},
	NameCase {"tab\there\nnow", "tab_here_now"},
	NameCase {"C:\\temp\\x.txt", "C__temp_x.txt"},
	NameCase {"caf\xC3\xA9 \xE2\x80\x94 menu.txt", "caf\xC3\xA9 \xE2\x80\x94 menu.txt"}));


TEST(FileTransferTest, LongNamesAreCutBetweenCharacters)
{
	std::string name;
	for (int i = 0; i < 150; i++)
		name += "\xC3\xA9";
	BString safe = FileTransfer::SafeFileName(name.c_str());
	EXPECT_LE(safe.Length(), 200);
	EXPECT_GE(safe.Length(), 199);
	EXPECT_EQ(0, safe.Length() % 2);
}


TEST(FileTransferTest, NumberedCopiesGoBeforeTheExtension)
{
	EXPECT_EQ(BString("/d/readme.txt"), FileTransfer::NumberedPath("/d/readme.txt", 1));
	EXPECT_EQ(BString("/d/readme 2.txt"), FileTransfer::NumberedPath("/d/readme.txt", 2));
	EXPECT_EQ(BString("/d/a.tar 3.gz"), FileTransfer::NumberedPath("/d/a.tar.gz", 3));
	EXPECT_EQ(BString("/d/README 2"), FileTransfer::NumberedPath("/d/README", 2));
	EXPECT_EQ(BString("/d/.profile 2"), FileTransfer::NumberedPath("/d/.profile", 2));
	EXPECT_EQ(BString("/d.x/file 2"), FileTransfer::NumberedPath("/d.x/file", 2));
}


TEST(FileTransferTest, UploadSizesFitThirtyTwoBits)
{
	EXPECT_EQ(1135u, FileTransfer::UploadObjectSize(1000, "a.txt"));
	EXPECT_EQ(1258u, FileTransfer::UploadObjectSize(1000, std::string(200, 'n').c_str()));
	EXPECT_EQ(UINT32_MAX, FileTransfer::UploadObjectSize(UINT32_MAX - 135, "a.txt"));
	EXPECT_EQ(0u, FileTransfer::UploadObjectSize(UINT32_MAX - 134, "a.txt"));
	EXPECT_EQ(0u, FileTransfer::UploadObjectSize(8ULL << 30, "a.txt"));
}


// A transfer listener on its own, and transfer threads against it or a plain socket.
class TransferThreadTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		uint16 port = 0;
		int listener = LoopbackListen(0, &port);
		ASSERT_GE(listener, 0);
		fPort = port;
		fListener.Start(listener, nullptr);
		fFolder = fs::temp_directory_path() / ("qf-transfer-" + std::to_string(getpid()));
		fs::create_directories(fFolder);
	}

	void TearDown() override
	{
		fListener.Stop();
		fs::remove_all(fFolder);
	}

	// The report the thread posted, or a message with what 0 when none came.
	BMessage AwaitReport()
	{
		std::vector<BMessage> taken;
		RunUntil([&] {
			taken = fTarget.Take();
			return !taken.empty() || find_thread("HL:Download") < 0;
		}, 6000);
		if (taken.empty())
			taken = fTarget.Take();
		return taken.empty() ? BMessage() : taken.front();
	}

	BMessage AwaitUploadReport()
	{
		std::vector<BMessage> taken;
		RunUntil([&] { return !(taken = fTarget.Take()).empty(); });
		return taken.empty() ? BMessage() : taken.front();
	}

	void StartDownload(const std::string& contents, uint32 announced)
	{
		TransferListener::Transfer transfer;
		transfer.bytes = TransferListener::Flatten("data.bin", "BINA", "????", contents);
		std::unique_ptr<FileTransfer::DownloadInfo> info(new FileTransfer::DownloadInfo);
		info->address = "127.0.0.1";
		info->port = (uint16)(fPort - 1);
		info->ref = fListener.Register(transfer);
		info->size = announced;
		info->localPath = (fFolder / "data.bin").c_str();
		info->filename = "data.bin";
		info->target = BMessenger(&fTarget);
		info->timeout = 1;
		ASSERT_EQ(B_OK, FileTransfer::StartDownload(std::move(info)));
	}

	TransferListener fListener;
	TargetLooper fTarget;
	uint16 fPort = 0;
	fs::path fFolder;
};


TEST_F(TransferThreadTest, ServerGoingSilentInsideTheDataFails)
{
	TransferListener::Behaviour behaviour;
	behaviour.cutAfter = 24 + 16 + 82 + 16 + 100;
	behaviour.keepOpenMs = 30000;
	fListener.SetBehaviour(behaviour);
	StartDownload(std::string(5000, 'x'), 0);
	BMessage report = AwaitReport();
	EXPECT_EQ((uint32)FileTransfer::kMsgDownloadDone, report.what);
	EXPECT_FALSE(report.GetBool("success", true));
	EXPECT_EQ(100u, fs::file_size(fFolder / "data.bin"));
}


TEST_F(TransferThreadTest, DataForkAboveTheAnnouncedSizeWritesNothing)
{
	StartDownload(std::string(5000, 'x'), 4000);
	BMessage report = AwaitReport();
	EXPECT_EQ(0u, report.what);
	EXPECT_FALSE(fs::exists(fFolder / "data.bin"));
}


// The bytes of an upload as the server receives them, on a plain listening socket.
TEST_F(TransferThreadTest, UploadSendsTheRequestAndTheObject)
{
	uint16 port = 0;
	int listener = LoopbackListen(0, &port);
	ASSERT_GE(listener, 0);
	fs::path file = fFolder / "a.txt";
	std::ofstream(file, std::ios::binary) << std::string(1000, 'u');

	std::unique_ptr<FileTransfer::UploadInfo> info(new FileTransfer::UploadInfo);
	info->address = "127.0.0.1";
	info->port = (uint16)(port - 1);
	info->ref = 0x01020304;
	info->localPath = file.c_str();
	info->filename = "a.txt";
	info->target = BMessenger(&fTarget);
	ASSERT_EQ(B_OK, FileTransfer::StartUpload(std::move(info)));

	int client = LoopbackAccept(listener, 3000);
	ASSERT_GE(client, 0);
	std::vector<uint8_t> received;
	uint8_t buffer[4096];
	while (LoopbackWaitReadable(client, 3000) == 1) {
		ssize_t count = LoopbackReceive(client, buffer, sizeof(buffer));
		if (count <= 0)
			break;
		received.insert(received.end(), buffer, buffer + count);
	}
	LoopbackClose(client);
	LoopbackClose(listener);

	ASSERT_EQ(16u + 1135u, received.size());
	const std::vector<uint8_t> request = {'H', 'T', 'X', 'F', 1, 2, 3, 4, 0, 0, 0x04, 0x6F,
		0, 0, 0, 0};
	EXPECT_TRUE(std::equal(request.begin(), request.end(), received.begin()));
	std::vector<uint8_t> header = {'F', 'I', 'L', 'P', 0, 1};
	header.resize(22, 0);
	header.insert(header.end(), {0, 2, 'I', 'N', 'F', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		79, 'A', 'M', 'A', 'C', '?', '?', '?', '?', '?', '?', '?', '?'});
	EXPECT_TRUE(std::equal(header.begin(), header.end(), received.begin() + 16));
	size_t fork = 16 + 24 + 16;
	EXPECT_EQ(5, received[fork + 71]);
	EXPECT_EQ(std::string("a.txt\0\0DATA", 11),
		std::string(received.begin() + fork + 72, received.begin() + fork + 83));
	EXPECT_EQ(0x03, received[fork + 79 + 14]);
	EXPECT_EQ(0xE8, received[fork + 79 + 15]);
	EXPECT_EQ(std::string(1000, 'u'), std::string(received.end() - 1000, received.end()));

	BMessage report = AwaitUploadReport();
	EXPECT_EQ((uint32)FileTransfer::kMsgUploadDone, report.what);
	EXPECT_TRUE(report.GetBool("success", false));
	EXPECT_STREQ("a.txt", report.GetString("filename", ""));
}


TEST_F(TransferThreadTest, UploadOfAMissingFileFailsWithoutConnecting)
{
	std::unique_ptr<FileTransfer::UploadInfo> info(new FileTransfer::UploadInfo);
	info->address = "127.0.0.1";
	info->port = (uint16)(fPort - 1);
	info->ref = 7;
	info->localPath = (fFolder / "missing.txt").c_str();
	info->filename = "missing.txt";
	info->target = BMessenger(&fTarget);
	ASSERT_EQ(B_OK, FileTransfer::StartUpload(std::move(info)));
	BMessage report = AwaitUploadReport();
	EXPECT_EQ((uint32)FileTransfer::kMsgUploadDone, report.what);
	EXPECT_FALSE(report.GetBool("success", true));
}


// A server that keeps announcing banners and never sends one ties up two threads at most.
TEST(BannerThreadTest, OnlyTwoBannersAreFetchedAtOnce)
{
	uint16 port = 0;
	int silent = LoopbackListen(0, &port);
	ASSERT_GE(silent, 0);
	auto banner = [&] {
		std::unique_ptr<FileTransfer::BannerDLInfo> info(new FileTransfer::BannerDLInfo);
		info->address = "127.0.0.1";
		info->port = (uint16)(port - 1);
		info->ref = 9;
		info->size = 1000;
		info->timeout = 1;
		return FileTransfer::StartBanner(std::move(info));
	};
	EXPECT_EQ(B_OK, banner());
	EXPECT_EQ(B_OK, banner());
	EXPECT_EQ(B_BUSY, banner());
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:BannerDL") < 0; }, 5000));
	EXPECT_EQ(B_OK, banner());
	EXPECT_TRUE(RunUntil([] { return find_thread("HL:BannerDL") < 0; }, 5000));
	LoopbackClose(silent);
}

} // namespace
