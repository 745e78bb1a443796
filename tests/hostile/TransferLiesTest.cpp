/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A logged-in main window whose server lies on the transfer port: file objects whose tag,
// forks and sizes lie, download names that try to leave the Downloads folder, and banners
// that are not pictures or claim sizes they do not have. Every download the user asked for
// ends in one line that says how it went, nothing is written outside Downloads/, a garbage
// banner changes nothing, and the window answers with memory bounded.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <View.h>

#include "FileListWindow.h"
#include "HostileSupport.h"
#include "HotlineWire.h"
#include "LoopbackSocket.h"
#include "MainWindow.h"
#include "ScriptedServer.h"
#include "TransferListener.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

const uint16 kGetFile = 202;
const uint16 kGetBanner = 212;
const uint16 kServerBanner = 122;
const uint16 kFieldTransferRef = 107;
const uint16 kFieldTransferSize = 108;
const uint16 kFieldBannerType = 152;
const size_t kMemoryBound = 96 * 1024 * 1024;
const char* kComplete = "*** Download complete: ";
const char* kFailed = "*** Download failed: ";

typedef HostileBytes Bytes;


Bytes
Fork(const char* type, uint32 length)
{
	Bytes bytes(type, type + 4);
	bytes.resize(16, 0);
	bytes[12] = (uint8)(length >> 24);
	bytes[13] = (uint8)(length >> 16);
	bytes[14] = (uint8)(length >> 8);
	bytes[15] = (uint8)length;
	return bytes;
}


Bytes
ObjectHeader(const char* tag = "FILP", uint16 forks = 2)
{
	Bytes bytes(tag, tag + 4);
	bytes.resize(24, 0);
	bytes[5] = 1;
	bytes[23] = (uint8)forks;
	return bytes;
}


Bytes
Text(const std::string& text)
{
	return Bytes(text.begin(), text.end());
}


Bytes
Png(int width, int height)
{
	QImage image(width, height, QImage::Format_RGB32);
	image.fill(QColor(30, 70, 120));
	QByteArray bytes;
	QBuffer buffer(&bytes);
	buffer.open(QIODevice::WriteOnly);
	image.save(&buffer, "PNG");
	return Bytes(bytes.begin(), bytes.end());
}


// A scripted control port and, on the port above it, a transfer listener that sends whatever
// bytes a test registers; the pair is looked for until both ports are free.
class LyingServer {
public:
	LyingServer()
	{
		for (int attempt = 0; attempt < 50 && fTransfers == nullptr; attempt++) {
			fControl.reset(new ScriptedServer());
			uint16 bound = 0;
			int listener = LoopbackListen(fControl->Port() + 1, &bound);
			if (listener < 0)
				continue;
			fTransfers.reset(new TransferListener());
			fTransfers->Start(listener, [](const std::string&, const std::string&,
				const std::string&) {});
		}
	}

	~LyingServer()
	{
		if (fTransfers != nullptr)
			fTransfers->Stop();
	}

	bool IsReady() const { return fTransfers != nullptr; }
	ScriptedServer& Control() { return *fControl; }
	TransferListener& Transfers() { return *fTransfers; }

private:
	std::unique_ptr<ScriptedServer> fControl;
	std::unique_ptr<TransferListener> fTransfers;
};


class TransferLies : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fServer.IsReady());
		ASSERT_TRUE(fSession.LogIn(fServer.Control()));
		fDownloads = ProgramFolder() / "Downloads";
		fOutside = _Outside();
		fBefore = ResidentBytes();
	}

	void TearDown() override
	{
		EXPECT_EQ(fOutside, _Outside()) << "written outside Downloads/";
		EXPECT_LT(ResidentBytes(), fBefore + kMemoryBound);
		EXPECT_LT(fSession.AnswerTime(), kFrozen);
		RunUntil([] { return find_thread("HL:Download") < 0 && find_thread("HL:BannerDL") < 0; });
		std::error_code error;
		for (const fs::directory_entry& entry : fs::directory_iterator(fDownloads, error)) {
			if (entry.path().filename().string().find(fPrefix) != std::string::npos)
				fs::remove(entry.path(), error);
		}
	}

	// Asks for the file as its folder window does, answers with a transfer of these bytes
	// and the announced size, and waits for the line that ends the download.
	std::string Download(const std::string& name, const Bytes& object, uint32 announced)
	{
		size_t ended = _Ended();
		BMessage request(kMsgDownloadFile);
			request.AddString("name", name.c_str());
		fSession.Window()->PostMessage(&request);
		WireTransaction get;
		if (!RunUntil([&] { return fServer.Control().WaitForTransaction(kGetFile, &get, 10); },
				5000))
			return "no request";
		TransferListener::Transfer transfer;
		transfer.bytes = object;
		uint32 ref = fServer.Transfers().Register(transfer);
		fServer.Control().SendTransaction(WireReply(get.id, 0,
			{WireInt32(kFieldTransferRef, ref), WireInt32(kFieldTransferSize, announced)}));
		if (!RunUntil([&] { return _Ended() > ended; }))
			return "no end";
		std::string transcript = fSession.Transcript();
		return Occurrences(transcript, kComplete) > fCompleted ? (fCompleted++, "complete")
			: "failed";
	}

	// Announces a banner and answers its request with these bytes and this size.
	void Banner(const Bytes& bytes, uint32 announced)
	{
		fServer.Control().SendTransaction(WireRequest(kServerBanner,
			{WireText(kFieldBannerType, "PNG ")}));
		WireTransaction get;
		ASSERT_TRUE(RunUntil([&] {
			return fServer.Control().WaitForTransaction(kGetBanner, &get, 10); }));
		TransferListener::Transfer transfer;
		transfer.kind = TransferListener::kBanner;
		transfer.bytes = bytes;
		uint32 ref = fServer.Transfers().Register(transfer);
		fServer.Control().SendTransaction(WireReply(get.id, 0,
			{WireInt32(kFieldTransferRef, ref), WireInt32(kFieldTransferSize, announced)}));
	}

	size_t _Ended() const
	{
		std::string transcript = fSession.Transcript();
		return Occurrences(transcript, kComplete) + Occurrences(transcript, kFailed);
	}

	// What lies beside and above the program's folder, its Downloads/ and the folders other
	// test programs write into left out.
	std::set<std::string> _Outside() const
	{
		std::set<std::string> outside;
		for (const std::string& path : TreeBelow(ProgramFolder())) {
			if (path.rfind("Downloads", 0) != 0)
				outside.insert(path);
		}
		std::error_code error;
		for (const fs::path& folder : {ProgramFolder().parent_path(),
				ProgramFolder().parent_path().parent_path(), fs::path("/tmp")}) {
			for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
				std::string name = entry.path().filename().string();
				if (name.find(fPrefix) != std::string::npos)
					outside.insert(entry.path().string());
			}
		}
		return outside;
	}

	LyingServer fServer;
	HostileSession fSession;
	fs::path fDownloads;
	std::set<std::string> fOutside;
	size_t fBefore = 0;
	size_t fCompleted = 0;
	// Every file a test makes contains this; tests run at once, in the same folder.
	std::string fPrefix = std::string("qf-hostile-")
		+ ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
};


TEST_F(TransferLies, FileObjectsThatLieEndInOneLineEach)
{
	const Bytes data = Text("twelve bytes");
	const Bytes info = Bytes(74, 0);
	struct ObjectCase {
		const char*	name;
		Bytes		object;
		uint32		announced;
		const char*	outcome;
	};
	const std::vector<ObjectCase> cases = {
		{"plain", ObjectHeader() + Fork("INFO", 74) + info + Fork("DATA", 12) + data, 200,
			"complete"},
		{"not_a_file_object", ObjectHeader("JUNK") + Fork("INFO", 74) + info
			+ Fork("DATA", 12) + data, 200, "failed"},
		{"information_fork_of_4_GiB", ObjectHeader() + Fork("INFO", 0xFFFFFFFF) + info, 200,
			"failed"},
		{"data_fork_beyond_the_announcement", ObjectHeader() + Fork("INFO", 74) + info
			+ Fork("DATA", 0x7FFFFFFF) + data, 200, "failed"},
		{"data_fork_longer_than_sent", ObjectHeader() + Fork("INFO", 74) + info
			+ Fork("DATA", 5000) + data, 0, "failed"},
		{"cut_inside_the_headers", Prefix(ObjectHeader(), 13), 200, "failed"},
		{"nothing_at_all", Bytes(), 200, "failed"},
		{"fork_count_zero_data_first", ObjectHeader("FILP", 0) + Fork("DATA", 12) + data, 200,
			"complete"},
		{"trailer_and_garbage_after_the_data", ObjectHeader() + Fork("INFO", 74) + info
			+ Fork("DATA", 12) + data + Fork("MACR", 0) + Bytes(70000, 0xEE), 200,
			"complete"},
	};
	for (const ObjectCase& test : cases) {
		std::string name = fPrefix + test.name;
		EXPECT_EQ(test.outcome, Download(name, test.object, test.announced)) << test.name;
	}
	EXPECT_TRUE(fs::exists(fDownloads / (fPrefix + "plain")));
	EXPECT_EQ(12u, fs::file_size(fDownloads / (fPrefix + "trailer_and_garbage_after_the_data")));
}


TEST_F(TransferLies, NamesThatTryToLeaveStayInsideDownloads)
{
	const Bytes object = ObjectHeader() + Fork("INFO", 0) + Fork("DATA", 4) + Text("evil");
	const std::vector<std::string> names = {
		"../../" + fPrefix + "up",
		"../" + fPrefix + "beside",
		"/tmp/" + fPrefix + "absolute",
		"sub/../../../" + fPrefix + "climb",
		"..\\..\\" + fPrefix + "backslash",
		fPrefix + std::string(250, 'n'),
		fPrefix + "\x1b[31mred\x07",
	};
	for (const std::string& name : names)
		EXPECT_EQ("complete", Download(name, object, 100)) << name;
	// Names with nothing of a name left: no other test makes these.
	for (const char* name : {"..", ".", "/"})
		EXPECT_EQ("complete", Download(name, object, 100)) << name;
	std::error_code error;
	for (const char* made : {"_.", "_..", "download"})
		fs::remove(fDownloads / made, error);
	EXPECT_FALSE(fs::exists(ProgramFolder().parent_path().parent_path() / (fPrefix + "up")));
	EXPECT_FALSE(fs::exists("/tmp/" + fPrefix + "absolute"));
}


// A reply that offers no transfer, or none the client can use: the user hears of it.
TEST_F(TransferLies, RepliesWithoutATransferAreTold)
{
	const std::vector<std::pair<std::vector<WireParam>, uint32>> replies = {
		{{WireInt32(kFieldTransferSize, 100)}, 0},
		{{WireInt16(kFieldTransferRef, 5), WireInt32(kFieldTransferSize, 100)}, 0},
		{{WireInt32(kFieldTransferRef, 0)}, 2},
	};
	for (size_t i = 0; i < replies.size(); i++) {
		std::string name = fPrefix + "refused" + std::to_string(i);
		size_t errors = Occurrences(fSession.Transcript(), "*** Error: ");
		BMessage request(kMsgDownloadFile);
			request.AddString("name", name.c_str());
		fSession.Window()->PostMessage(&request);
		WireTransaction get;
		ASSERT_TRUE(RunUntil([&] {
			return fServer.Control().WaitForTransaction(kGetFile, &get, 10); }));
		fServer.Control().SendTransaction(WireReply(get.id, replies[i].second,
			replies[i].first));
		EXPECT_TRUE(RunUntil([&] {
			return Occurrences(fSession.Transcript(), "*** Error: ") > errors; }))
			<< fSession.Transcript();
	}
}


// The banner shown stays as it is through banners that are not pictures, claim sizes they do
// not have or are too large, and a good one after them still shows.
TEST_F(TransferLies, GarbageBannersChangeNothing)
{
	// A PNG signature and header claiming 100,000 x 100,000 pixels, and nothing after.
	Bytes huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
		0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
	std::vector<std::pair<Bytes, uint32>> garbage = {
		{Bytes(3000, 0x5A), 3000},
		{huge, (uint32)huge.size()},
		{Prefix(Png(468, 60), 40), 400000},
		{Text("GIF89a"), 6},
		{Bytes(524289, 0x01), 524289},
	};
	BView* view = fSession.Window()->FindView("banner");
	ASSERT_NE(nullptr, view);
	auto height = [&] { return view->Bounds().IntegerHeight() + 1; };

	Banner(Png(468, 60), (uint32)Png(468, 60).size());
	ASSERT_TRUE(RunUntil([&] { return height() > 1; })) << height();
	int32 shown = height();
	for (const auto& [bytes, announced] : garbage) {
		Banner(bytes, announced);
		RunUntil([] { return find_thread("HL:BannerDL") >= 0; }, 200);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:BannerDL") < 0; }));
		ProcessEvents();
		EXPECT_EQ(shown, height()) << bytes.size() << " bytes of garbage";
	}
	Banner(Png(468, 40), (uint32)Png(468, 40).size());
	EXPECT_TRUE(RunUntil([&] { return height() == shown - 20; })) << height();
}

}	// namespace
