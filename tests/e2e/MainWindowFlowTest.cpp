/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The main window against the loopback servers, driven as a user drives it: connect, log in,
// agreement, chat, private messages, users, and every way a connection ends.

#include <string>

#include <gtest/gtest.h>

#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <ListView.h>
#include <OS.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <TranslationUtils.h>
#include <Window.h>

#include "BannerView.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kGrey = {100, 100, 100, 255};
const rgb_color kGreen = {0, 128, 0, 255};
const rgb_color kDarkGreen = {0, 100, 0, 255};
const rgb_color kRed = {200, 0, 0, 255};
const rgb_color kDarkRed = {180, 0, 0, 255};
const rgb_color kPurple = {128, 0, 128, 255};
// On white, the transcript's orange is a little darker than the hue itself.
const rgb_color kOrange = {184, 92, 0, 255};

const uint16 kCommandSendMessage = 108;
const uint16 kCommandAgreed = 121;

std::string
Describe(rgb_color color)
{
	return std::to_string(color.red) + "," + std::to_string(color.green) + ","
		+ std::to_string(color.blue) + "," + std::to_string(color.alpha);
}

class MainWindowFlow : public ::testing::Test {
protected:
	void SetUp() override
	{
		fServer.SetServerName("Loopback");
		fServer.SetAgreement("Be kind.\rThank you.");
		fWren = fServer.AddSimulatedUser("Wren", 128);
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_TRUE(RunUntil([] { return WindowTitled("Chat", kTitleOrUnread) != nullptr
			&& WindowTitled("Users Online", kTitlePrefix) != nullptr; }));
		fChat = WindowTitled("Chat", kTitleOrUnread);
	}

	void TearDown() override
	{
		// The main window closes the chat, users and conversation windows with it.
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	// Reading the main window back.

	BString Status() const
	{
		return static_cast<BStringView*>(fWindow->FindView("status"))->Text();
	}

	bool Enabled(const char* button) const
	{
		return static_cast<BButton*>(fWindow->FindView(button))->IsEnabled();
	}

	// Connect, then Disconnect, Chat, Users and Files; Tracker and Options never change.
	void ExpectButtons(bool connect, bool loggedIn) const
	{
		EXPECT_EQ(connect, Enabled("connect"));
		for (const char* name : {"disconnect", "chat", "users", "files"})
			EXPECT_EQ(loggedIn, Enabled(name)) << name;
		EXPECT_TRUE(Enabled("tracker"));
		EXPECT_TRUE(Enabled("options"));
	}

	BTextView* TranscriptView() const
	{
		return static_cast<BTextView*>(fChat->FindView("chatview"));
	}

	std::string Transcript() const { return TranscriptView()->Text(); }

	bool ChatInputEnabled() const
	{
		return static_cast<BTextControl*>(fChat->FindView("chatinput"))->IsEnabled();
	}

	// Waits for the line, then checks its first and last byte have the colour.
	void ExpectLine(const std::string& line, rgb_color color, size_t from = 0)
	{
		ASSERT_TRUE(RunUntil([&] { return Transcript().find(line, from) != std::string::npos; }))
			<< "missing: " << line << "\nin:\n" << Transcript();
		size_t start = Transcript().find(line, from);
		for (size_t offset : {start, start + line.size() - 1}) {
			BFont font;
			rgb_color found;
			TranscriptView()->GetFontAndColor((int32)offset, &font, &found);
			EXPECT_TRUE(SameColor(color, found))
				<< line << " at " << offset << ": " << Describe(found);
		}
	}

	bool TranscriptHas(const std::string& text) const
	{
		return Transcript().find(text) != std::string::npos;
	}

	BListView* UserList() const
	{
		BWindow* users = WindowTitled("Users Online", kTitlePrefix);
		return static_cast<BListView*>(users->FindView("userlist"));
	}

	bool UserListed(const char* nick) const
	{
		BListView* list = UserList();
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (strcmp(static_cast<BStringItem*>(list->ItemAt(i))->Text(), nick) == 0)
				return true;
		}
		return false;
	}

	// Driving it.

	void StartConnect(const char* address, uint16 port, const char* login = "",
		const char* password = "")
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", address);
		request.AddInt16("port", (int16)port);
		request.AddString("login", login);
		request.AddString("password", password);
		fWindow->PostMessage(&request);
	}

	// Up to the agreement window, which is returned still open.
	BWindow* ConnectUntilAgreement()
	{
		StartConnect("127.0.0.1", fServer.Port());
		BWindow* agreement = nullptr;
		EXPECT_TRUE(RunUntil([&] {
			agreement = WindowTitled("Server Agreement", kTitleOrUnread);
			return agreement != nullptr && Status() == "Connected to Loopback";
		}));
		return agreement;
	}

	void LogIn()
	{
		BWindow* agreement = ConnectUntilAgreement();
		ASSERT_NE(nullptr, agreement);
		Click(static_cast<BButton*>(agreement->FindView("accept")));
		ASSERT_TRUE(ServerReceived(kCommandAgreed));
		ASSERT_TRUE(RunUntil([&] { return UserListed("HaikuUser") && UserListed("Wren"); }));
	}

	// The server is waited on while the windows go on handling their messages.
	bool ServerReceived(uint16 type)
	{
		return RunUntil([&] { return fServer.WaitReceived(type, 0); });
	}

	bool ServerUserCount(size_t count)
	{
		return RunUntil([&] { return fServer.WaitUserCount(count, 0); });
	}

	// Posts the request and lets the main window start the attempt.
	void StartConnectAndWait(const char* address, uint16 port)
	{
		std::string line = std::string("*** Connecting to ") + address + ":"
			+ std::to_string(port) + " ***\n";
		size_t before = Occurrences(line);
		StartConnect(address, port);
		// While connected, the window asks before it replaces the connection: Connect.
		BAlert* replace = nullptr;
		ASSERT_TRUE(RunUntil([&] {
			replace = dynamic_cast<BAlert*>(WindowTitled("Connect", kTitleOrUnread));
			return Occurrences(line) > before || replace != nullptr;
		}));
		if (replace != nullptr)
			Click(replace->ButtonAt(1));
		ASSERT_TRUE(RunUntil([&] { return Occurrences(line) > before; }));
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

	// As the users window asks for it.
	void OpenConversationWithWren()
	{
		BMessage open(kMsgOpenPM);
		open.AddUInt16("socket", fWren);
		open.AddString("nick", "Wren");
		fWindow->PostMessage(&open);
		ASSERT_NE(nullptr, AwaitWindow("Message — Wren", kTitleOrUnread));
	}

	uint16 OwnSocket() const { return SocketOf("HaikuUser"); }

	uint16 SocketOf(const std::string& nick) const
	{
		for (const HotlineServer::User& user : fServer.Users()) {
			if (!user.simulated && user.nick == nick)
				return user.socket;
		}
		return 0;
	}

	HotlineServer fServer;
	uint16 fWren = 0;
	MainWindow* fWindow = nullptr;
	BWindow* fChat = nullptr;
};


TEST_F(MainWindowFlow, StartsNotConnectedWithChatAndUsersMinimized)
{
	EXPECT_EQ(BString("Not connected"), Status());
	EXPECT_STREQ("Quillfen", fWindow->Title());
	ExpectButtons(true, false);
	// They come up once the main window has been drawn, shown and minimized.
	BWindow* users = WindowTitled("Users Online", kTitlePrefix);
	for (BWindow* window : {fChat, users})
		EXPECT_TRUE(RunUntil([&] { return !window->IsHidden() && window->IsMinimized(); }));
	EXPECT_FALSE(ChatInputEnabled());
	EXPECT_FALSE(static_cast<BannerView*>(fWindow->FindView("banner"))->HasBitmap());
	EXPECT_EQ(0, fWindow->FindView("banner")->Bounds().IntegerHeight() + 1);
}


// Missing fields take their defaults; requests that make no sense now change nothing.
TEST_F(MainWindowFlow, NotificationsWithoutFieldsTakeDefaults)
{
	fWindow->PostMessage(kHLServerInfo);
	BMessage noSocket(kMsgOpenPM);
	noSocket.AddString("nick", "Nobody");
	fWindow->PostMessage(&noSocket);
	fWindow->PostMessage(kHLConnectFailed);
	ExpectLine("*** Connection failed: Unknown error ***\n", kRed);
	EXPECT_STREQ("Quillfen", fWindow->Title());
	EXPECT_FALSE(TranscriptHas("*** Server:"));
	EXPECT_EQ(nullptr, WindowTitled("Message", kTitlePrefix));

	// Disconnect with nothing to end still resets and says so.
	fWindow->PostMessage(kMsgToolDisconnect);
	ExpectLine("*** Disconnected ***\n", kDarkRed);
	EXPECT_EQ(BString("Not connected"), Status());
}


// The whole happy road, from the connect window to the Disconnect button.
TEST_F(MainWindowFlow, ConnectLogInChatMessagesUsersAndDisconnect)
{
	fWindow->PostMessage(kMsgToolConnect);
	BWindow* connect = AwaitWindow("Connect to Server", kTitleOrUnread);
	ASSERT_NE(nullptr, connect);
	TypeText(connect->FindView("address"), " 127.0.0.1 ");
	static_cast<BTextControl*>(connect->FindView("port"))->SetText(
		std::to_string(fServer.Port()).c_str());
	PressEnter(connect->FindView("address"));
	ASSERT_TRUE(RunUntil([] {
		return WindowTitled("Connect to Server", kTitleOrUnread) == nullptr; }));

	std::string port = std::to_string(fServer.Port());
	ExpectLine("*** Connecting to 127.0.0.1:" + port + " ***\n", kGrey);
	ExpectLine("*** Connected — logging in ***\n", kGreen);
	ExpectLine("*** Server: Loopback (v190) ***\n", kDarkGreen);
	ExpectLine("*** Logged in ***\n", kGreen);
	EXPECT_FALSE(fChat->IsMinimized());

	BWindow* agreement = AwaitWindow("Server Agreement", kTitleOrUnread);
	ASSERT_NE(nullptr, agreement);
	Click(static_cast<BButton*>(agreement->FindView("accept")));
	ExpectLine("*** Agreement accepted ***\n", kGreen);
	ASSERT_TRUE(ServerReceived(kCommandAgreed));

	EXPECT_EQ(BString("Connected to Loopback"), Status());
	EXPECT_STREQ("Quillfen — Loopback", fWindow->Title());
	ExpectButtons(false, true);
	EXPECT_TRUE(ChatInputEnabled());
	ASSERT_TRUE(RunUntil([&] { return UserListed("HaikuUser") && UserListed("Wren"); }));
	EXPECT_EQ(2, UserList()->CountItems());
	uint16 self = OwnSocket();
	ASSERT_NE(0, self);

	// Chat goes out and shows up only when the server sends it back.
	BView* input = fChat->FindView("chatinput");
	TypeText(input, "hello world");
	PressEnter(input);
	ExpectLine("    HaikuUser:  hello world\n", kBlack);
	EXPECT_STREQ("", static_cast<BTextControl*>(input)->Text());

	ASSERT_TRUE(fServer.ServerMessage(self, "Maintenance at noon"));
	ExpectLine("\n*** Server message ***\nMaintenance at noon\n", kPurple);
	fServer.Broadcast("Welcome all");
	ExpectLine("\n*** Broadcast: Welcome all ***\n", kOrange);

	// One window per socket, reused for the next message from the same user.
	ASSERT_TRUE(fServer.SimulatedMessage(fWren, self, "first"));
	BWindow* pm = AwaitWindow("Message — Wren", kTitleOrUnread);
	ASSERT_NE(nullptr, pm);
	ASSERT_TRUE(fServer.SimulatedMessage(fWren, self, "second"));
	BTextView* conversation = static_cast<BTextView*>(pm->FindView("pmchat"));
	ASSERT_TRUE(RunUntil([&] {
		return std::string(conversation->Text()) == "Wren: first\nWren: second\n";
	}));
	EXPECT_EQ(1, CountWindowsTitled("Message", kTitlePrefix));
	TypeText(pm->FindView("pminput"), "hi Wren");
	PressEnter(pm->FindView("pminput"));
	ASSERT_TRUE(ServerReceived(kCommandSendMessage));

	// Another user arrives, renames and leaves.
	HotlineClient visitor(nullptr);
	visitor.Connect("127.0.0.1", fServer.Port(), "", "", "Visitor", 140);
	// Logged in, it names itself as it accepts the agreement.
	ASSERT_TRUE(RunUntil([&] { return SocketOf("unnamed") != 0; }));
	visitor.SendAgreed("Visitor", 140);
	ASSERT_TRUE(RunUntil([&] { return UserListed("Visitor"); }));
	EXPECT_EQ(3, UserList()->CountItems());
	visitor.ChangeNickAndIcon("Renamed", 141);
	ASSERT_TRUE(RunUntil([&] { return UserListed("Renamed") && !UserListed("Visitor"); }));
	EXPECT_EQ(3, UserList()->CountItems());
	visitor.Disconnect();
	ASSERT_TRUE(RunUntil([&] { return !UserListed("Renamed"); }));
	EXPECT_EQ(2, UserList()->CountItems());

	Click(static_cast<BButton*>(fWindow->FindView("disconnect")));
	ExpectLine("*** Disconnected ***\n", kDarkRed);
	EXPECT_FALSE(TranscriptHas("\n\n*** Disconnected ***")) << "no blank line before it";
	ASSERT_TRUE(RunUntil([] {
		return WindowTitled("Message — Wren", kTitleOrUnread) == nullptr; }));
	EXPECT_EQ(BString("Not connected"), Status());
	EXPECT_STREQ("Quillfen", fWindow->Title());
	ExpectButtons(true, false);
	ASSERT_TRUE(RunUntil([&] { return UserList()->CountItems() == 0 && !ChatInputEnabled(); }));
	EXPECT_TRUE(ServerUserCount(1));
}


// A conversation belongs to the person. On a server that gives a new user the lowest free
// socket, Bravo comes with the socket Alpha left: Alpha's window says Alpha left and takes no
// more lines, Bravo's first message opens a window of Bravo's own, and a line that reached
// the main window from Alpha's window after Alpha left goes to nobody.
TEST_F(MainWindowFlow, AConversationEndsWithItsUserAndANewUserOfTheSocketGetsANewOne)
{
	fServer.SetLowestFreeSockets(true);
	LogIn();
	uint16 self = OwnSocket();
	uint16 alpha = fServer.AddSimulatedUser("Alpha", 130);
	ASSERT_TRUE(fServer.SimulatedMessage(alpha, self, "hello from Alpha"));
	BWindow* alphaWindow = AwaitWindow("Message — Alpha", kTitleOrUnread);
	ASSERT_NE(nullptr, alphaWindow);
	BTextControl* alphaInput = static_cast<BTextControl*>(alphaWindow->FindView("pminput"));
	BTextView* alphaLines = static_cast<BTextView*>(alphaWindow->FindView("pmchat"));

	ASSERT_TRUE(fServer.RemoveSimulatedUser(alpha));
	ASSERT_TRUE(RunUntil([&] {
		return std::string(alphaLines->Text()) == "Alpha: hello from Alpha\n*** Alpha left ***\n";
	}));
	EXPECT_FALSE(alphaInput->IsEnabled());

	uint16 bravo = fServer.AddSimulatedUser("Bravo", 131);
	ASSERT_EQ(bravo, alpha);
	ASSERT_TRUE(fServer.SimulatedMessage(bravo, self, "hello from Bravo"));
	BWindow* bravoWindow = AwaitWindow("Message — Bravo", kTitleOrUnread);
	ASSERT_NE(nullptr, bravoWindow);
	EXPECT_NE(bravoWindow, alphaWindow);
	EXPECT_TRUE(TitleMatches(alphaWindow->Title(), "Message — Alpha", kTitlePrefix));
	BTextView* bravoLines = static_cast<BTextView*>(bravoWindow->FindView("pmchat"));
	EXPECT_TRUE(RunUntil([&] {
		return std::string(bravoLines->Text()) == "Bravo: hello from Bravo\n";
	}));

	if (alphaWindow->Lock()) {
		alphaInput->SetText("meant for Alpha");
		alphaWindow->Unlock();
	}
	alphaWindow->PostMessage(kMsgPMSend);
	ASSERT_TRUE(RunUntil([&] {
		return std::string(alphaLines->Text()).find("*** Not sent: the user has left ***\n")
			!= std::string::npos;
	}));
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		EXPECT_NE(received.transaction.Text(kFieldData), "meant for Alpha");
}


// A line typed in a conversation after its connection ended is shown as not sent, with a
// line saying why, and the input takes no more.
TEST_F(MainWindowFlow, ALineTypedAfterTheConnectionEndedIsNotSent)
{
	LogIn();
	OpenConversationWithWren();
	BWindow* pm = WindowTitled("Message — Wren", kTitleOrUnread);
	BTextControl* input = static_cast<BTextControl*>(pm->FindView("pminput"));
	BTextView* lines = static_cast<BTextView*>(pm->FindView("pmchat"));
	ASSERT_TRUE(fServer.DropClient(OwnSocket()));
	ExpectLine("*** Connection lost ***\n", kRed);
	// As the window sends a line typed before it heard that the connection ended.
	BMessage late(kMsgPMSend);
	late.AddUInt16("socket", fWren);
	late.AddString("text", "still there?");
	late.AddPointer("window", pm);
	fWindow->PostMessage(&late);

	ASSERT_TRUE(RunUntil([&] {
		return std::string(lines->Text())
			== "*** The connection has ended ***\n*** Not sent: the connection has ended ***\n";
	}));
	EXPECT_FALSE(input->IsEnabled());
}


// A message for a minimized conversation brings it back under the sender's latest nickname; once
// the window is closed, the next message opens a new one.
TEST_F(MainWindowFlow, ConversationWindowFollowsItsUser)
{
	LogIn();
	uint16 self = OwnSocket();
	ASSERT_TRUE(fServer.SimulatedMessage(fWren, self, "first"));
	BWindow* pm = AwaitWindow("Message — Wren", kTitleOrUnread);
	ASSERT_NE(nullptr, pm);
	pm->Minimize(true);
	ASSERT_TRUE(RunUntil([&] { return pm->IsMinimized(); }));

	BMessage renamed(kHLMsgReceived);
	renamed.AddUInt16("socket", fWren);
	renamed.AddString("nick", "Robin");
	renamed.AddString("text", "second");
	fWindow->PostMessage(&renamed);
	ASSERT_TRUE(RunUntil([&] { return TitleIs(pm->Title(), "Message — Robin"); }));
	EXPECT_FALSE(pm->IsMinimized());
	EXPECT_EQ(1, CountWindowsTitled("Message", kTitlePrefix));

	CloseBox(pm);
	ASSERT_TRUE(RunUntil([] { return WindowTitled("Message", kTitlePrefix) == nullptr; }));
	ASSERT_TRUE(fServer.SimulatedMessage(fWren, self, "third"));
	pm = AwaitWindow("Message — Wren", kTitleOrUnread);
	ASSERT_NE(nullptr, pm);
	BTextView* conversation = static_cast<BTextView*>(pm->FindView("pmchat"));
	EXPECT_TRUE(RunUntil([&] { return std::string(conversation->Text()) == "Wren: third\n"; }));
}


// The agreement opens in front of the chat and users windows and keeps the keyboard: those
// windows coming forward after it (as a late un-minimise does) do not take Enter from it.
TEST_F(MainWindowFlow, AgreementTakesTheFocusAndKeepsIt)
{
	BWindow* agreement = ConnectUntilAgreement();
	ASSERT_NE(nullptr, agreement);
	ASSERT_TRUE(RunUntil([&] { return agreement->IsActive(); }));
	BWindow* users = WindowTitled("Users Online", kTitlePrefix);
	users->Activate();
	fChat->Activate();
	ProcessEvents();
	EXPECT_TRUE(RunUntil([&] { return agreement->IsActive(); }));
	EXPECT_FALSE(users->IsActive());
	EXPECT_FALSE(fChat->IsActive());

	BWindow* active = nullptr;
	for (int32 i = 0; i < be_app->CountWindows() && active == nullptr; i++) {
		if (be_app->WindowAt(i)->IsActive())
			active = be_app->WindowAt(i);
	}
	ASSERT_NE(nullptr, active);
	PressKey(active, Qt::Key_Return);
	ExpectLine("*** Agreement accepted ***\n", kGreen);
	EXPECT_TRUE(ServerReceived(kCommandAgreed));
	// Then the user goes on in the chat's input line.
	BView* input = fChat->FindView("chatinput");
	EXPECT_TRUE(RunUntil([&] {
		BView* focus = fChat->CurrentFocus();
		return fChat->IsActive() && focus != nullptr
			&& (focus == input || focus->Parent() == input);
	}));
}


// An agreement left unanswered when its connection ends goes with it, without an answer.
TEST_F(MainWindowFlow, AgreementGoesWithItsConnection)
{
	ASSERT_NE(nullptr, ConnectUntilAgreement());
	// Not named before the agreement is accepted.
	ASSERT_TRUE(fServer.DropClient(SocketOf("unnamed")));
	ExpectLine("*** Connection lost ***\n", kRed);
	EXPECT_FALSE(TranscriptHas("\n\n*** Connection lost ***")) << "no blank line before it";
	EXPECT_TRUE(RunUntil([] {
		return WindowTitled("Server Agreement", kTitleOrUnread) == nullptr; }));

	ASSERT_NE(nullptr, ConnectUntilAgreement());
	fWindow->PostMessage(kMsgToolDisconnect);
	EXPECT_TRUE(RunUntil([] {
		return WindowTitled("Server Agreement", kTitleOrUnread) == nullptr; }));
	ProcessEvents();
	EXPECT_FALSE(TranscriptHas("Agreement declined"));
	EXPECT_FALSE(TranscriptHas("Agreement accepted"));
}


TEST_F(MainWindowFlow, DecliningTheAgreementDisconnects)
{
	BWindow* agreement = ConnectUntilAgreement();
	ASSERT_NE(nullptr, agreement);
	Click(static_cast<BButton*>(agreement->FindView("decline")));

	ExpectLine("*** Agreement declined — disconnecting ***\n", kRed);
	ASSERT_TRUE(RunUntil([&] { return Status() == "Not connected"; }));
	EXPECT_STREQ("Quillfen", fWindow->Title());
	ExpectButtons(true, false);
	EXPECT_TRUE(ServerUserCount(1));
	EXPECT_FALSE(TranscriptHas("*** Disconnected ***"));
}


TEST_F(MainWindowFlow, PoliteQuitEndsTheConnection)
{
	LogIn();
	ASSERT_TRUE(fServer.PoliteQuit(OwnSocket(), "Closing for the night"));

	ExpectLine("\n*** Server requested disconnect: Closing for the night ***\n", kRed);
	ASSERT_TRUE(RunUntil([&] { return Status() == "Not connected"; }));
	EXPECT_STREQ("Quillfen", fWindow->Title());
	ExpectButtons(true, false);
	EXPECT_TRUE(ServerUserCount(1));
}


// A broken connection keeps the title and the conversations until the next connect or
// disconnect, and takes the banner away.
TEST_F(MainWindowFlow, ConnectionLostKeepsTitleAndConversations)
{
	LogIn();
	OpenConversationWithWren();

	BannerView* banner = static_cast<BannerView*>(fWindow->FindView("banner"));
	BBitmap* picture = BTranslationUtils::GetBitmapFile(QF_LOGO_PATH);
	ASSERT_NE(nullptr, picture);
	int32 pictureHeight = picture->Bounds().IntegerHeight() + 1;
	banner->SetBitmap(picture);
	banner->SetExplicitMaxSize(BSize(B_SIZE_UNLIMITED, pictureHeight));
	ASSERT_TRUE(RunUntil([&] { return banner->Bounds().IntegerHeight() + 1 == pictureHeight; }));

	ASSERT_TRUE(fServer.DropClient(OwnSocket()));
	ExpectLine("*** Connection lost ***\n", kRed);
	EXPECT_EQ(BString("Disconnected"), Status());
	EXPECT_STREQ("Quillfen — Loopback", fWindow->Title());
	ExpectButtons(true, false);
	EXPECT_FALSE(banner->HasBitmap());
	EXPECT_TRUE(RunUntil([&] { return banner->Bounds().IntegerHeight() + 1 == 0; }));
	ASSERT_TRUE(RunUntil([&] { return UserList()->CountItems() == 0 && !ChatInputEnabled(); }));
	EXPECT_NE(nullptr, WindowTitled("Message — Wren", kTitleOrUnread));

	// The next Disconnect clears what the loss left.
	fWindow->PostMessage(kMsgToolDisconnect);
	ASSERT_TRUE(RunUntil([] {
		return WindowTitled("Message — Wren", kTitleOrUnread) == nullptr; }));
	EXPECT_STREQ("Quillfen", fWindow->Title());
	EXPECT_EQ(BString("Not connected"), Status());
}


// Connecting again ends the old connection without the Disconnected line; notifications of
// another connection, queued behind the new Connect, are dropped.
TEST_F(MainWindowFlow, ConnectingWhileConnectedStartsOver)
{
	LogIn();
	OpenConversationWithWren();

	ScriptedServer silent;
	StartConnectAndWait("127.0.0.1", silent.Port());
	ASSERT_TRUE(silent.WaitConnection());
	std::vector<uint8_t> handshake;
	ASSERT_TRUE(silent.ReadHandshake(&handshake));
	ASSERT_TRUE(RunUntil([] {
		return WindowTitled("Message — Wren", kTitleOrUnread) == nullptr; }));
	// The old connection's end is written between the two connections' lines, as Disconnect
	// writes it.
	std::string transcript = Transcript();
	size_t ended = transcript.find("\n*** Disconnected ***\n");
	ASSERT_NE(std::string::npos, ended) << transcript;
	EXPECT_LT(transcript.find("*** Logged in ***"), ended);
	EXPECT_LT(ended, transcript.find("*** Connecting to 127.0.0.1:"
		+ std::to_string(silent.Port())));
	EXPECT_EQ(BString("Connecting to 127.0.0.1:") << std::to_string(silent.Port()).c_str()
		<< "…", Status());
	EXPECT_STREQ("Quillfen", fWindow->Title());
	ExpectButtons(true, false);
	EXPECT_TRUE(ServerUserCount(1));

	size_t mark = Transcript().size();
	const uint32 kOtherConnection = 0xFFFFFFFF;
	BMessage lateChat(kHLChatReceived);
	lateChat.AddString("text", "late from the old server");
	lateChat.AddUInt32("connection", kOtherConnection);
	fWindow->PostMessage(&lateChat);
	BMessage lateEnd(kHLDisconnected);
	lateEnd.AddUInt32("connection", kOtherConnection);
	fWindow->PostMessage(&lateEnd);

	ASSERT_TRUE(silent.AnswerHandshake());
	ExpectLine("*** Connected — logging in ***\n", kGreen, mark);
	EXPECT_EQ(BString("Connected — logging in…"), Status());
	EXPECT_FALSE(TranscriptHas("late from the old server"));
	EXPECT_FALSE(TranscriptHas("*** Connection lost ***"));
}


enum FailureKind {
	kUnresolvable,
	kRefused,
	kClosedBeforeAnswer
};

struct FailureCase {
	const char* name;
	FailureKind kind;
	const char* error;
};

class ConnectionFailure : public MainWindowFlow,
	public ::testing::WithParamInterface<FailureCase> {
};


TEST_P(ConnectionFailure, ShowsTheReasonAndResets)
{
	const FailureCase& failure = GetParam();
	ScriptedServer scripted;
	if (failure.kind == kRefused)
		scripted.CloseListener();
	if (failure.kind == kUnresolvable)
		StartConnectAndWait("nowhere.invalid", 5500);
	else
		StartConnectAndWait("127.0.0.1", scripted.Port());
	if (failure.kind == kClosedBeforeAnswer) {
		ASSERT_TRUE(scripted.WaitConnection());
		std::vector<uint8_t> handshake;
		ASSERT_TRUE(scripted.ReadHandshake(&handshake));
		scripted.CloseConnection();
	}

	ExpectLine(std::string("*** Connection failed: ") + failure.error + " ***\n", kRed);
	EXPECT_EQ(BString("Connection failed"), Status());
	ExpectButtons(true, false);
	EXPECT_FALSE(ChatInputEnabled());
}


INSTANTIATE_TEST_SUITE_P(Reasons, ConnectionFailure, ::testing::Values(
	FailureCase{"Unresolvable", kUnresolvable, "Could not resolve address"},
	FailureCase{"Refused", kRefused, "Could not connect to server"},
	FailureCase{"ClosedBeforeAnswer", kClosedBeforeAnswer,
		"Server did not respond to handshake"}),
	[](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });


// A server that never answers the handshake leaves the attempt running until Disconnect.
enum RequestEnd {
	kNoReplyInTime,
	kServerCloses,
	kUserDisconnects
};

struct RequestEndCase {
	const char* name;
	RequestEnd end;
	const char* line;
	rgb_color color;
};

class RequestEnds : public MainWindowFlow, public ::testing::WithParamInterface<RequestEndCase> {
};


// The user list the window asks for at login is never answered: it ends with its line when
// its time is up, or when the connection ends first, whoever ends it.
TEST_P(RequestEnds, WithALine)
{
	const RequestEndCase& test = GetParam();
	if (test.end == kNoReplyInTime)
		fWindow->SetReplyTimeout(100000);
	ScriptedServer scripted;
	StartConnectAndWait("127.0.0.1", scripted.Port());
	ASSERT_TRUE(scripted.WaitConnection());
	std::vector<uint8_t> handshake;
	ASSERT_TRUE(scripted.ReadHandshake(&handshake));
	ASSERT_TRUE(scripted.AnswerHandshake());
	WireTransaction login;
	ASSERT_TRUE(scripted.NextTransaction(&login));
	ASSERT_TRUE(scripted.SendTransaction(WireReply(login.id, 0,
		{WireText(kFieldServerName, "Scripted")})));
	WireTransaction userList;
	ASSERT_TRUE(scripted.WaitForTransaction(kCmdGetUserList, &userList));

	if (test.end == kServerCloses)
		scripted.CloseConnection();
	else if (test.end == kUserDisconnects)
		fWindow->PostMessage(kMsgToolDisconnect);
	ExpectLine(test.line, test.color);
	const std::string kLine = "*** The server did not answer: the list of users ***\n";
	ExpectLine(kLine, kRed);
	EXPECT_EQ(Transcript().find(kLine), Transcript().rfind(kLine));
}


INSTANTIATE_TEST_SUITE_P(Ends, RequestEnds, ::testing::Values(
	RequestEndCase{"no_reply_in_time", kNoReplyInTime, "*** Logged in ***\n", kGreen},
	RequestEndCase{"server_closes", kServerCloses, "*** Connection lost ***\n", kRed},
	RequestEndCase{"user_disconnects", kUserDisconnects, "*** Disconnected ***\n",
		kDarkRed}),
	[](const ::testing::TestParamInfo<RequestEndCase>& info) { return info.param.name; });


TEST_F(MainWindowFlow, SilentServerWaitsUntilDisconnect)
{
	ScriptedServer silent;
	StartConnectAndWait("127.0.0.1", silent.Port());
	ASSERT_TRUE(silent.WaitConnection());
	std::vector<uint8_t> handshake;
	ASSERT_TRUE(silent.ReadHandshake(&handshake));

	std::string expected = "Connecting to 127.0.0.1:" + std::to_string(silent.Port()) + "…";
	ASSERT_TRUE(RunUntil([&] { return std::string(Status().String()) == expected; }));
	ExpectButtons(true, false);

	fWindow->PostMessage(kMsgToolDisconnect);
	ExpectLine("*** Disconnected ***\n", kDarkRed);
	EXPECT_EQ(BString("Not connected"), Status());
	EXPECT_TRUE(silent.WaitPeerClosed());
	EXPECT_FALSE(TranscriptHas("Connection failed"));
}

}	// namespace


// A server that refuses a login by closing at once, without a reply, gets a line that says the
// login failed and why it may have; one that answers keeps its own words and no such line.
TEST_F(MainWindowFlow, RefusedLoginSaysWhy)
{
	const std::string failed = "*** Login failed: the server closed the connection without an "
		"answer; the login or the password may be wrong ***\n";
	const std::string incorrect = "*** Error: Incorrect login. ***\n";
	const struct {
		bool			silent;
		std::string		shown;
		std::string		absent;
	} cases[] = {{true, failed, incorrect}, {false, incorrect, failed}};
	fServer.AddAccount("admin", "secret");
	for (const auto& c : cases) {
		SCOPED_TRACE(c.silent ? "closes" : "answers");
		fServer.SetSilentLoginRefusal(c.silent);
		size_t from = Transcript().size();
		StartConnect("127.0.0.1", fServer.Port(), "admin", "wrong");
		ExpectLine("*** Connection lost ***\n", kRed, from);
		ExpectLine(c.shown, kRed, from);
		EXPECT_EQ(std::string::npos, Transcript().find(c.absent, from));
		EXPECT_EQ(BString("Disconnected"), Status());
	}
	// After a login that was answered, a lost connection is only that.
	fServer.SetSilentLoginRefusal(false);
	LogIn();
	size_t from = Transcript().size();
	ASSERT_TRUE(fServer.DropClient(OwnSocket()));
	ExpectLine("*** Connection lost ***\n", kRed, from);
	EXPECT_EQ(std::string::npos, Transcript().find("Login failed", from));
}


// Chat lines start with a carriage return in both servers' formats: the transcript shows one
// line each, without a blank line between them.
TEST_F(MainWindowFlow, ChatLinesOfBothFormatsShowOneLineEach)
{
	LogIn();
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "tea?"));
	fServer.SetChatFormat(HotlineServer::kChatPlain);
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "more tea"));
	const std::string lines = "         Wren:  tea?\nWren:  more tea\n";
	ExpectLine(lines, kBlack);
	size_t at = Transcript().find(lines);
	ASSERT_GE(at, 2u);
	EXPECT_EQ('\n', Transcript()[at - 1]);
	EXPECT_NE('\n', Transcript()[at - 2]);
}


// The user list is asked for once at a login: a chat sent afterwards comes back after
// whatever the login made the window send.
TEST_F(MainWindowFlow, UserListIsAskedForOnceAtLogin)
{
	LogIn();
	BView* input = fChat->FindView("chatinput");
	TypeText(input, "ping");
	PressEnter(input);
	ExpectLine("    HaikuUser:  ping\n", kBlack);
	int requests = 0;
	for (const HotlineServer::Received& received : fServer.ReceivedTransactions())
		requests += received.transaction.type == kCmdGetUserList ? 1 : 0;
	EXPECT_EQ(1, requests);
}


// A conversation window takes its user's new nickname as soon as the server tells of it.
TEST_F(MainWindowFlow, ConversationTitleFollowsARename)
{
	LogIn();
	HotlineClient visitor(nullptr);
	visitor.Connect("127.0.0.1", fServer.Port(), "", "", "Visitor", 140);
	// Logged in, it names itself as it accepts the agreement.
	ASSERT_TRUE(RunUntil([&] { return SocketOf("unnamed") != 0; }));
	visitor.SendAgreed("Visitor", 140);
	ASSERT_TRUE(RunUntil([&] { return UserListed("Visitor"); }));
	BMessage open(kMsgOpenPM);
	open.AddUInt16("socket", SocketOf("Visitor"));
	open.AddString("nick", "Visitor");
	fWindow->PostMessage(&open);
	BWindow* pm = AwaitWindow("Message — Visitor", kTitleOrUnread);
	ASSERT_NE(nullptr, pm);

	visitor.ChangeNickAndIcon("Renamed", 141);
	EXPECT_TRUE(RunUntil([&] { return strcmp(pm->Title(), "Message — Renamed") == 0; }));
	visitor.Disconnect();
}


// Each new conversation window opens offset from the last one, never on top of it.
TEST_F(MainWindowFlow, NewConversationWindowsOpenBesideTheLast)
{
	LogIn();
	uint16 moss = fServer.AddSimulatedUser("Moss", 140);
	OpenConversationWithWren();
	BMessage open(kMsgOpenPM);
	open.AddUInt16("socket", moss);
	open.AddString("nick", "Moss");
	fWindow->PostMessage(&open);
	BWindow* second = AwaitWindow("Message — Moss", kTitleOrUnread);
	ASSERT_NE(nullptr, second);
	EXPECT_NE(WindowTitled("Message — Wren", kTitleOrUnread)->Frame().LeftTop(),
		second->Frame().LeftTop());
}


// Our login goes out without a nickname, so the server first lists us as "unnamed"; its echo
// of the nickname we then set is no news for the public chat. Server A names our number in
// the login reply, server B does not. Another user's arrival and rename still show, and come
// after ours, so once they are there ours has been handled.
class OwnRename : public MainWindowFlow, public ::testing::WithParamInterface<char> {
protected:
	void SetUp() override
	{
		bool likeA = GetParam() == 'a';
		fServer.SetSendOwnSocket(likeA);
		fServer.SetStrictAgreed(likeA);
		fServer.SetLoginOrder(likeA ? HotlineServer::kReplyAgreementAccess
			: HotlineServer::kAccessReplyAgreement);
		MainWindowFlow::SetUp();
	}
};


TEST_P(OwnRename, WritesNoLineOfOurOwn)
{
	LogIn();
	HotlineClient visitor(nullptr);
	visitor.Connect("127.0.0.1", fServer.Port(), "", "", "Visitor", 140);
	ASSERT_TRUE(RunUntil([&] { return SocketOf("unnamed") != 0; }));
	visitor.SendAgreed("Visitor", 140);
	ExpectLine("*** unnamed is now known as Visitor ***\n", kDarkGreen);
	EXPECT_EQ(1u, Occurrences("known as")) << Transcript();
	EXPECT_FALSE(TranscriptHas("HaikuUser")) << Transcript();
	visitor.Disconnect();
}


INSTANTIATE_TEST_SUITE_P(Servers, OwnRename, ::testing::Values('a', 'b'));
