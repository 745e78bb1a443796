/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The main window against a loopback server whose users, chat and files are in Mac Roman,
// Shift JIS and UTF-8: every kind of text shown readable under Automatic and under a pinned
// encoding, what our user types sent in the server's encoding, a Mac Roman file asked for by
// its own bytes and saved under its decoded name, and a change of encoding while connected.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include <Application.h>
#include <Button.h>
#include <Entry.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>
#include <Roster.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "FileItem.h"
#include "FileListWindow.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "OptionsWindow.h"
#include "TextEncoding.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each text in the server's bytes and as the user must see it.
const std::string kServerName = "Caf\x8E Roman";
// The server's single byte 8E must appear as the two UTF-8 bytes C3 A9.
const std::string kServerNameShown = "Caf\xC3\xA9 Roman";
const std::string kRene = "Ren\x8E";
const std::string kReneShown = "Ren\xC3\xA9";
// Already UTF-8, so it has no separate shown form: it must come through unchanged.
const std::string kZoe = "Zo\xC3\xAB";
// Four bytes on the server's side, six when shown. The last test also reads these same bytes as
// Mac Roman.
const std::string kNihon = "\x93\xFA\x96\x7B";
const std::string kNihonShown = "\xE6\x97\xA5\xE6\x9C\xAC";

// Transaction types to look for in what the server received. In the tests below field 101 holds
// the chat text and field 201 the file name.
const uint16 kCommandSendChat = 105;
const uint16 kCommandGetFile = 202;
const uint16 kCommandAgreed = 121;


// The folder beside the running test program, found through the application's own entry.
fs::path
DownloadsFolder()
{
	app_info info;
	be_app->GetAppInfo(&info);
	return fs::path(info.ref.path).parent_path() / "Downloads";
}


class EncodingFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		fPrefix = std::string("qf-enc-")
			+ ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
		fServer.SetServerName(kServerName);
		fServer.SetAgreement("Soyez aimable, s'il vous pla\x94t.");
		fServer.SetErrorText("Can't find that file.", "Fichier absent, d\x8Esol\x8E.");
		fRene = fServer.AddSimulatedUser(kRene, 128);
		fNihon = fServer.AddSimulatedUser(kNihon, 129);
		fZoe = fServer.AddSimulatedUser(kZoe, 130);
		fServer.Files().AddFile("", fPrefix + "Caf\x8E.txt", "Bonjour.\n");
		fServer.Files().AddFile("", fPrefix + kNihon + ".txt", "Konnichiwa.\n");
		fServer.Files().AddFile("Men\x9F", "Soupe.txt", "Chaude.\n");
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_NE(nullptr, AwaitWindow("Chat", kTitleOrUnread));
		fChat = WindowTitled("Chat", kTitleOrUnread);
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		// find_thread() gives a negative value when no thread has that name. Waiting here lets the
		// cleanup and download threads end before the server stops and their files are deleted.
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0
			&& find_thread("HL:Download") < 0; }));
		fServer.Stop();
		std::error_code error;
		// With the error_code, a missing Downloads folder gives an empty loop instead of an
		// exception.
		for (const fs::directory_entry& entry : fs::directory_iterator(DownloadsFolder(),
				error)) {
			// Searching backwards from position 0 can match only at the start, so this tests for
			// the prefix.
			if (entry.path().filename().string().rfind(fPrefix, 0) == 0)
				fs::remove(entry.path(), error);
		}
	}

	// Connects as the connect window does, with the encoding it offers, and accepts the
	// agreement; returns the agreement's text as shown.
	std::string LogIn(int32 encoding, const char* nick = nullptr)
	{
		if (nick != nullptr) {
			BMessage options(kMsgOptionsSave);
			options.AddString("nick", nick);
			fWindow->PostMessage(&options);
		}
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		request.AddString("login", "");
		request.AddString("password", "");
		request.AddInt32("encoding", encoding);
		fWindow->PostMessage(&request);
		BWindow* agreement = AwaitWindow("Server Agreement", kTitleOrUnread);
		EXPECT_NE(nullptr, agreement);
		if (agreement == nullptr)
			return "";
		std::string text = static_cast<BTextView*>(agreement->FindView("agreementtext"))
			->Text();
		Click(static_cast<BButton*>(agreement->FindView("accept")));
		EXPECT_TRUE(RunUntil([&] { return fServer.WaitReceived(kCommandAgreed, 0); }));
		EXPECT_TRUE(RunUntil([&] { return TranscriptHas("*** Logged in ***\n"); }));
		return text;
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	void ExpectShown(const std::string& text)
	{
		EXPECT_TRUE(RunUntil([&] { return TranscriptHas(text); }))
			<< "missing: " << text << "\nin:\n" << Transcript();
	}

	bool UserListed(const std::string& nick) const
	{
		BWindow* users = LastWindowTitled("Users Online", kTitlePrefix);
		BListView* list = static_cast<BListView*>(users->FindView("userlist"));
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (nick == static_cast<BStringItem*>(list->ItemAt(i))->Text())
				return true;
		}
		return false;
	}

	// The text field of the last transaction of this type the server received.
	std::string Received(uint16 type, uint16 field)
	{
		HotlineServer::Received received;
		EXPECT_TRUE(RunUntil([&] {
			// A fresh list is taken on each try and searched from its end, so the latest match
			// wins. It is copied out because the list goes away with the try.
			std::vector<HotlineServer::Received> all = fServer.ReceivedTransactions();
			for (auto it = all.rbegin(); it != all.rend(); ++it) {
				if (it->transaction.type == type) {
					received = *it;
					return true;
				}
			}
			return false;
		}));
		return received.transaction.Text(field);
	}

	void Type(const std::string& text)
	{
		BMessage chat(kMsgSendChat);
		chat.AddString("text", text.c_str());
		fWindow->PostMessage(&chat);
	}

	// Finds a row by its decoded name, not by the server's bytes; null when there is none.
	static FileItem* Row(BWindow* window, const std::string& name)
	{
		BListView* list = static_cast<BListView*>(window->FindView("filelist"));
		for (int32 i = 0; i < list->CountItems(); i++) {
			FileItem* item = static_cast<FileItem*>(list->ItemAt(i));
			if (name == item->FileName())
				return item;
		}
		return nullptr;
	}

	static void InvokeRow(BWindow* window, const std::string& name)
	{
		BListView* list = static_cast<BListView*>(window->FindView("filelist"));
		// The test calls into the list from outside the window's thread, so selecting and invoking
		// need the window locked.
		window->Lock();
		list->Select(list->IndexOf(Row(window, name)));
		list->Invoke();
		window->Unlock();
	}

	bool Downloaded(const std::string& name, std::string* contents)
	{
		return RunUntil([&] {
			std::ifstream in(DownloadsFolder() / name, std::ios::binary);
			if (!in)
				return false;
			*contents = std::string(std::istreambuf_iterator<char>(in),
				std::istreambuf_iterator<char>());
			// A file can exist before its contents are written, so an empty one counts as not yet
			// there.
			return !contents->empty();
		});
	}

	HotlineServer fServer;
	uint16 fRene = 0;
	uint16 fNihon = 0;
	uint16 fZoe = 0;
	// Closed through QuitAllWindows() and not deleted here, as a BWindow deletes itself when it
	// quits.
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
	std::string fPrefix;
};

// Another encoding chosen while connected reads the names already shown again from the bytes
// they came as: the users online, the open folder's files and the folder in its title.
TEST_F(EncodingFlow, ChangingTheEncodingReadsTheShownNamesAgain)
{
	fServer.Files().AddFile(kNihon, "in.txt", "");
	LogIn(TextEncoding::kAutomatic);
	const std::string nihonAsMacRoman = TextEncoding(TextEncoding::kMacRoman).Decode(
		kNihon.data(), kNihon.size()).String();
	ASSERT_TRUE(RunUntil([&] { return UserListed(kNihonShown) && UserListed(kReneShown); }));
	fWindow->PostMessage(kMsgToolFiles);
	BWindow* root = AwaitWindow("Files (4)", kTitleOrUnread);
	ASSERT_NE(nullptr, root);
	ASSERT_TRUE(RunUntil([&] { return Row(root, fPrefix + kNihonShown + ".txt") != nullptr; }));
	InvokeRow(root, kNihonShown);
	BWindow* folder = AwaitWindow("Files \xE2\x80\x94 " + kNihonShown + " (1)", kTitleOrUnread);
	ASSERT_NE(nullptr, folder);

	const struct {
		const char* label;
		std::string nihon;
		std::string rene;
	} choices[] = {
		{"Mac Roman", nihonAsMacRoman, kReneShown},
		{"Shift JIS", kNihonShown, TextEncoding(TextEncoding::kShiftJis).Decode(kRene.data(),
			kRene.size()).String()},
		{"Automatic", kNihonShown, kReneShown},
	};
	for (const auto& choice : choices) {
		SCOPED_TRACE(choice.label);
		static_cast<BMenuBar*>(fWindow->FindView("menubar"))->FindItem(choice.label)
			->Invoke();
		EXPECT_TRUE(RunUntil([&] { return UserListed(choice.nihon) && UserListed(choice.rene); }));
		EXPECT_TRUE(RunUntil([&] {
			return Row(root, fPrefix + choice.nihon + ".txt") != nullptr;
		}));
		EXPECT_TRUE(RunUntil([&] {
			return std::string(folder->Title()).find("\xE2\x80\x94 " + choice.nihon + " (1)")
				!= std::string::npos;
		})) << folder->Title();
	}
}

}	// namespace


TEST_F(EncodingFlow, AutomaticShowsEveryKindOfTextAndAnswersInMacRoman)
{
	EXPECT_EQ(LogIn(TextEncoding::kAutomatic), "Soyez aimable, s'il vous pla\xC3\xAEt.");
	ExpectShown("*** Server: " + kServerNameShown + " (v190) ***\n");
	EXPECT_EQ("Quillfen \xE2\x80\x94 " + kServerNameShown, fWindow->Title());
	EXPECT_EQ(BString(("Connected to " + kServerNameShown).c_str()),
		static_cast<BStringView*>(fWindow->FindView("status"))->Text());
	EXPECT_TRUE(RunUntil([&] { return UserListed(kReneShown) && UserListed(kZoe); }));

	// Each text is read on its own: Mac Roman and UTF-8 lines side by side.
	fServer.SimulatedChat(fRene, "Caf\x8E cr\x8Fme");
	fServer.SimulatedChat(fZoe, "na\xC3\xAFve");
	fServer.Broadcast("Fermeture \x88 minuit");
	fServer.ServerMessage(0, "Maintenance \x88 22h");
	ExpectShown(kReneShown + ":  Caf\xC3\xA9 cr\xC3\xA8me\n");
	ExpectShown(kZoe + ":  na\xC3\xAFve\n");
	ExpectShown("*** Broadcast: Fermeture \xC3\xA0 minuit ***");
	ExpectShown("*** Server message ***\nMaintenance \xC3\xA0 22h\n");

	// A missing file's refusal, in the server's words.
	BMessage download(kMsgDownloadFile);
	download.AddString("name", "absent.txt");
	fWindow->PostMessage(&download);
	ExpectShown("*** Error: Fichier absent, d\xC3\xA9sol\xC3\xA9. ***\n");

	// The server writes Mac Roman: what our user types goes to it so.
	Type("d\xC3\xA9j\xC3\xA0 vu");
	EXPECT_TRUE(RunUntil([&] { return Received(kCommandSendChat, 101) == "d\x8Ej\x88 vu"; }));
	ExpectShown(":  d\xC3\xA9j\xC3\xA0 vu\n");

	BWindow* conversation = nullptr;
	for (const HotlineServer::User& user : fServer.Users()) {
		if (!user.simulated)
			fServer.SimulatedMessage(fRene, user.socket, "Merci \x88 vous");
	}
	conversation = AwaitWindow("Message \xE2\x80\x94 " + kReneShown, kTitleOrUnread);
	ASSERT_NE(nullptr, conversation);
	EXPECT_TRUE(RunUntil([&] {
		std::string text = static_cast<BTextView*>(conversation->FindView("pmchat"))->Text();
		return text.find("Merci \xC3\xA0 vous") != std::string::npos;
	}));
}


TEST_F(EncodingFlow, MacRomanFilesAreAskedForByTheirOwnBytesAndSavedDecoded)
{
	LogIn(TextEncoding::kAutomatic);
	Click(static_cast<BButton*>(fWindow->FindView("files")));
	BWindow* root = AwaitWindow("Files (3)", kTitleOrUnread);
	ASSERT_NE(nullptr, root);
	ASSERT_NE(nullptr, Row(root, fPrefix + "Caf\xC3\xA9.txt"));
	ASSERT_NE(nullptr, Row(root, "Men\xC3\xBC"));

	InvokeRow(root, fPrefix + "Caf\xC3\xA9.txt");
	EXPECT_TRUE(RunUntil([&] {
		return Received(kCommandGetFile, 201) == fPrefix + "Caf\x8E.txt"; }));
	std::string contents;
	EXPECT_TRUE(Downloaded(fPrefix + "Caf\xC3\xA9.txt", &contents));
	EXPECT_EQ(contents, "Bonjour.\n");

	// A folder's window shows its name decoded and lists it by the server's bytes.
	InvokeRow(root, "Men\xC3\xBC");
	BWindow* folder = AwaitWindow("Files \xE2\x80\x94 Men\xC3\xBC (1)", kTitleOrUnread);
	ASSERT_NE(nullptr, folder);
	EXPECT_NE(nullptr, Row(folder, "Soupe.txt"));
}


TEST_F(EncodingFlow, PinnedShiftJisReadsAndWritesJapanese)
{
	LogIn(TextEncoding::kShiftJis, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
	EXPECT_TRUE(RunUntil([&] { return UserListed(kNihonShown); }));
	bool ownNick = false;
	for (const HotlineServer::User& user : fServer.Users())
		ownNick = ownNick || (!user.simulated && user.nick == kNihon + "\x8C\xEA");
	EXPECT_TRUE(ownNick);

	fServer.SimulatedChat(fNihon, "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD");
	ExpectShown(":  \xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\n");
	Type(kNihonShown);
	EXPECT_TRUE(RunUntil([&] { return Received(kCommandSendChat, 101) == kNihon; }));

	Click(static_cast<BButton*>(fWindow->FindView("files")));
	BWindow* root = AwaitWindow("Files (3)", kTitleOrUnread);
	ASSERT_NE(nullptr, root);
	InvokeRow(root, fPrefix + kNihonShown + ".txt");
	EXPECT_TRUE(RunUntil([&] {
		return Received(kCommandGetFile, 201) == fPrefix + kNihon + ".txt"; }));
	std::string contents;
	EXPECT_TRUE(Downloaded(fPrefix + kNihonShown + ".txt", &contents));
	EXPECT_EQ(contents, "Konnichiwa.\n");
}


// Our own file goes up under its name in the server's encoding, into the folder the server
// named, and the transcript names it as we do.
TEST_F(EncodingFlow, UploadsAreNamedInTheServersEncoding)
{
	LogIn(TextEncoding::kMacRoman);
	BMessage open(kMsgOpenFolder);
	FolderPath({"Men\x9F"}).AddTo(&open, "path");
	FolderPath({"Men\xC3\xBC"}).AddTo(&open, "title");
	fWindow->PostMessage(&open);
	BWindow* folder = AwaitWindow("Files \xE2\x80\x94 Men\xC3\xBC (1)", kTitleOrUnread);
	ASSERT_NE(nullptr, folder);

	const std::string leaf = fPrefix + "\xC3\xA9t\xC3\xA9.txt";
	fs::path source = fs::temp_directory_path() / std::to_string(getpid()) / leaf;
	fs::create_directories(source.parent_path());
	std::ofstream(source, std::ios::binary) << "Un \xC3\xA9t\xC3\xA9 chaud.\n";
	BMessage chosen(kMsgUploadFile);
	entry_ref ref(source.c_str());
	chosen.AddRef("refs", &ref);
	folder->PostMessage(&chosen);
	std::string stored;
	EXPECT_TRUE(RunUntil([&] {
		return fServer.Files().WaitFile("Men\x9F", fPrefix + "\x8Et\x8E.txt", 0, &stored); }));
	EXPECT_EQ(stored, "Un \xC3\xA9t\xC3\xA9 chaud.\n");
	ExpectShown("*** Upload complete: " + leaf + " ***\n");
	fs::remove_all(source.parent_path());
}


// The Server menu's choice changes the lines that follow; what was shown stays as it was.
TEST_F(EncodingFlow, ChangingTheEncodingWhileConnectedChangesWhatFollows)
{
	LogIn(TextEncoding::kAutomatic);
	const std::string asMacRoman = TextEncoding(TextEncoding::kMacRoman).Decode(
		kNihon.data(), kNihon.size()).String();
	// Automatic recognises the Shift JIS line.
	fServer.SimulatedChat(fNihon, kNihon);
	ExpectShown(":  " + kNihonShown + "\n");

	BMenuItem* macRoman = static_cast<BMenuBar*>(fWindow->FindView("menubar"))
		->FindItem("Mac Roman");
	ASSERT_NE(nullptr, macRoman);
	macRoman->Invoke();
	// The main window hands the choice to the client before the next line arrives.
	ProcessEvents();
	EXPECT_TRUE(macRoman->IsMarked());
	fServer.SimulatedChat(fNihon, kNihon);
	ExpectShown(":  " + asMacRoman + "\n");
	EXPECT_TRUE(TranscriptHas(":  " + kNihonShown + "\n"));
	EXPECT_FALSE(static_cast<BMenuBar*>(fWindow->FindView("menubar"))
		->FindItem("Automatic")->IsMarked());
}
