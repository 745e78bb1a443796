/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The client's file management against the loopback server in both servers' forms: each
// request's answer carries its number and changes the server's tree as asked; a refusal
// names the request; a missing file's info that one server gives as a success says so.

#include "ClientHarness.h"

#include "HotlineServer.h"


namespace {

typedef std::map<std::string, std::string> Tree;


class ClientFileManagementTest : public testing::TestWithParam<FileManager::Form> {
protected:
	void SetUp() override
	{
		fServer.FileManagement().SetForm(GetParam());
		fServer.Files().AddFile("", "a.txt", "aaa");
		fServer.Files().AddFile("Docs/Old", "old.txt", "old");
		fServer.AddAccount("adm", "pw", true);
		ASSERT_TRUE(fServer.Start());
	}

	void TearDown() override
	{
		fClient.reset();
		fServer.Stop();
	}

	void LogIn(const char* login)
	{
		fClient = std::make_unique<HotlineClient>(fRecorder.Looper());
		fClient->Connect("127.0.0.1", fServer.Port(), login, login != nullptr ? "pw" : nullptr,
			"Tester", 140);
		ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn));
	}

	// The notification that answers the request.
	BMessage Answer(uint32 request)
	{
		EXPECT_NE(request, 0u);
		BMessage found;
		EXPECT_TRUE(fRecorder.Log().WaitFor([&](const std::vector<BMessage>& messages) {
			for (const BMessage& message : messages) {
				if ((uint32)message.GetInt32("request", 0) == request) {
					found = message;
					return true;
				}
			}
			return false;
		}));
		return found;
	}

	HotlineServer	fServer;
	Recorder		fRecorder;
	std::unique_ptr<HotlineClient> fClient;
};


TEST_P(ClientFileManagementTest, EachRequestIsAnsweredAndDone)
{
	ASSERT_NO_FATAL_FAILURE(LogIn("adm"));
	BMessage made = Answer(fClient->NewFolder(FolderPath({"Docs"}), "Neu"));
	EXPECT_EQ(made.what, (uint32)kHLFileChanged);
	EXPECT_EQ(made.GetInt32("command", 0), (int32)kCmdMakeDir);
	EXPECT_EQ(Answer(fClient->SetFileInfo(FolderPath(), "a.txt", "b.txt", "note")).what,
		(uint32)kHLFileChanged);
	EXPECT_EQ(Answer(fClient->MoveFile(FolderPath(), "b.txt", FolderPath({"Docs", "Neu"}))).what,
		(uint32)kHLFileChanged);
	EXPECT_EQ(Answer(fClient->MakeAlias(FolderPath({"Docs", "Neu"}), "b.txt", FolderPath())).what,
		(uint32)kHLFileChanged);
	EXPECT_EQ(Answer(fClient->DeleteFile(FolderPath({"Docs"}), "Old")).what,
		(uint32)kHLFileChanged);

	Tree expected = {{"Docs/", ""}, {"Docs/Neu/", ""}, {"Docs/Neu/b.txt", "aaa"},
		{"b.txt", "-> /Docs/Neu/b.txt"}};
	EXPECT_EQ(fServer.Files().Snapshot(), expected);

	BMessage info = Answer(fClient->GetFileInfo(FolderPath({"Docs", "Neu"}), "b.txt"));
	ASSERT_EQ(info.what, (uint32)kHLFileInfo);
	EXPECT_STREQ(info.GetString("infoname", ""), "b.txt");
	EXPECT_STREQ(info.GetString("comment", ""), "note");
	EXPECT_EQ(info.GetInt64("size", -1), 3);
	EXPECT_TRUE(info.HasInt64("created"));
	EXPECT_FALSE(info.GetBool("missing", true));
	EXPECT_FALSE(info.GetBool("folder", true));
}


TEST_P(ClientFileManagementTest, RefusalsAndMissingFiles)
{
	bool a = GetParam() == FileManager::kFormA;
	ASSERT_NO_FATAL_FAILURE(LogIn(nullptr));
	BMessage refused = Answer(fClient->DeleteFile(FolderPath(), "a.txt"));
	EXPECT_EQ(refused.what, (uint32)kHLTaskError);
	EXPECT_STREQ(refused.GetString("error", ""), a
		? "Transaction rejected. (Unknown or non-authorised)"
		: "You are not allowed to delete files.");

	BMessage gone = Answer(fClient->GetFileInfo(FolderPath(), "gone.txt"));
	EXPECT_EQ(gone.what, a ? (uint32)kHLTaskError : (uint32)kHLFileInfo);
	if (!a) {
		EXPECT_TRUE(gone.GetBool("missing", false));
		EXPECT_FALSE(gone.HasInt64("created"));
	}
	EXPECT_EQ(fServer.Files().Snapshot().size(), 4u);
}


// One server answers nothing to a move of a missing file; the request ends all the same.
TEST_P(ClientFileManagementTest, ASilentServerEndsInNoAnswer)
{
	ASSERT_NO_FATAL_FAILURE(LogIn("adm"));
	uint32 move = fClient->MoveFile(FolderPath(), "gone.txt", FolderPath({"Docs"}));
	if (GetParam() == FileManager::kFormA) {
		EXPECT_EQ(Answer(move).what, (uint32)kHLTaskError);
		return;
	}
	// A listing sent behind it is answered first: the move's answer is not coming.
	EXPECT_EQ(Answer(fClient->RequestFileList(FolderPath())).what, (uint32)kHLFileListReceived);
	fClient->ExpireRequests(system_time() + kReplyTimeout + 1);
	BMessage none = Answer(move);
	EXPECT_EQ(none.what, (uint32)kHLNoAnswer);
	EXPECT_STREQ(none.GetString("what", ""), "the move of gone.txt");
}


INSTANTIATE_TEST_SUITE_P(BothForms, ClientFileManagementTest,
	testing::Values(FileManager::kFormA, FileManager::kFormB),
	[](const testing::TestParamInfo<FileManager::Form>& info) {
		return info.param == FileManager::kFormA ? std::string("A") : std::string("B");
	});

}	// namespace
