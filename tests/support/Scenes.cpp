/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The screenshot scenes. To add one, write a function that creates and shows windows (and
// posts them whatever fills them), and list it in Scenes() below.

#include "Scenes.h"

#include <fstream>
#include <iterator>
#include <string>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <LayoutBuilder.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <Roster.h>
#include <SeparatorView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <TranslationUtils.h>
#include <View.h>
#include <Window.h>

#include "AdminScenes.h"
#include "BannerView.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "EncodingScenes.h"
#include "ExitPrompt.h"
#include "FileListWindow.h"
#include "FileScenes.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "MessageWindow.h"
#include "NewsScenes.h"
#include "OptionsScenes.h"
#include "ReadableColor.h"
#include "RoomScenes.h"
#include "ScriptedServer.h"
#include "TrackerServer.h"
#include "TrackerWindow.h"
#include "TransferScenes.h"
#include "UiTestSupport.h"
#include "WindowScenes.h"

namespace {

// Builds the windows that the screenshot program captures and lists the scenes by name. Some
// scenes just show windows; others start a server on the loopback address in this process, log a
// main window in, let simulated users act and wait for the resulting text before they go on. These
// servers are function statics, so they outlast the scene function and still answer while the
// picture is taken. A scene returns with its windows open, because the caller saves whatever is
// left on the screen.
std::string
AssetsFolder()
{
	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return std::string();
	// The assets folder is looked for beside the program file: a program at /build/shots gives
	// /build/assets.
	BPath path(info.ref.path.c_str());
	BPath folder;
	path.GetParent(&folder);
	folder.Append("assets");
	return folder.Path();
}

BButton*
IconButton(const char* name, const char* label, const char* icon, bool enabled = true)
{
	BButton* button = new BButton(name, label, new BMessage('demo'));
	std::string path = AssetsFolder() + "/" + icon;
	// Without a loadable picture the button keeps its label alone. The bitmap is owned here, so it
	// is freed as soon as the button has been given it.
	if (BBitmap* bitmap = BTranslationUtils::GetBitmap(path.c_str())) {
		button->SetIcon(bitmap);
		delete bitmap;
	}
	button->SetEnabled(enabled);
	return button;
}

// Shapes, text and a picture drawn through the view's drawing calls.
class DemoDrawing : public BView {
public:
	// The icon is loaded once here and freed in the destructor, so that Draw() never has to read a
	// file. It may be null, which Draw() checks.
	DemoDrawing()
		:
		BView("drawing", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
		fIcon(BTranslationUtils::GetBitmap((AssetsFolder() + "/137.png").c_str()))
	{
		SetViewUIColor(B_DOCUMENT_BACKGROUND_COLOR);
		SetExplicitMinSize(BSize(300, 90));
	}

	~DemoDrawing() override { delete fIcon; }

	void Draw(BRect) override
	{
		BRect bounds = Bounds();
		SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT));
		StrokeRect(bounds);
		SetHighColor(200, 0, 0);
		FillEllipse(BRect(10, 10, 21, 21));
		SetHighColor(tint_color(make_color(200, 0, 0), B_DARKEN_2_TINT));
		StrokeEllipse(BRect(10, 10, 21, 21));
		SetHighColor(50, 100, 180);
		FillRect(BRect(30, 10, 41, 21));
		if (fIcon != nullptr) {
			// Alpha mode lets the background show through the clear parts of the icon. Copy mode
			// is set again afterwards so that the text and the line below are not drawn blended.
			SetDrawingMode(B_OP_ALPHA);
			DrawBitmap(fIcon, BRect(50, 8, 65, 23));
			SetDrawingMode(B_OP_COPY);
		}
		font_height height;
		GetFontHeight(&height);
		SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
		DrawString("Plain text on its baseline", BPoint(10, 45));
		BFont bold(be_bold_font);
		SetFont(&bold);
		// The text colours are fixed but the background follows the desktop's document colour, so
		// each colour is passed through ReadableColor together with the background it will stand
		// on.
		SetHighColor(ReadableColor::On(make_color(0, 0, 180), ViewColor()));
		// The second baseline lies one line height and 4 pixels below the first, measured in the
		// font that was set before the bold one. With an ascent of 12 and a descent of 3 it is 45
		// + 12 + 3 + 4 = 64.
		DrawString("Bold: ", BPoint(10, 45 + height.ascent + height.descent + 4));
		SetFont(be_plain_font);
		SetHighColor(ReadableColor::On(make_color(0, 128, 0), ViewColor()));
		// Without a point the text starts at the pen, which the bold string left at its end.
		// Nothing that moves the pen may come between the two calls.
		DrawString("then plain at the pen");
		SetHighColor(180, 180, 180);
		// This line and the frame hang on the view's bounds, which is why the view asks for a full
		// update on every resize.
		StrokeLine(BPoint(10, bounds.bottom - 8), BPoint(bounds.right - 10, bounds.bottom - 8));
	}

private:
	BBitmap* fIcon;
};

void
OpenKitDemo()
{
	BWindow* window = new BWindow(BRect(40, 40, 520, 260), "Kit demo", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS);
	BMenuBar* menuBar = new BMenuBar("menubar");
	BMenu* server = new BMenu("Server");
	server->AddItem(new BMenuItem("Connect…", new BMessage('demo'), 'K'));
	server->AddItem(new BMenuItem("Disconnect", new BMessage('demo'), 'D'));
	server->AddSeparatorItem();
	server->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	menuBar->AddItem(server);
	menuBar->AddItem(new BMenu("Windows"));

	BStringView* status = new BStringView("status", "Not connected");
	BStringView* title = new BStringView("title", "Buttons with icons");
	title->SetFont(be_bold_font);
	// The outer group has no spacing or insets, so the menu bar reaches the window's edges. The
	// middle group brings its own window insets, and the status line gets narrower ones at the
	// bottom.
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.Add(menuBar)
		.AddGroup(B_VERTICAL, B_USE_DEFAULT_SPACING)
			.SetInsets(B_USE_WINDOW_INSETS)
			.Add(title)
			.AddGroup(B_HORIZONTAL, B_USE_HALF_ITEM_SPACING)
				.Add(IconButton("connect", "Connect", "2000.png"))
				.Add(IconButton("disconnect", "Disconnect", "412.png", false))
				.Add(new BSeparatorView(B_VERTICAL, B_PLAIN_BORDER))
				.Add(IconButton("chat", "Chat", "238.png"))
				.AddGlue()
				.Add(IconButton("options", "Options", "419.png"))
			.End()
			.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
			.Add(new DemoDrawing())
		.End()
		.AddGroup(B_HORIZONTAL, 0)
			.SetInsets(B_USE_HALF_ITEM_INSETS, 2, B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS)
			.Add(status)
		.End();
	window->Show();
}

void
OpenMainWindow()
{
	(new MainWindow())->Show();
}

// Scenes with a connection: a loopback server in this process, with a few people on it.

struct DemoPeople {
	uint16_t wren;
	uint16_t tamsin;
	uint16_t moss;
};

HotlineServer&
DemoServer(DemoPeople* people)
{
	static HotlineServer server;
	static DemoPeople added;
	// Port 0 marks the server as not yet started, so the people are added once however many
	// callers ask. They are added before Start() and are there when the first client logs in.
	// Juniper's id is not kept, because no scene makes her act.
	if (server.Port() == 0) {
		server.SetServerName("Quillfen Demo");
		added.wren = server.AddSimulatedUser("Wren", 128);
		added.tamsin = server.AddSimulatedUser("Tamsin", 139, 2);
		added.moss = server.AddSimulatedUser("Moss", 152, 1);
		server.AddSimulatedUser("Juniper", 166);
		server.Start();
	}
	*people = added;
	return server;
}

std::string
TranscriptOf(const char* title, const char* view)
{
	// A window that is not open yet gives an empty text instead of a failure, so callers can poll
	// for a line before the window exists.
	BWindow* window = WindowTitled(title, kTitleOrUnread);
	if (window == nullptr)
		return std::string();
	return static_cast<BTextView*>(window->FindView(view))->Text();
}

uint16_t
OwnSocket(HotlineServer& server)
{
	// The first user that is not simulated is taken as the one logged in, so this suits a server
	// with a single real client. 0 means that nobody has logged in yet.
	for (const HotlineServer::User& user : server.Users()) {
		if (!user.simulated)
			return user.socket;
	}
	return 0;
}

// A main window logged in to the demo server; returns the user's own socket.
uint16_t
ConnectMainWindow(HotlineServer& server, MainWindow** mainWindow)
{
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	window->PostMessage(&request);
	// Both sides have to be ready: the server must list the user before anything can be sent to
	// its socket, and the window must have handled the login reply before the scene adds lines to
	// the transcript.
	RunUntil([&] { return OwnSocket(server) != 0
		&& TranscriptOf("Chat", "chatview").find("Logged in") != std::string::npos; });
	*mainWindow = window;
	return OwnSocket(server);
}

void
WaitForLine(const char* title, const char* view, const char* text)
{
	RunUntil([&] { return TranscriptOf(title, view).find(text) != std::string::npos; });
}

void
OpenChatConversation()
{
	DemoPeople people;
	HotlineServer& server = DemoServer(&people);
	MainWindow* window;
	uint16_t self = ConnectMainWindow(server, &window);
	server.SimulatedChat(people.wren, "Hello everyone!");
	server.SimulatedChat(people.tamsin, "The kettle is on, who wants tea?");
	// Waiting here fixes the order of the transcript: the user's own line goes out once the two
	// lines before it are shown. The wait for "no sugar" does the same for what follows it.
	WaitForLine("Chat", "chatview", "kettle");
	BMessage chat(kMsgSendChat);
	chat.AddString("text", "Me, please. Milk, no sugar.");
	window->PostMessage(&chat);
	WaitForLine("Chat", "chatview", "no sugar");
	server.ServerMessage(self, "The server restarts tonight at 23:00.");
	server.SimulatedChat(people.moss, "Back from a walk, the weather is lovely.");
	server.Broadcast("Welcome to the Quillfen demo!");
	// The word awaited is not part of the text sent. It has to come from the way the transcript
	// presents a broadcast, so a change to that wording also touches this wait.
	WaitForLine("Chat", "chatview", "Broadcast");
}

void
OpenPrivateMessage()
{
	DemoPeople people;
	HotlineServer& server = DemoServer(&people);
	MainWindow* window;
	uint16_t self = ConnectMainWindow(server, &window);
	server.SimulatedMessage(people.wren, self, "Hi! Did you see the new build?");
	// The conversation window is not created here; it opens in answer to Wren's message. If it
	// does not come, the scene ends with the main window alone.
	BWindow* conversation = AwaitWindow("Message — Wren", kTitleOrUnread);
	if (conversation == nullptr)
		return;
	WaitForLine("Message — Wren", "pmchat", "new build");
	// The reply takes the same way as a typed one: the text is put into the input field first,
	// then the window is told to send.
	static_cast<BTextControl*>(conversation->FindView("pminput"))->SetText(
		"Yes, it connected at once.");
	conversation->PostMessage(kMsgPMSend);
	WaitForLine("Message — Wren", "pmchat", "at once");
	server.SimulatedMessage(people.wren, self, "Great, see you in the chat.");
	WaitForLine("Message — Wren", "pmchat", "see you");
}

// A server that lies: it offers a download without any transfer, then announces a transaction
// of 4 GiB. The transcript tells the user of both.
void
OpenLyingServer()
{
	// The server is static and not deleted, so it outlasts this function. Being static also lets
	// the first lambda below use it without a capture.
	static ScriptedServer* server = new ScriptedServer();
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server->Port());
	window->PostMessage(&request);
	RunUntil([] { return server->WaitConnection(10); });
	std::vector<uint8_t> handshake;
	WireTransaction login;
	// The login is answered by hand and in order: first the handshake, then transaction 107, whose
	// id the reply repeats so that the client can match it to its request. If a step fails, the
	// scene ends early.
	if (!server->ReadHandshake(&handshake) || !server->AnswerHandshake()
		|| !server->WaitForTransaction(107, &login))
		return;
	server->SendTransaction(WireReply(login.id, 0, {WireText(162, "Liar"),
		WireInt16(160, 190)}));
	WaitForLine("Chat", "chatview", "Logged in");
	// The line is laid out as a padding server would send it: a carriage return, then nine spaces
	// and the four letters of the name, which make 13 columns.
	server->SendTransaction(WireRequest(106,
		{WireText(101, "\r         Liar:  A present for you: present.zip")}));
	BMessage download(kMsgDownloadFile);
	download.AddString("name", "present.zip");
	window->PostMessage(&download);
	WireTransaction get;
	RunUntil([&] { return server->WaitForTransaction(202, &get, 10); });
	// The reply carries the id of the download request but field 108 alone, with nothing that
	// names a transfer. That is what brings up the "no transfer" line.
	server->SendTransaction(WireReply(get.id, 0, {WireInt32(108, 1000)}));
	WaitForLine("Chat", "chatview", "no transfer");
	// A bare header written byte by byte: type 106, id and error 0, then both sizes as 0xFFFFFFFF,
	// the largest 32-bit number, and a field count of 1. No field follows it.
	std::vector<uint8_t> huge = {0, 0, 0, 106, 0, 0, 0, 0, 0, 0, 0, 0,
		0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1};
	server->Send(huge);
	WaitForLine("Chat", "chatview", "Connection lost");
}

// More users write at once than may open windows: the first conversations have windows, and
// the messages past the bound are lines in the chat transcript. All but the first window are
// closed again once the lines are there, so the picture shows the transcript.
void
OpenPrivateMessagesPastTheBound()
{
	DemoPeople people;
	HotlineServer& server = DemoServer(&people);
	MainWindow* window;
	uint16_t self = ConnectMainWindow(server, &window);
	// The wait below names "Visitor 53" in its text, so the two numbers have to change together.
	// The count must also stay above the number of message windows allowed, or no line reaches the
	// transcript.
	const int kVisitors = 53;
	for (int visitor = 1; visitor <= kVisitors; visitor++) {
		std::string nick = "Visitor " + std::to_string(visitor);
		// The remainder keeps the second argument between 128 and 167: visitor 1 gets 129, visitor
		// 40 gets 128 and visitor 53 gets 141.
		uint16_t socket = server.AddSimulatedUser(nick, 128 + visitor % 40);
		server.SimulatedMessage(socket, self, "Hello from " + nick + ", first time here!");
	}
	WaitForLine("Chat", "chatview", "Hello from Visitor 53");
	for (BWindow* other : WindowsTitled("Message — ", kTitlePrefix)) {
		if (!TitleIs(other->Title(), "Message — Visitor 1"))
			other->PostMessage(B_QUIT_REQUESTED);
	}
	// Quitting is only posted in the loop above, so the windows are still open when it ends. The
	// window of visitor 2 serves as the sign that the requests are being handled.
	RunUntil([] { return WindowTitled("Message — Visitor 2", kTitleOrUnread) == nullptr; });
}

// A 468 x 60 banner, the classic size.
BBitmap*
DemoBanner()
{
	// A new QImage has undefined pixels; the gradient fills the whole rectangle first, so none of
	// them stay.
	QImage image(468, 60, QImage::Format_ARGB32);
	QPainter painter(&image);
	QLinearGradient gradient(0, 0, 468, 0);
	gradient.setColorAt(0, QColor(30, 70, 120));
	gradient.setColorAt(1, QColor(70, 140, 160));
	painter.fillRect(image.rect(), gradient);
	// The logo lies one level above the assets folder, beside the program. If it cannot be read,
	// the banner is drawn without it.
	std::string logo = AssetsFolder() + "/../logo.png";
	QImage quill(QString::fromStdString(logo));
	if (!quill.isNull())
		painter.drawImage(QRect(8, 4, 52, 52), quill);
	painter.setPen(Qt::white);
	QFont font = painter.font();
	font.setPixelSize(24);
	font.setBold(true);
	painter.setFont(font);
	painter.drawText(QRect(72, 0, 390, 60), Qt::AlignVCenter, "Quillfen Demo");
	// The painter has to finish before the image is handed on, as it still holds the image while
	// active.
	painter.end();
	return new BBitmap(image);
}

void
OpenMainWindowWithBanner()
{
	DemoPeople people;
	MainWindow* window;
	ConnectMainWindow(DemoServer(&people), &window);
	BannerView* banner = static_cast<BannerView*>(window->FindView("banner"));
	BBitmap* picture = DemoBanner();
	// A BRect includes its last pixel row, so Height() is one less than the number of rows: 59 for
	// the 60 rows of this banner.
	float height = picture->Bounds().Height() + 1;
	banner->SetBitmap(picture);
	banner->SetExplicitMaxSize(BSize(B_SIZE_UNLIMITED, height));
	// The new size limit counts at the next layout, which this call asks for.
	window->InvalidateLayout();
}

// The server that refuses 121 after a login that carried the nickname, and announces its
// banner only from a 121 it accepted: the banner shows all the same, without an error line.
void
OpenStrictServerLogin()
{
	static HotlineServer server;
	// The refusal, the agreement and the banner are all set before Start(), so the first login
	// already meets them.
	if (server.Port() == 0) {
		server.SetServerName("Strict Demo");
		server.SetStrictAgreed(true);
		server.SetAgreement("Welcome aboard.", HotlineServer::kAgreementNoAgreement);
		std::ifstream banner(QF_DEMO_BANNER, std::ios::binary);
		server.SetBanner(std::vector<uint8_t>(std::istreambuf_iterator<char>(banner),
			std::istreambuf_iterator<char>()));
		server.AddSimulatedUser("Wren", 128);
		server.Start();
	}
	MainWindow* window;
	ConnectMainWindow(server, &window);
	BannerView* banner = static_cast<BannerView*>(window->FindView("banner"));
	// The login wait ends with the "Logged in" line, which says nothing about the banner. It is
	// awaited by itself, so the picture is not taken without it.
	RunUntil([&] { return banner->HasBitmap(); });
}

// Chat lines in both servers' formats, the nickname padded to 13 columns and as it is: one
// line each, no blank line between them.
void
OpenChatOfBothFormats()
{
	DemoPeople people;
	HotlineServer& server = DemoServer(&people);
	MainWindow* window;
	ConnectMainWindow(server, &window);
	server.SimulatedChat(people.wren, "This server pads the nickname to 13 columns.");
	server.SimulatedChat(people.tamsin, "Every line starts with a carriage return.");
	// The format is switched while the window stays connected, so a single transcript holds lines
	// of both kinds. The server is shared and keeps this format afterwards.
	server.SetChatFormat(HotlineServer::kChatPlain);
	server.SimulatedChat(people.wren, "This one sends the nickname as it is.");
	server.SimulatedChat(people.moss, "Still one line each.");
	WaitForLine("Chat", "chatview", "one line each");
}

// A tracker window whose listing comes from a loopback tracker in this process.
void
OpenTrackerWindow()
{
	static TrackerServer tracker;
	if (tracker.Port() == 0) {
		DemoPeople people;
		uint16_t demoPort = DemoServer(&people).Port();
		// An address is a 32-bit number with its first part in the top byte: 0x7F000001 is
		// 127.0.0.1. The first entry carries the real port of the demo server; the other addresses
		// belong to ranges reserved for documentation. The byte \x8E in the last name is an e with
		// an acute accent in Mac Roman.
		tracker.SetListings({
			{0x7F000001, demoPort, 4, "Quillfen Demo", "The demo server on this machine"},
			{0xC0000210, 5500, 12, "Lighthouse Keepers", "Tides, lamps and long evenings"},
			{0xC6336407, 5500, 1, "The Recipe Box", "Old family recipes, scanned and shared"},
			{0xCB00712A, 5600, 27, "Retro Mac Archive",
				"System software, fonts, utilities and a great many old manuals, sorted"},
			{0xC6336422, 7000, 0, "Caf\x8E Babel", "Mac Roman bytes \xD0 shown as they were meant"},
		});
		tracker.Start();
	}
	std::string address = "127.0.0.1:" + std::to_string(tracker.Port());
	TrackerWindow* window = new TrackerWindow(BRect(150, 100, 650, 450), be_app,
		address.c_str());
	window->Show();
	BListView* list = static_cast<BListView*>(window->FindView("serverlist"));
	// The number has to match the listings set above; with another entry there, this wait would
	// look for the wrong count.
	RunUntil([&] { return list->CountItems() == 5; });
	// The selection is changed from outside the window's own thread of control, so the window must
	// be locked. Index 1 is the second row.
	if (window->Lock()) {
		list->Select(1);
		window->Unlock();
	}
}

// The question a user meets on quitting while two transfers run.
void
OpenQuitPrompt()
{
	// The prompt is static because its question is still on the screen after this function has
	// returned.
	static ExitPrompt prompt;
	prompt.Allows(2, true, be_app);
}

} // namespace

const std::vector<Scene>&
Scenes()
{
	// The list is built at the first call and then stays in place, so a caller may keep a pointer
	// to an entry. Names have to be unique, because the lookup takes the first match, and they
	// also begin the names of the saved files: "room" gives "room-screen.png".
	static const std::vector<Scene> scenes = {
		{"kit-demo", OpenKitDemo},
		{"main", OpenMainWindow},
		{"main-banner", OpenMainWindowWithBanner},
		{"strict-server-login", OpenStrictServerLogin},
		{"chat-both-formats", OpenChatOfBothFormats},
		{"chat", OpenChatConversation},
		{"private-message", OpenPrivateMessage},
		{"private-messages-past-the-bound", OpenPrivateMessagesPastTheBound},
		{"lying-server", OpenLyingServer},
		{"chat-window", OpenChatScene},
		{"chat-long-lines", OpenChatLongLinesScene},
		{"message-window", OpenMessageScene},
		{"connect-window", OpenConnectScene},
		{"agreement-window", OpenAgreementScene},
		{"users-window", OpenUserListScene},
		{"users-menu", OpenUserMenuScene},
		{"message-unread", OpenMessageUnreadScene},
		{"options-window", OpenOptionsScene},
		{"files-window", OpenFilesScene},
		{"files-same-folder", OpenSameFolderScene},
		{"windows-placed", OpenPlacedWindowsScene},
		{"files-multi-selection", OpenMultiSelectionScene},
		{"files-info", OpenFileInfoScene},
		{"news-board", OpenNewsBoardScene},
		{"news-articles", OpenNewsArticlesScene},
		{"transfers-window", OpenTransfersScene},
		{"transfers-live", OpenLiveTransfersScene},
		{"transfers-folder", OpenFolderTransfersScene},
		{"about-window", OpenAboutScene},
		{"tracker-window", OpenTrackerWindow},
		{"encodings-chat", OpenEncodingChatScene},
		{"encodings-files", OpenEncodingFilesScene},
		{"quit-prompt", OpenQuitPrompt},
		{"room", OpenRoomScene},
		{"room-invitation", OpenRoomInvitationScene},
		{"accounts-window", OpenAccountsScene},
		{"user-info", OpenUserInfoScene},
		{"guest-server-menu", OpenGuestServerMenuScene},
		{"guest-user-menu", OpenGuestUserMenuScene},
	};
	return scenes;
}
