/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfer threads' own rules: local names made safe, numbered copies, upload sizes that
// fit the protocol, and a download from a server that stalls.

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Message.h>
#include <OS.h>

#include "BannerTransfer.h"
#include "DownloadTransfer.h"
#include "FileTransfer.h"
#include "LoopbackSocket.h"
#include "TargetLooper.h"
#include "TransferListener.h"
#include "UploadTransfer.h"
#include "WaitUntil.h"

namespace fs = std::filesystem;

namespace {

// Exercises the transfer worker from outside, through its static name and size helpers, the bytes
// it puts on a socket, the files it leaves and the messages it posts. The threaded tests share a
// fixture that registers an object with a loopback listener, hands the returned ref to a worker
// and waits for the end report in a target looper. Workers run alongside the test and use the
// listener, the looper and a temporary folder, so they must be gone before those are. Where many
// outcomes share one procedure, a table of cases drives a parameterised test.
struct NameCase {
	const char* server;
	const char* local;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the struct's
// namespace. Without it a failing case would be shown as the raw bytes of its pointers.
void
PrintTo(const NameCase& name, std::ostream* out)
{
	*out << name.server;
}

class SafeFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNameTest, StaysOneEntryOfTheFolder)
{
	// The expected text is wrapped in a BString so that the strings are compared by content and
	// not by pointer.
	EXPECT_EQ(BString(GetParam().local), FileTransfer::SafeFileName(GetParam().server));
}

INSTANTIATE_TEST_SUITE_P(Names, SafeFileNameTest, ::testing::Values(
	NameCase {"readme.txt", "readme.txt"},
	NameCase {"../../etc/passwd", "_.._.._etc_passwd"},
	NameCase {"/etc/passwd", "_etc_passwd"},
	NameCase {"a/b.txt", "a_b.txt"},
	NameCase {"..", "_.."},
	NameCase {".", "_."},
	NameCase {".profile", "_.profile"},
	NameCase {"", "download"},
	NameCase {"folder/", "folder_"},
	NameCase {"tab\there\nnow", "tab_here_now"},
	NameCase {"C:\\temp\\x.txt", "C__temp_x.txt"},
	NameCase {"caf\xC3\xA9 \xE2\x80\x94 menu.txt", "caf\xC3\xA9 \xE2\x80\x94 menu.txt"}));


// The name is 150 two-byte characters, 300 bytes in all, against a limit of 200 bytes. A cut
// through the middle of a character would leave an odd length, so a result of 199 or 200 bytes
// that is also even has to be exactly 100 whole characters.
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
	// Number 1 stands for the name itself and adds nothing; numbering starts with 2.
	EXPECT_EQ(BString("/d/readme.txt"), FileTransfer::NumberedPath("/d/readme.txt", 1));
	EXPECT_EQ(BString("/d/readme 2.txt"), FileTransfer::NumberedPath("/d/readme.txt", 2));
	// Only the last extension counts, so the number lands between "a.tar" and ".gz".
	EXPECT_EQ(BString("/d/a.tar 3.gz"), FileTransfer::NumberedPath("/d/a.tar.gz", 3));
	EXPECT_EQ(BString("/d/README 2"), FileTransfer::NumberedPath("/d/README", 2));
	// A dot that begins the name starts no extension, and on the next line a dot in the folder's
	// name is not taken for one either. In both cases the number goes at the very end.
	EXPECT_EQ(BString("/d/.profile 2"), FileTransfer::NumberedPath("/d/.profile", 2));
	EXPECT_EQ(BString("/d.x/file 2"), FileTransfer::NumberedPath("/d.x/file", 2));
}


TEST(FileTransferTest, UploadSizesFitThirtyTwoBits)
{
	// The object adds 130 bytes and the name to the data: 24 for the object header, 16 for each of
	// two fork headers and 74 for the fixed part of the information fork. Here that is 1000 + 130
	// + 5 = 1135.
	EXPECT_EQ(1135u, FileTransfer::UploadObjectSize(1000, "a.txt"));
	// Of the 200-byte name only 128 bytes are counted: 1000 + 130 + 128 = 1258.
	EXPECT_EQ(1258u, FileTransfer::UploadObjectSize(1000, std::string(200, 'n').c_str()));
	// The overhead with a five-byte name is 135, so this is the largest file whose object still
	// fits. One byte more gives 0, the answer for a size that cannot be expressed.
	EXPECT_EQ(UINT32_MAX, FileTransfer::UploadObjectSize(UINT32_MAX - 135, "a.txt"));
	EXPECT_EQ(0u, FileTransfer::UploadObjectSize(UINT32_MAX - 134, "a.txt"));
	// 8 GiB has all its low 32 bits clear, so a sum cut to 32 bits would come out as a plausible
	// 135 instead of 0.
	EXPECT_EQ(0u, FileTransfer::UploadObjectSize(8ULL << 30, "a.txt"));
}


// A transfer listener on its own, and transfer threads against it or a plain socket.
class TransferThreadTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		uint16 port = 0;
		// Asking for port 0 lets the system pick a free one, which comes back in port.
		int listener = LoopbackListen(0, &port);
		ASSERT_GE(listener, 0);
		fPort = port;
		fListener.Start(listener, nullptr);
		// The process id keeps test processes that run side by side out of each other's folders.
		fFolder = fs::temp_directory_path() / ("qf-transfer-" + std::to_string(getpid()));
		fs::create_directories(fFolder);
	}

	void TearDown() override
	{
		// The workers go first, because they may still be talking to the listener or writing into
		// the folder that the following lines take away.
		fTransfers.clear();
		fListener.Stop();
		// Deleting entries needs write and search permission on the folder holding them, so the
		// owner's rights are added before the removal.
		fs::permissions(fFolder, fs::perms::owner_all, fs::perm_options::add);
		fs::remove_all(fFolder);
	}

	void Start(std::unique_ptr<FileTransfer> transfer)
	{
		// A failed ASSERT returns from this helper only, not from the test that called it. The
		// worker is then destroyed here and not added to fTransfers.
		ASSERT_EQ(B_OK, transfer->Start());
		fTransfers.push_back(std::move(transfer));
	}

	// The end report the thread posted, or a message with what 0 when none came. Progress
	// on the way is kept in fProgress.
	BMessage AwaitReport(int timeoutMs = 6000)
	{
		BMessage report;
		// Each poll empties the looper's queue and sorts what it finds. The first message that is
		// not progress becomes the report and ends the wait; messages that arrive after that batch
		// stay queued for the test to inspect.
		WaitUntil([&] {
			for (BMessage& message : fTarget.Take()) {
				if (message.what == FileTransfer::kMsgTransferProgress)
					fProgress.push_back(message);
				else if (report.what == 0)
					report = message;
			}
			return report.what != 0;
		}, timeoutMs);
		return report;
	}

	FileTransfer::DownloadInfo DownloadOf(const std::vector<uint8_t>& object, uint32 announced,
		const fs::path& localPath)
	{
		TransferListener::Transfer transfer;
		transfer.bytes = object;
		FileTransfer::DownloadInfo info;
		info.address = "127.0.0.1";
		// A worker connects to the port one above the one it is given, so it gets the listener's
		// port minus one.
		info.port = (uint16)(fPort - 1);
		// The ref returned by Register ties the worker's request to these bytes, so each call
		// makes one more object available to fetch.
		info.ref = fListener.Register(transfer);
		// An announced size of 0 switches off the check of the data fork against it; the complete
		// 5000-byte download passes with 0.
		info.size = announced;
		info.localPath = localPath.c_str();
		info.filename = "data.bin";
		info.target = BMessenger(&fTarget);
		info.id = 42;
		// The short timeout makes a stalled download fail well within the 6000 ms that AwaitReport
		// waits.
		info.timeout = 1;
		return info;
	}

	void StartDownload(const std::string& contents, uint32 announced)
	{
		Start(std::make_unique<DownloadTransfer>(DownloadOf(
			TransferListener::Flatten("data.bin", "BINA", "????", contents), announced,
			fFolder / "data.bin")));
	}

	// Uploads a.txt of 1000 bytes to a plain listening socket and returns the bytes as the
	// server receives them, up to the whole object's. The upload waits for the server to
	// close once it has the whole object, as the common servers do; nothing may follow it.
	std::vector<uint8_t> UploadToPlainSocket(FileTransfer::UploadInfo info, size_t whole)
	{
		std::vector<uint8_t> received;
		uint16 port = 0;
		int listener = LoopbackListen(0, &port);
		EXPECT_GE(listener, 0);
		if (listener < 0)
			return received;
		fs::path file = fFolder / "a.txt";
		std::ofstream(file, std::ios::binary) << std::string(1000, 'u');
		info.address = "127.0.0.1";
		info.port = (uint16)(port - 1);
		info.ref = 0x01020304;
		info.localPath = file.c_str();
		info.target = BMessenger(&fTarget);
		Start(std::make_unique<UploadTransfer>(info));

		int client = LoopbackAccept(listener, 3000);
		EXPECT_GE(client, 0);
		uint8_t buffer[4096];
		while (client >= 0 && received.size() < whole
				&& LoopbackWaitReadable(client, 3000) == 1) {
			ssize_t count = LoopbackReceive(client, buffer, sizeof(buffer));
			if (count <= 0)
				break;
			received.insert(received.end(), buffer, buffer + count);
		}
		EXPECT_NE(1, LoopbackWaitReadable(client, 0));
		LoopbackClose(client);
		LoopbackClose(listener);
		return received;
	}

	TransferListener fListener;
	// Declared before fTransfers and therefore destroyed after it, so the looper that the workers
	// post to outlives them.
	TargetLooper fTarget;
	std::vector<std::unique_ptr<FileTransfer>> fTransfers;
	std::vector<BMessage> fProgress;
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
	EXPECT_STREQ("the server stopped sending", report.GetString("error", ""));
	EXPECT_FALSE(fs::exists(fFolder / "data.bin"));
	EXPECT_EQ(100u, fs::file_size(fFolder / "data.bin.part"));
}


// Every way a download can end after its request, each with exactly one report that names the
// local file and, when it failed, says why.
struct DownloadEnd {
	const char* name;
	// The bytes the server sends for a 5000-byte file and the size it announced.
	std::function<std::vector<uint8_t>()> object;
	uint32 announced;
	// Prepares the folder; returns the local path the download is given.
	std::function<fs::path(const fs::path& folder)> prepare;
	// An empty string means the download is expected to succeed.
	const char* error;
	// The file the download leaves, relative to the folder, and its size; none when empty. A
	// download that failed leaves its part.
	const char* leftName;
	uintmax_t leftSize;
};

void
PrintTo(const DownloadEnd& end, std::ostream* out)
{
	*out << end.name;
}

std::vector<uint8_t>
Whole()
{
	return TransferListener::Flatten("data.bin", "BINA", "????", std::string(5000, 'x'));
}

fs::path
Plain(const fs::path& folder)
{
	return folder / "data.bin";
}

class DownloadEndTest : public TransferThreadTest,
	public ::testing::WithParamInterface<DownloadEnd> {};

TEST_P(DownloadEndTest, EndsWithOneReport)
{
	const DownloadEnd& end = GetParam();
	fs::path localPath = end.prepare(fFolder);
	if (end.name == std::string("folder_not_writable") && geteuid() == 0)
		GTEST_SKIP() << "root writes into any folder";
	Start(std::make_unique<DownloadTransfer>(DownloadOf(end.object(), end.announced, localPath)));
	BMessage report = AwaitReport();
	ASSERT_EQ((uint32)FileTransfer::kMsgDownloadDone, report.what);
	bool success = end.error[0] == '\0';
	EXPECT_EQ(success, report.GetBool("success", !success));
	EXPECT_STREQ(end.error, report.GetString("error", "?"));
	EXPECT_EQ(42, report.GetInt32("id", 0));
	EXPECT_FALSE(report.GetBool("cancelled", true));
	EXPECT_STREQ("data.bin", report.GetString("filename", ""));
	if (success) {
		EXPECT_STREQ(end.leftName, report.GetString("localname", ""));
	}
	if (end.leftName[0] != '\0') {
		ASSERT_TRUE(fs::exists(localPath.parent_path() / end.leftName));
		EXPECT_EQ(end.leftSize, fs::file_size(localPath.parent_path() / end.leftName));
	}
	EXPECT_FALSE(fs::exists(localPath.parent_path() / "data 1000.bin"));
	fTransfers.back()->Join();
	EXPECT_TRUE(fTarget.Take().empty()) << "a second report";
}

INSTANTIATE_TEST_SUITE_P(Ends, DownloadEndTest, ::testing::Values(
	DownloadEnd {"complete", Whole, 0, Plain, "", "data.bin", 5000},
	DownloadEnd {"name_taken", Whole, 0, [](const fs::path& folder) {
		std::ofstream(folder / "data.bin") << "mine";
		return folder / "data.bin";
	}, "", "data 2.bin", 5000},
	DownloadEnd {"cut_in_the_data", [] {
		std::vector<uint8_t> object = Whole();
		object.resize(object.size() - 1000);
		return object;
	}, 0, Plain, "the connection ended in the middle of the file", "data.bin.part", 4000},
	DownloadEnd {"cut_before_the_data", [] {
		std::vector<uint8_t> object = Whole();
		object.resize(30);
		return object;
	}, 0, Plain, "the connection ended before the file began", "", 0},
	DownloadEnd {"no_FILP", [] {
		std::vector<uint8_t> object = Whole();
		memcpy(object.data(), "HTML", 4);
		return object;
	}, 0, Plain, "the server did not send a file", "", 0},
	DownloadEnd {"information_fork_over_64_KiB", [] {
		std::vector<uint8_t> object = Whole();
		object[24 + 13] = 0x01;
		object[24 + 14] = 0x00;
		object[24 + 15] = 0x01;
		return object;
	}, 0, Plain, "the file's information fork is too large", "", 0},
	DownloadEnd {"data_fork_above_the_announced_size", Whole, 4000, Plain,
		"the server sent a file larger than it announced", "", 0},
	DownloadEnd {"999_copies", Whole, 0, [](const fs::path& folder) {
		std::ofstream(folder / "data.bin") << "1";
		for (int i = 2; i <= 999; i++)
			std::ofstream(folder / ("data " + std::to_string(i) + ".bin")) << "n";
		return folder / "data.bin";
	}, "999 copies of the name are there already", "data.bin", 1},
	DownloadEnd {"no_downloads_folder", Whole, 0, [](const fs::path& folder) {
		return folder / "gone" / "data.bin";
	}, "the downloads folder is missing", "", 0},
	DownloadEnd {"downloads_folder_is_a_file", Whole, 0, [](const fs::path& folder) {
		std::ofstream(folder / "plain") << "not a folder";
		return folder / "plain" / "data.bin";
	}, "the downloads folder cannot be written", "", 0},
	DownloadEnd {"folder_not_writable", Whole, 0, [](const fs::path& folder) {
		fs::create_directories(folder / "locked");
		fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
		return folder / "locked" / "data.bin";
	}, "the downloads folder cannot be written", "", 0}),
	[](const ::testing::TestParamInfo<DownloadEnd>& info) { return info.param.name; });


TEST_F(TransferThreadTest, RefusedConnectionIsReported)
{
	uint16 port = 0;
	int closed = LoopbackListen(0, &port);
	ASSERT_GE(closed, 0);
	LoopbackClose(closed);
	FileTransfer::DownloadInfo info = DownloadOf(Whole(), 0, fFolder / "data.bin");
	info.port = (uint16)(port - 1);
	Start(std::make_unique<DownloadTransfer>(info));
	BMessage report = AwaitReport();
	EXPECT_FALSE(report.GetBool("success", true));
	EXPECT_STREQ("the server's transfer port cannot be reached", report.GetString("error", ""));
	EXPECT_FALSE(fs::exists(fFolder / "data.bin"));
}


// A resumed download goes on in its partial file while that is the one it left: it appends
// when the server sends the rest (announced in the data fork's header, or in the reply while
// the header gives the whole fork), starts over when the server sends the whole fork again,
// and keeps the part untouched when what the server sends fits neither or the part changed.
struct ResumeCase {
	const char* name;
	// The server sends a 5000-byte file from this offset; 2000 bytes are held.
	size_t sentFrom;
	// The reply's file size (field 207), 0 for none.
	uint32 announced;
	// The data fork's header gives the whole file's size whatever is sent.
	bool wholeHeader;
	// The part is written to after it was left.
	bool touched;
	const char* error;
	// Where the whole file ends up, when it does.
	const char* wholeIn;
	// The part stays beside it, untouched: the whole file went into a new one.
	bool partKept;
};

void
PrintTo(const ResumeCase& resume, std::ostream* out)
{
	*out << resume.name;
}

class ResumeTest : public TransferThreadTest,
	public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, NeverSpoilsThePartialFile)
{
	const ResumeCase& resume = GetParam();
	std::string whole;
	for (int i = 0; i < 5000; i++)
		whole += (char)('a' + i % 23);
	fs::path partial = fFolder / "data.bin.part";
	std::ofstream(partial, std::ios::binary) << whole.substr(0, 2000);
	std::vector<uint8_t> object = TransferListener::Flatten("data.bin", "BINA", "????",
		whole.substr(resume.sentFrom));
	if (resume.wholeHeader) {
		size_t dataHeader = object.size() - (5000 - resume.sentFrom) - 16;
		object[dataHeader + 14] = 5000 >> 8;
		object[dataHeader + 15] = 5000 & 0xFF;
	}
	FileTransfer::DownloadInfo info = DownloadOf(object, 0, fFolder / "data.bin");
	info.resume = true;
	info.resumeFrom = 2000;
	info.dataSize = 5000;
	info.fileSize = resume.announced;
	ASSERT_TRUE(info.partial.Read(partial.c_str()));
	if (resume.touched)
		std::ofstream(partial, std::ios::binary | std::ios::app) << "x";
	std::string before = resume.touched ? whole.substr(0, 2000) + "x" : whole.substr(0, 2000);
	Start(std::make_unique<DownloadTransfer>(info));
	BMessage report = AwaitReport();
	ASSERT_EQ((uint32)FileTransfer::kMsgDownloadDone, report.what);
	EXPECT_STREQ(resume.error, report.GetString("error", "?"));
	auto contents = [](const fs::path& path) {
		std::ifstream in(path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)),
			std::istreambuf_iterator<char>());
	};
	if (resume.error[0] != '\0') {
		EXPECT_EQ(before, contents(partial));
		EXPECT_FALSE(fs::exists(fFolder / "data.bin"));
		return;
	}
	EXPECT_TRUE(report.GetBool("success", false));
	EXPECT_STREQ(resume.wholeIn, report.GetString("localname", ""));
	EXPECT_EQ(whole, contents(fFolder / resume.wholeIn));
	EXPECT_EQ(5000, report.GetInt64("done", 0));
	EXPECT_EQ(resume.partKept, fs::exists(partial)) << "the part goes when it became the file";
	if (resume.partKept) {
		EXPECT_EQ(before, contents(partial));
	}
}

INSTANTIATE_TEST_SUITE_P(Servers, ResumeTest, ::testing::Values(
	ResumeCase {"sends_the_rest", 2000, 0, false, false, "", "data.bin", false},
	ResumeCase {"announces_the_rest_in_the_reply_and_the_whole_in_the_header", 2000, 3000,
		true, false, "", "data.bin", false},
	ResumeCase {"announces_the_rest_but_sends_it_all_again", 0, 3000, false, false, "",
		"data 2.bin", true},
	ResumeCase {"sends_it_all_again", 0, 0, false, false, "", "data.bin", false},
	ResumeCase {"sends_from_elsewhere", 1000, 0, false, false,
		"the server's file no longer matches the part already here", "", false},
	ResumeCase {"announces_another_size", 2000, 2500, false, false,
		"the server's file no longer matches the part already here", "", false},
	ResumeCase {"part_changed_since", 2000, 0, false, true,
		"the partial file has changed since it was left", "", false}),
	[](const ::testing::TestParamInfo<ResumeCase>& info) { return info.param.name; });


// Stop from another thread ends the worker wherever it waits: the connection is shut down at
// once, and the one end report still comes, "cancelled" and without an error, so that the
// owner never waits for the thread.
struct StopCase {
	const char* name;
	bool upload;
	// The server queues the download and never serves it.
	bool queued;
};

void
PrintTo(const StopCase& stop, std::ostream* out)
{
	*out << stop.name;
}

class StopTest : public TransferThreadTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsAtOnceAndPostsNothingMore)
{
	const StopCase& stop = GetParam();
	TransferListener::Behaviour behaviour;
	behaviour.bytesPerSecond = stop.upload ? 1 << 20 : 64 << 10;
	behaviour.queue = stop.queued;
	fListener.SetBehaviour(behaviour);
	if (stop.queued) {
		TransferListener::Transfer ahead;
		ahead.bytes = Whole();
		fListener.Register(ahead);
	}

	std::unique_ptr<FileTransfer> worker;
	fs::path local = fFolder / "data.bin.part";
	if (stop.upload) {
		std::ofstream(fFolder / "big.bin", std::ios::binary) << std::string(8 << 20, 'u');
		TransferListener::Transfer transfer;
		transfer.kind = TransferListener::kUpload;
		transfer.name = "big.bin";
		FileTransfer::UploadInfo info;
		info.address = "127.0.0.1";
		info.port = (uint16)(fPort - 1);
		info.ref = fListener.Register(transfer);
		info.localPath = (fFolder / "big.bin").c_str();
		info.filename = "big.bin";
		info.target = BMessenger(&fTarget);
		worker = std::make_unique<UploadTransfer>(info);
	} else {
		FileTransfer::DownloadInfo info = DownloadOf(TransferListener::Flatten("data.bin",
			"BINA", "????", std::string(1 << 20, 'd')), 0, fFolder / "data.bin");
		info.timeout = 60;
		worker = std::make_unique<DownloadTransfer>(info);
		worker->SetQueued(stop.queued);
	}
	ASSERT_EQ(B_OK, worker->Start());
	ASSERT_TRUE(WaitUntil([&] {
		for (BMessage& message : fTarget.Take()) {
			if (message.what == FileTransfer::kMsgTransferProgress)
				fProgress.push_back(message);
		}
		return !fProgress.empty() && (stop.queued || fProgress.back().GetInt64("done", 0) > 0);
	}));

	std::thread stopper([&] { worker->Stop(); });
	stopper.join();
	BMessage report;
	ASSERT_TRUE(WaitUntil([&] {
		for (BMessage& message : fTarget.Take()) {
			if (message.what != FileTransfer::kMsgTransferProgress)
				report = message;
		}
		return report.what != 0;
	})) << "the worker did not wake";
	worker->Join();
	EXPECT_TRUE(fTarget.Take().empty()) << "posted after its report";
	EXPECT_EQ((uint32)(stop.upload ? FileTransfer::kMsgUploadDone
		: FileTransfer::kMsgDownloadDone), report.what);
	EXPECT_TRUE(report.GetBool("cancelled", false));
	EXPECT_FALSE(report.GetBool("success", true));
	EXPECT_STREQ("", report.GetString("error", "?"));
	EXPECT_EQ(0u, fListener.CompletedUploads());
	if (!stop.upload && !stop.queued) {
		EXPECT_LT(fs::file_size(local), (uintmax_t)(1 << 20));
	}
}

INSTANTIATE_TEST_SUITE_P(Places, StopTest, ::testing::Values(
	StopCase {"download_in_the_data", false, false},
	StopCase {"download_waiting_in_the_queue", false, true},
	StopCase {"upload_in_the_data", true, false}),
	[](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });


// The bytes of an upload as the server receives them, on a plain listening socket.
TEST_F(TransferThreadTest, UploadSendsTheRequestAndTheObject)
{
	FileTransfer::UploadInfo info;
	info.filename = "a.txt";
	// The 16-byte request comes first, then the object of 1135 bytes worked out in the size test.
	const size_t whole = 16 + 1135;
	std::vector<uint8_t> received = UploadToPlainSocket(info, whole);

	ASSERT_EQ(whole, received.size());
	// The request holds the tag, the ref 0x01020304 and the object's size, all big-endian: 0x046F
	// is 1135. The last four bytes are zero for a file.
	const std::vector<uint8_t> request = {'H', 'T', 'X', 'F', 1, 2, 3, 4, 0, 0, 0x04, 0x6F,
		0, 0, 0, 0};
	EXPECT_TRUE(std::equal(request.begin(), request.end(), received.begin()));
	std::vector<uint8_t> header = {'F', 'I', 'L', 'P', 0, 1};
	// Zeros pad the object header up to byte 22, where the two-byte fork count follows. The
	// information fork's length of 79 is 74 + 5 for "a.txt".
	header.resize(22, 0);
	header.insert(header.end(), {0, 2, 'I', 'N', 'F', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		79, 'A', 'M', 'A', 'C', '?', '?', '?', '?', '?', '?', '?', '?'});
	EXPECT_TRUE(std::equal(header.begin(), header.end(), received.begin() + 16));
	// The information fork begins after the request, the object header and the first fork header,
	// at byte 56. Its name length ends at offset 71 and the name starts at 72.
	size_t fork = 16 + 24 + 16;
	EXPECT_EQ(5, received[fork + 71]);
	EXPECT_EQ(std::string("a.txt\0\0DATA", 11),
		std::string(received.begin() + fork + 72, received.begin() + fork + 83));
	// Offset 79 is the end of the information fork, so these are the low bytes of the data fork's
	// length: 0x03E8 is 1000.
	EXPECT_EQ(0x03, received[fork + 79 + 14]);
	EXPECT_EQ(0xE8, received[fork + 79 + 15]);
	EXPECT_EQ(std::string(1000, 'u'), std::string(received.end() - 1000, received.end()));

	BMessage report = AwaitReport();
	EXPECT_EQ((uint32)FileTransfer::kMsgUploadDone, report.what);
	EXPECT_TRUE(report.GetBool("success", false));
	EXPECT_STREQ("a.txt", report.GetString("filename", ""));
}


// A name in the server's encoding is what the file object carries and what its size counts;
// the report names the file as the user knows it.
TEST_F(TransferThreadTest, UploadNamesTheFileAsTheRequestDid)
{
	FileTransfer::UploadInfo info;
	info.filename = "\xC3\xA9t\xC3\xA9.txt";
	info.serverName = "\x8Et\x8E.txt";
	// The server's name has 7 bytes where the UTF-8 name has 9. The object is thus 1000 + 7 + 74 +
	// 56 = 1137 bytes, and a size counted from the wrong name would be 2 too large.
	const size_t whole = 16 + 1000 + 7 + 74 + 56;
	std::vector<uint8_t> received = UploadToPlainSocket(info, whole);

	ASSERT_EQ(whole, received.size());
	EXPECT_EQ(1137u, (uint32)((received[8] << 24) | (received[9] << 16) | (received[10] << 8)
		| received[11]));
	size_t fork = 16 + 24 + 16;
	EXPECT_EQ(7, received[fork + 71]);
	EXPECT_EQ("\x8Et\x8E.txt", std::string(received.begin() + fork + 72,
		received.begin() + fork + 79));
	EXPECT_EQ(std::string(1000, 'u'), std::string(received.end() - 1000, received.end()));
	BMessage report = AwaitReport();
	EXPECT_TRUE(report.GetBool("success", false));
	EXPECT_STREQ("\xC3\xA9t\xC3\xA9.txt", report.GetString("filename", ""));
}


TEST_F(TransferThreadTest, UploadOfAMissingFileFailsWithoutConnecting)
{
	FileTransfer::UploadInfo info;
	info.address = "127.0.0.1";
	info.port = (uint16)(fPort - 1);
	info.ref = 7;
	info.localPath = (fFolder / "missing.txt").c_str();
	info.filename = "missing.txt";
	info.target = BMessenger(&fTarget);
	Start(std::make_unique<UploadTransfer>(info));
	BMessage report = AwaitReport();
	EXPECT_EQ((uint32)FileTransfer::kMsgUploadDone, report.what);
	EXPECT_FALSE(report.GetBool("success", true));
}


// Bytes 12-13 of the request name the kind: 0 a file, 2 the banner. Servers that route by
// them close a banner connection that says "file".
TEST(TransferRequestTest, NamesItsKind)
{
	uint16 port = 0;
	int listener = LoopbackListen(0, &port);
	ASSERT_GE(listener, 0);
	auto request = [&] {
		std::vector<uint8_t> bytes(16);
		int client = LoopbackAccept(listener, 3000);
		size_t got = 0;
		while (client >= 0 && got < bytes.size() && LoopbackWaitReadable(client, 3000) == 1) {
			ssize_t count = LoopbackReceive(client, bytes.data() + got, bytes.size() - got);
			if (count <= 0)
				break;
			got += (size_t)count;
		}
		LoopbackClose(client);
		return bytes;
	};

	FileTransfer::BannerDLInfo banner;
	banner.address = "127.0.0.1";
	banner.port = (uint16)(port - 1);
	banner.ref = 0x0A0B0C0D;
	banner.size = 100;
	banner.timeout = 1;
	BannerTransfer bannerFetch(banner);
	ASSERT_EQ(B_OK, bannerFetch.Start());
	EXPECT_EQ(std::vector<uint8_t>({'H', 'T', 'X', 'F', 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 0, 0, 2,
		0, 0}), request());

	TargetLooper target;
	FileTransfer::DownloadInfo info;
	info.address = "127.0.0.1";
	info.port = (uint16)(port - 1);
	info.ref = 0x01020304;
	info.localPath = "/nonexistent/data.bin";
	info.target = BMessenger(&target);
	info.timeout = 1;
	DownloadTransfer download(info);
	ASSERT_EQ(B_OK, download.Start());
	EXPECT_EQ(std::vector<uint8_t>({'H', 'T', 'X', 'F', 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}),
		request());
	download.Join();
	bannerFetch.Join();
	LoopbackClose(listener);
}


// A server that keeps announcing banners and never sends one ties up two threads at most.
TEST(BannerThreadTest, OnlyTwoBannersAreFetchedAtOnce)
{
	uint16 port = 0;
	int silent = LoopbackListen(0, &port);
	ASSERT_GE(silent, 0);
	std::vector<std::unique_ptr<FileTransfer>> banners;
	auto banner = [&] {
		FileTransfer::BannerDLInfo info;
		info.address = "127.0.0.1";
		info.port = (uint16)(port - 1);
		info.ref = 9;
		info.size = 1000;
		info.timeout = 1;
		banners.push_back(std::make_unique<BannerTransfer>(info));
		return banners.back()->Start();
	};
	EXPECT_EQ(B_OK, banner());
	EXPECT_EQ(B_OK, banner());
	EXPECT_EQ(B_BUSY, banner());
	EXPECT_TRUE(WaitUntil([] { return find_thread("HL:BannerDL") < 0; }, 5000));
	EXPECT_EQ(B_OK, banner());
	EXPECT_TRUE(WaitUntil([] { return find_thread("HL:BannerDL") < 0; }, 5000));
	banners.clear();
	LoopbackClose(silent);
}

} // namespace
