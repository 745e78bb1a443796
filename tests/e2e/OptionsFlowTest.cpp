/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The options and About windows opened from the main window, against the loopback server:
// new settings go to the server as a nickname and icon change only while connected, and
// only when the nickname or the icon changed.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include "AboutWindow.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "HotlineWire.h"
#include "IconGrid.h"
#include "MainWindow.h"
#include "OptionsWindow.h"
#include "UiTestSupport.h"

namespace {

const uint16 kCommandChat = 105;
const uint16 kCommandLogin = 107;
const uint16 kCommandUserChange = 304;
const uint16 kCommandAgreed = 121;
const uint16 kFieldNick = 102;
const uint16 kFieldIcon = 104;

// Taking ints lets hex values and character literals stand in one list; each is converted to one
// byte, so values must lie in 0 to 255.
std::vector<uint8_t>
Bytes(std::initializer_list<int> values)
{
	return std::vector<uint8_t>(values.begin(), values.end());
}

class OptionsFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fServer.Start());
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Chat") != nullptr; }));
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		// find_thread gives a negative value once no thread has that name. The server is stopped
		// only after this wait, so cleanup still running has its peer.
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	// Logged in once the server lists the user under the nickname.
	void LogIn(const char* nick)
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		// The message field is a signed 16-bit value, so a port above 32767 is stored as a
		// negative number with the same bits: 50000 becomes -15536.
		request.AddInt16("port", (int16)fServer.Port());
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] { return Own().nick == nick; }));
	}

	// Picks the first user the server does not mark as simulated, which is the client under test.
	// Before the login there is no such user and a default User is returned, so polling lambdas
	// can compare its fields without a null check.
	HotlineServer::User Own() const
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (!user.simulated)
				return user;
		}
		return HotlineServer::User();
	}

	BWindow* OpenOptions()
	{
		fWindow->PostMessage(kMsgToolOptions);
		return AwaitWindow("Options");
	}

	// The cast is unchecked: name must be that of a BTextControl in this window.
	static const char* Text(BWindow* window, const char* name)
	{
		return static_cast<BTextControl*>(window->FindView(name))->Text();
	}

	// The grid selects by position, not by icon number, so the id is first turned into an index.
	static void PickIcon(BWindow* options, uint16 id)
	{
		IconGrid* grid = static_cast<IconGrid*>(options->FindView("icongrid"));
		grid->Select(grid->IndexOf(id));
	}

	void Save(BWindow* options)
	{
		// The messenger is taken while the window still exists. After the click the window may be
		// deleted at any moment, and the messenger can still be asked whether its target is valid,
		// which the raw pointer cannot.
		BMessenger messenger(options);
		Click(static_cast<BButton*>(options->FindView("save")));
		ASSERT_TRUE(RunUntil([&] { return !messenger.IsValid(); }));
	}

	// What the client sent before a chat line sent now: the server reads in order.
	std::vector<WireTransaction> SentBeforeChat()
	{
		BMessage chat(kMsgSendChat);
		chat.AddString("text", "barrier");
		fWindow->PostMessage(&chat);
		EXPECT_TRUE(RunUntil([&] { return fServer.WaitReceived(kCommandChat, 0); }));
		std::vector<WireTransaction> sent;
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
			sent.push_back(received.transaction);
		return sent;
	}

	static size_t Count(const std::vector<WireTransaction>& sent, uint16 type)
	{
		size_t count = 0;
		for (const WireTransaction& transaction : sent)
			count += transaction.type == type;
		return count;
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
};


// Settings saved before connecting are what the login and its acceptance of the agreement
// carry (the nickname goes in the 121); nothing else is sent.
TEST_F(OptionsFlow, SettingsSavedOfflineGoOutWithTheLogin)
{
	BWindow* options = OpenOptions();
	ASSERT_NE(options, nullptr);
	EXPECT_STREQ(Text(options, "nick"), "HaikuUser");
	EXPECT_STREQ(Text(options, "tracker"), "hltracker.com");
	EXPECT_STREQ(static_cast<BStringView*>(options->FindView("iconlabel"))->Text(),
		"Current icon: 137");

	static_cast<BTextControl*>(options->FindView("nick"))->SetText("Quill");
	static_cast<BTextControl*>(options->FindView("tracker"))->SetText("tracker.test:5499");
	PickIcon(options, 140);
	Save(options);

	options = OpenOptions();
	ASSERT_NE(options, nullptr);
	EXPECT_STREQ(Text(options, "nick"), "Quill");
	EXPECT_STREQ(Text(options, "tracker"), "tracker.test:5499");
	EXPECT_STREQ(static_cast<BStringView*>(options->FindView("iconlabel"))->Text(),
		"Current icon: 140");
	Click(static_cast<BButton*>(options->FindView("cancel")));

	LogIn("Quill");
	EXPECT_EQ(Own().icon, 140);
	std::vector<WireTransaction> sent = SentBeforeChat();
	EXPECT_EQ(Count(sent, kCommandUserChange), 0u);
	ASSERT_EQ(Count(sent, kCommandLogin), 1u);
	ASSERT_EQ(Count(sent, kCommandAgreed), 1u);
	for (const WireTransaction& transaction : sent) {
		if (transaction.type == kCommandLogin) {
			EXPECT_EQ(transaction.Int(kFieldIcon), 140u);
		}
		if (transaction.type == kCommandAgreed) {
			EXPECT_EQ(transaction.Text(kFieldNick), "Quill");
			EXPECT_EQ(transaction.Int(kFieldIcon), 140u);
		}
	}
}


// While connected a new nickname and icon go out as one 304, icon first.
TEST_F(OptionsFlow, NewNicknameAndIconWhileConnectedAreSent)
{
	LogIn("HaikuUser");
	BWindow* options = OpenOptions();
	ASSERT_NE(options, nullptr);
	static_cast<BTextControl*>(options->FindView("nick"))->SetText("Quill");
	PickIcon(options, 141);
	Save(options);

	HotlineServer::Received change;
	ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(kCommandUserChange, 0, &change); }));
	const WireTransaction& sent = change.transaction;
	EXPECT_EQ(sent.TypeWord(), 304u);
	// The size covers a 2-byte parameter count, the icon field with 4 bytes of header and 2 of
	// data, and the nickname field with 4 and 5: 2 + 6 + 9 = 17. Size and data size are equal
	// because the transaction is sent in one piece.
	EXPECT_EQ(sent.totalSize, 17u);
	EXPECT_EQ(sent.dataSize, 17u);
	EXPECT_EQ(sent.paramCount, 2u);
	// The payload starts after the parameter count. 0x0068 is field 104 with 2 bytes, 0x008D being
	// 141; 0x0066 is field 102 with the 5 bytes of the name.
	EXPECT_EQ(sent.Payload(), Bytes({0x00, 0x68, 0x00, 0x02, 0x00, 0x8D,
		0x00, 0x66, 0x00, 0x05, 'Q', 'u', 'i', 'l', 'l'}));
	ASSERT_TRUE(RunUntil([&] { return Own().nick == "Quill" && Own().icon == 141; }));
}


// The same nickname and icon again, or only a new tracker, tell the server nothing.
TEST_F(OptionsFlow, UnchangedNicknameAndIconSendNothing)
{
	LogIn("HaikuUser");
	for (const char* tracker : {"", "other.tracker"}) {
		BMessage same(kMsgOptionsSave);
		same.AddString("nick", "HaikuUser");
		same.AddString("tracker", tracker);
		same.AddUInt16("icon", 137);
		fWindow->PostMessage(&same);
	}
	BMessage emptyNick(kMsgOptionsSave);
	emptyNick.AddString("nick", "");
	fWindow->PostMessage(&emptyNick);

	EXPECT_EQ(Count(SentBeforeChat(), kCommandUserChange), 0u);
	BWindow* options = OpenOptions();
	ASSERT_NE(options, nullptr);
	EXPECT_STREQ(Text(options, "nick"), "HaikuUser");
	EXPECT_STREQ(Text(options, "tracker"), "other.tracker");
}


// A nickname with control characters, longer than the protocol carries, is cleaned and cut
// before it is kept and sent.
TEST_F(OptionsFlow, AnOverlongNicknameIsCleanedAndCut)
{
	LogIn("HaikuUser");
	BMessage options(kMsgOptionsSave);
	options.AddString("nick", ("\tLong\r\n" + std::string(100, 'x')).c_str());
	fWindow->PostMessage(&options);

	HotlineServer::Received change;
	ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(kCommandUserChange, 0, &change); }));
	std::string expected = "Long" + std::string(59, 'x');
	EXPECT_EQ(change.transaction.Text(kFieldNick), expected);
	EXPECT_EQ(change.transaction.Int(kFieldIcon), 137u) << "the icon stays";
	EXPECT_EQ(change.transaction.totalSize, 12u + 63u);

	BWindow* window = OpenOptions();
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(std::string(Text(window, "nick")), expected);
}


TEST_F(OptionsFlow, AboutOpensFromTheMenuCommandAndOKClosesIt)
{
	fWindow->PostMessage(kMsgToolAbout);
	BWindow* about = AwaitWindow("About Quillfen");
	ASSERT_NE(about, nullptr);
	EXPECT_NE(about->FindView("aboutView"), nullptr);
	EXPECT_NE(about->FindView("creditsView"), nullptr);
	Click(static_cast<BButton*>(about->FindView("ok")));
	EXPECT_TRUE(RunUntil([] { return WindowTitled("About Quillfen") == nullptr; }));
}

} // namespace
