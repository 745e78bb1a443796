/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// People and privileges through the real windows against the loopback server: what a guest
// may do, user info, kick, ban, broadcast, accounts, keep-alive and the reconnect after a
// lost connection.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <CheckBox.h>
#include <ListView.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>
#include <PopUpMenu.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "AdminController.h"
#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "OptionsWindow.h"
#include "RawClient.h"
#include "UiTestSupport.h"
#include "UserListView.h"
#include "UserListWindow.h"

namespace {

// The guest seen on one server, less "cannot be disconnected" (bit 23), which it had.
const std::vector<uint8_t> kGuestB = {0xfc, 0xf0, 0xcc, 0xa9, 0x2b, 0x80, 0x00, 0x00};

class AdminFlow : public ::testing::TestWithParam<AccountBook::Form> {
protected:
	void SetUp() override
	{
		fServer.SetAdminForm(GetParam());
		fServer.SetAgreement("", HotlineServer::kAgreementNotSent);
		fServer.SetGuestAccess(kGuestB);
		fServer.AddAccount("adm", "pw", true);
		fWren = fServer.AddSimulatedUser("Wren", 128);
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_NE(nullptr, AwaitWindow("Users Online", kTitlePrefix));
		fChat = AwaitWindow("Chat", kTitlePrefix);
	}

	void TearDown() override
	{
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	bool IsFormA() const { return GetParam() == AccountBook::kFormA; }

	void LogIn(const char* login = "", const char* password = "")
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		request.AddInt16("port", (int16)fServer.Port());
		request.AddString("login", login);
		request.AddString("password", password);
		fWindow->PostMessage(&request);
		ASSERT_TRUE(RunUntil([&] { return UserListed("HaikuUser") && UserListed("Wren"); }));
	}

	std::string Transcript() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
	}

	size_t Occurrences(const std::string& text) const
	{
		std::string transcript = Transcript();
		size_t count = 0;
		for (size_t at = transcript.find(text); at != std::string::npos;
				at = transcript.find(text, at + 1))
			count++;
		return count;
	}

	BListView* UserList() const
	{
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		return static_cast<BListView*>(users->FindView("userlist"));
	}

	int32 UserRow(const char* nick) const
	{
		BListView* list = UserList();
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (strcmp(static_cast<BStringItem*>(list->ItemAt(i))->Text(), nick) == 0)
				return i;
		}
		return -1;
	}

	bool UserListed(const char* nick) const { return UserRow(nick) >= 0; }

	BMenuItem* MenuItem(const char* label) const
	{
		return static_cast<BMenuBar*>(fWindow->FindView("menubar"))->FindItem(label);
	}

	// The users window's menu for the user, as a right click on the row builds it.
	std::map<std::string, bool> UserMenu(const char* nick)
	{
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		std::map<std::string, bool> items;
		if (!users->Lock())
			return items;
		UserList()->Select(UserRow(nick));
		std::unique_ptr<BPopUpMenu> menu(static_cast<UserListView*>(UserList())->BuildMenu());
		for (int32 i = 0; i < menu->CountItems(); i++)
			items[menu->ItemAt(i)->Label()] = menu->ItemAt(i)->IsEnabled();
		users->Unlock();
		return items;
	}

	// A command of the users window's menu on the user, as the menu item posts it.
	void UserCommand(const char* nick, uint32 command)
	{
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		ASSERT_TRUE(users->Lock());
		UserList()->Select(UserRow(nick));
		users->Unlock();
		users->PostMessage(command);
	}

	// Answers the question the alert titled so asks with its second button.
	void Confirm(const char* title)
	{
		BAlert* alert = dynamic_cast<BAlert*>(AwaitWindow(title, kTitlePrefix));
		ASSERT_NE(nullptr, alert);
		Click(alert->ButtonAt(1));
	}

	uint16 SocketOf(const std::string& nick) const
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (!user.simulated && user.nick == nick)
				return user.socket;
		}
		return 0;
	}

	// A second user on a connection of its own.
	void LogInOther(RawClient* client, const char* nick)
	{
		RawFrame reply;
		ASSERT_TRUE(client->LogIn(fServer.Port(), nick, 150, &reply));
		ASSERT_TRUE(RunUntil([&] { return UserListed(nick); }));
	}

	HotlineServer fServer;
	uint16 fWren = 0;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
};


// Where the bits can be believed a guest's commands are greyed; the mask that claims
// everything keeps them all, and the server's refusal tells.
TEST_P(AdminFlow, GuestPrivilegesGreyOutWhatAGuestMayNotDo)
{
	LogIn();
	bool enabled = IsFormA();
	ASSERT_TRUE(RunUntil([&] { return MenuItem("Broadcast…")->IsEnabled() == enabled; }));
	// That guest may read and modify accounts and get user info.
	EXPECT_TRUE(MenuItem("Accounts…")->IsEnabled());
	std::map<std::string, bool> menu = UserMenu("Wren");
	EXPECT_TRUE(menu["Send Private Message"]);
	EXPECT_TRUE(menu["Get Info"]);
	EXPECT_EQ(enabled, menu["Disconnect…"]);
	EXPECT_EQ(enabled, menu["Ban…"]);
	if (!enabled)
		return;
	fWindow->PostMessage(kMsgShowBroadcast);
	BWindow* broadcast = AwaitWindow("Broadcast", kTitlePrefix);
	ASSERT_NE(nullptr, broadcast);
	TypeText(broadcast->FindView("broadcasttext"), "Hello all");
	Click(static_cast<BButton*>(broadcast->FindView("send")));
	ASSERT_TRUE(RunUntil([&] {
		return Transcript().find("Transaction rejected. (Unknown or non-authorised)")
			!= std::string::npos; })) << Transcript();
}


// Get Info shows the server's text in a window of its own, one line break per line end.
TEST_P(AdminFlow, UserInfoIsShown)
{
	LogIn("adm", "pw");
	ASSERT_TRUE(RunUntil([&] { return UserMenu("Wren")["Get Info"]; }));
	UserCommand("Wren", kMsgUserGetInfo);
	BWindow* info = AwaitWindow("User Info — Wren", kTitlePrefix);
	ASSERT_NE(nullptr, info);
	std::string text = static_cast<BTextView*>(info->FindView("infotext"))->Text();
	EXPECT_EQ(std::string::npos, text.find('\r'));
	EXPECT_NE(std::string::npos, text.find(IsFormA() ? "    name: Wren\n" : "Nickname:   Wren\n"))
		<< text;
	if (IsFormA()) {
		EXPECT_NE(std::string::npos, text.find("x\xEF\xBF\xBD")) << "garbage bytes as U+FFFD";
	}
}


// After asking, a kick ends the user's connection, and a ban also keeps the user out.
TEST_P(AdminFlow, AdministratorKicksAndBans)
{
	LogIn("adm", "pw");
	RawClient kicked;
	LogInOther(&kicked, "gst");
	UserCommand("gst", kMsgUserDisconnect);
	BAlert* question = dynamic_cast<BAlert*>(AwaitWindow("Disconnect", kTitlePrefix));
	ASSERT_NE(nullptr, question);
	EXPECT_NE(nullptr, strstr(question->Text(), "gst"));
	Click(question->ButtonAt(1));
	EXPECT_TRUE(RunUntil([&] { return kicked.WaitClosed(0); }));
	EXPECT_TRUE(RunUntil([&] { return !UserListed("gst"); }));

	RawClient banned;
	LogInOther(&banned, "pest");
	UserCommand("pest", kMsgUserBan);
	Confirm("Ban");
	EXPECT_TRUE(RunUntil([&] { return banned.WaitClosed(0); }));
	RawClient again;
	RawFrame reply;
	if (IsFormA()) {
		ASSERT_TRUE(again.LogIn(fServer.Port(), "pest", 150, &reply));
		EXPECT_EQ(1u, reply.error);
		EXPECT_EQ("You are banned on this server.", reply.Text(100));
	} else {
		EXPECT_FALSE(again.LogIn(fServer.Port(), "pest", 150, &reply));
	}
}


// Server ▸ Broadcast… reaches everyone, the sender too, in the server's form.
TEST_P(AdminFlow, AdministratorBroadcasts)
{
	LogIn("adm", "pw");
	ASSERT_TRUE(RunUntil([&] { return MenuItem("Broadcast…")->IsEnabled(); }));
	fWindow->PostMessage(kMsgShowBroadcast);
	BWindow* broadcast = AwaitWindow("Broadcast", kTitlePrefix);
	ASSERT_NE(nullptr, broadcast);
	TypeText(broadcast->FindView("broadcasttext"), "Closing at noon");
	Click(static_cast<BButton*>(broadcast->FindView("send")));
	std::string line = IsFormA() ? "*** Broadcast: Closing at noon ***"
		: "Closing at noon";
	ASSERT_TRUE(RunUntil([&] { return Occurrences(line) == 1; })) << Transcript();
}


// The accounts window makes an account that then logs in, changes its access keeping its
// password, and deletes it.
TEST_P(AdminFlow, AccountsAreCreatedEditedAndDeleted)
{
	LogIn("adm", "pw");
	ASSERT_TRUE(RunUntil([&] { return MenuItem("Accounts…")->IsEnabled(); }));
	fWindow->PostMessage(kMsgShowAccounts);
	BWindow* accounts = AwaitWindow("Accounts", kTitlePrefix);
	ASSERT_NE(nullptr, accounts);
	auto status = [&] {
		return std::string(static_cast<BStringView*>(accounts->FindView("status"))->Text());
	};
	ASSERT_TRUE(RunUntil([&] { return !status().empty(); }));
	// Its buttons and status line stay on a screen 800 pixels tall.
	ASSERT_TRUE(accounts->Lock());
	float minWidth, maxWidth, minHeight, maxHeight;
	accounts->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	EXPECT_LT(std::max(minHeight, accounts->Frame().Height()), 600);
	accounts->Unlock();
	auto box = [&](int bit) {
		return static_cast<BCheckBox*>(accounts->FindView(
			("access" + std::to_string(bit)).c_str()));
	};
	// On the box itself, at the left of its label.
	auto toggle = [&](int bit) {
		ClickAt(box(bit), BPoint(6, box(bit)->Bounds().Height() / 2));
	};

	TypeText(accounts->FindView("login"), "newbie");
	TypeText(accounts->FindView("name"), "New Bie");
	TypeText(accounts->FindView("password"), "s3cret");
	toggle(2);
	toggle(10);
	Click(static_cast<BButton*>(accounts->FindView("save")));
	AccountBook::Account stored;
	ASSERT_TRUE(RunUntil([&] { return fServer.Accounts().Find("newbie", &stored); }))
		<< status();
	EXPECT_EQ("s3cret", stored.password);
	EXPECT_EQ((std::vector<uint8_t> {0x20, 0x20, 0, 0, 0, 0, 0, 0}), stored.access);
	RawClient user;
	RawFrame reply;
	ASSERT_TRUE(user.LogIn(fServer.Port(), "nb", 150, &reply, "newbie", "s3cret"));
	EXPECT_EQ(0u, reply.error);

	EXPECT_TRUE(RunUntil([&] { return status() == "Account newbie created"; })) << status();
	toggle(32);
	Click(static_cast<BButton*>(accounts->FindView("save")));
	ASSERT_TRUE(RunUntil([&] {
		return fServer.Accounts().Find("newbie", &stored) && stored.access[4] == 0x80; }));
	EXPECT_EQ("s3cret", stored.password) << "an edit without a new password keeps it";

	Click(static_cast<BButton*>(accounts->FindView("delete")));
	Confirm("Delete Account");
	EXPECT_TRUE(RunUntil([&] { return !fServer.Accounts().Find("newbie", &stored); }));
}


// Where the server gives no list, an account is opened by its login.
TEST_P(AdminFlow, AnAccountIsOpenedByItsLogin)
{
	fServer.Accounts().Add(AccountBook::Account {"moss", "pw", "Moss the Gardener", kGuestB});
	LogIn("adm", "pw");
	ASSERT_TRUE(RunUntil([&] { return MenuItem("Accounts…")->IsEnabled(); }));
	fWindow->PostMessage(kMsgShowAccounts);
	BWindow* accounts = AwaitWindow("Accounts", kTitlePrefix);
	ASSERT_NE(nullptr, accounts);
	BListView* list = static_cast<BListView*>(accounts->FindView("accountlist"));
	auto status = [&] {
		return std::string(static_cast<BStringView*>(accounts->FindView("status"))->Text());
	};
	ASSERT_TRUE(RunUntil([&] { return !status().empty(); }));
	EXPECT_EQ(IsFormA() ? 0 : 2, list->CountItems()) << status();
	if (IsFormA()) {
		EXPECT_NE(std::string::npos, status().find("open one by its login")) << status();
	}

	TypeText(accounts->FindView("openlogin"), "moss");
	Click(static_cast<BButton*>(accounts->FindView("open")));
	BTextControl* name = static_cast<BTextControl*>(accounts->FindView("name"));
	ASSERT_TRUE(RunUntil([&] { return strcmp(name->Text(), "Moss the Gardener") == 0; }))
		<< status();
	EXPECT_STREQ("moss", static_cast<BTextControl*>(accounts->FindView("login"))->Text());
	EXPECT_STREQ("", static_cast<BTextControl*>(accounts->FindView("password"))->Text());
	EXPECT_EQ(B_CONTROL_ON, static_cast<BCheckBox*>(accounts->FindView("access2"))->Value());
	EXPECT_EQ(B_CONTROL_OFF, static_cast<BCheckBox*>(accounts->FindView("access22"))->Value());
}


// A new 354 while connected applies at once: an account given broadcast gets the command.
TEST_P(AdminFlow, ChangedPrivilegesApplyAtOnce)
{
	if (IsFormA())
		GTEST_SKIP() << "form A tells a logged-in user nothing of a change";
	fServer.Accounts().Add(AccountBook::Account {"moss", "pw", "Moss", kGuestB});
	LogIn("moss", "pw");
	ASSERT_TRUE(RunUntil([&] { return !MenuItem("Broadcast…")->IsEnabled(); }));
	RawClient admin;
	RawFrame reply;
	ASSERT_TRUE(admin.LogIn(fServer.Port(), "boss", 150, &reply, "adm", "pw"));
	std::vector<uint8_t> more = kGuestB;
	more[4] |= 0x80;
	ASSERT_TRUE(admin.Send(Frame(353, 5, {Param(105, Complemented("moss")), Param(106, {0}),
		Param(102, Str("Moss")), Param(110, more)})));
	EXPECT_TRUE(RunUntil([&] { return MenuItem("Broadcast…")->IsEnabled(); }));
}


// A keep-alive goes to the server while logged in.
TEST_P(AdminFlow, KeepAliveReachesTheServer)
{
	fWindow->SetKeepAliveIntervals(50000, ConnectionKeeper::kReconnectDelay);
	LogIn();
	EXPECT_TRUE(RunUntil([&] { return fServer.WaitReceived(500, 0); }));
}


// A connection lost without a word comes back once, saying so; a kicked one does not.
TEST_P(AdminFlow, ALostConnectionComesBackOnceAndAKickedOneDoesNot)
{
	fWindow->SetKeepAliveIntervals(ConnectionKeeper::kKeepAliveInterval, 100000);
	LogIn();
	const std::string line = "*** Reconnecting to 127.0.0.1:" + std::to_string(fServer.Port())
		+ " ***";
	ASSERT_TRUE(fServer.DropClient(SocketOf("HaikuUser")));
	ASSERT_TRUE(RunUntil([&] { return Occurrences(line) == 1; })) << Transcript();
	ASSERT_TRUE(RunUntil([&] { return SocketOf("HaikuUser") != 0 && UserListed("HaikuUser"); }));
	EXPECT_EQ(1u, Occurrences(line));

	if (!IsFormA())
		return;
	RawClient admin;
	RawFrame reply;
	ASSERT_TRUE(admin.LogIn(fServer.Port(), "boss", 150, &reply, "adm", "pw"));
	ASSERT_TRUE(admin.Send(Frame(110, 77, {Param16(103, SocketOf("HaikuUser"))})));
	// A reconnect is announced with the loss, in the same step.
	ASSERT_TRUE(RunUntil([&] { return Occurrences("*** Connection lost ***") == 2; }));
	EXPECT_EQ(1u, Occurrences(line)) << "no reconnect after the kick";
}


// Refusing in the options tells the server (113 and the reply text, 215), declines an
// invitation unseen and keeps a message that comes anyway from being shown.
TEST_P(AdminFlow, RefusedMessagesAreNotShown)
{
	LogIn();
	BMessage options(kMsgOptionsSave);
	options.AddString("nick", "HaikuUser");
	options.AddString("tracker", "");
	options.AddBool("refusemessages", true);
	options.AddBool("refusechat", false);
	options.AddString("autoreply", "Away for now");
	fWindow->PostMessage(&options);
	// The one with the refusals, after the 304 that named the user at login.
	HotlineServer::Received change;
	ASSERT_TRUE(RunUntil([&] {
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions()) {
			if (received.transaction.type == 304 && received.transaction.Has(113))
				change = received;
		}
		return change.transaction.Has(113);
	}));
	EXPECT_EQ((std::vector<uint8_t> {0x00, 0x05}), change.transaction.Find(113)->data);
	EXPECT_EQ("Away for now", change.transaction.Text(215));

	options.ReplaceBool("refusechat", true);
	fWindow->PostMessage(&options);
	ASSERT_TRUE(RunUntil([&] {
		for (const HotlineServer::Received& received : fServer.ReceivedTransactions()) {
			const WireParam* refusals = received.transaction.Find(113);
			if (received.transaction.type == 304 && refusals != nullptr
				&& refusals->data == std::vector<uint8_t>({0x00, 0x07}))
				return true;
		}
		return false;
	}));
	uint32_t room = fServer.Rooms().SimulatedInvite(fWren, SocketOf("HaikuUser"));
	HotlineServer::Received declined;
	ASSERT_TRUE(RunUntil([&] { return fServer.WaitReceived(114, 0, &declined); }))
		<< "an invitation is declined unseen";
	EXPECT_EQ(room, declined.transaction.Int(114));
	EXPECT_EQ(nullptr, WindowTitled("Private Chat Invitation", kTitlePrefix));

	ASSERT_TRUE(fServer.SimulatedMessage(fWren, SocketOf("HaikuUser"), "psst"));
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "after the message"));
	ASSERT_TRUE(RunUntil([&] { return Occurrences("after the message") == 1; }));
	EXPECT_EQ(nullptr, WindowTitled("Message", kTitlePrefix));
	EXPECT_EQ(0u, Occurrences("psst"));
}


INSTANTIATE_TEST_SUITE_P(Forms, AdminFlow,
	testing::Values(AccountBook::kFormA, AccountBook::kFormB),
	[](const testing::TestParamInfo<AccountBook::Form>& info) {
		return info.param == AccountBook::kFormA ? "A" : "B";
	});

}	// namespace
