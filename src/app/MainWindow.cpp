/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "MainWindow.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <LayoutBuilder.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>
#include <Path.h>
#include <SeparatorView.h>
#include <StringView.h>

#include "AboutWindow.h"
#include "AgreementWindow.h"
#include "BannerView.h"
#include "BitmapLoader.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "FileListWindow.h"
#include "FileTransfer.h"
#include "HotlineClient.h"
#include "HotlineProtocol.h"
#include "MessageWindow.h"
#include "NewsReplies.h"
#include "NewsWindow.h"
#include "OptionsWindow.h"
#include "ReplaceConnectionPrompt.h"
#include "RoomEvents.h"
#include "ServerName.h"
#include "TextEncoding.h"
#include "ToolbarView.h"
#include "TrackerWindow.h"
#include "TransfersWindow.h"
#include "Transcript.h"
#include "UserListWindow.h"


namespace {

const char* const kDefaultNickname = "HaikuUser";
const uint16 kDefaultIconID = 137;
const char* const kDefaultTrackerHost = "hltracker.com";
// Private-message windows that messages may open; a message from one more user is shown
// in the chat transcript instead, so a server cannot bury the screen in windows.
const int32 kMaxMessageWindows = 50;
// From the Windows menu: "index" int32 into the windows it lists.
const uint32 kMsgShowListedWindow = 'swlw';
// The toolbar has been drawn: the main window is on screen.
const uint32 kMsgToolbarDrawn = 'tbdr';

}	// namespace


MainWindow::MainWindow()
	:
	BWindow(BRect(100, 60, 700, 140), "Quillfen", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS, B_CURRENT_WORKSPACE),
	fChatWindow(nullptr),
	fUserListWindow(nullptr),
	fTransfersWindow(nullptr),
	fMenuBar(nullptr),
	fEncodingMenu(nullptr),
	fConnectBtn(nullptr),
	fDisconnectBtn(nullptr),
	fChatBtn(nullptr),
	fUsersBtn(nullptr),
	fFilesBtn(nullptr),
	fNewsBtn(nullptr),
	fTrackerBtn(nullptr),
	fOptionsBtn(nullptr),
	fStatusView(nullptr),
	fBannerView(nullptr),
	fClient(nullptr),
	fNickname(kDefaultNickname),
	fIconID(kDefaultIconID),
	fTrackerAddress(kDefaultTrackerHost),
	fDownloads(fFolders.BuildFolder()),
	fTransferController(fTranscript, BMessenger(this)),
	fFolderDownload(fTranscript, fTransferController),
	fFolderUpload(fTransferController),
	fWindowsMenu(nullptr),
	fWindowsMenuOwnItems(0),
	fRooms(fTranscript, this, fFolders.AssetsFolder()),
	fLoginPending(false),
	fLoggedIn(false),
	fCompanionsShown(false),
	fAdmin(this),
	fKeeper(BMessenger(this)),
	fReconnectItem(nullptr),
	fBroadcastItem(nullptr),
	fAccountsItem(nullptr),
	fRefuseMessages(false),
	fRefuseChat(false),
	fFilePlacement(BRect(200, 150, 560, 500)),
	fMessagePlacement(BRect(200, 200, 550, 420)),
	fBannerGrowth(0),
	fReplyTimeout(kReplyTimeout)
{
	_InitMenu();
	_InitToolbar();

	_SetConnectionButtons(false);
	fTrackerBtn->SetEnabled(true);

	AddHandler(&fTransferController);
	_CreateCompanionWindows();
}


MainWindow::~MainWindow()
{
	_DropClient();

	if (fChatWindow != nullptr && fChatWindow->Lock())
		fChatWindow->Quit();
	if (fUserListWindow != nullptr && fUserListWindow->Lock())
		fUserListWindow->Quit();
	if (fTransfersWindow != nullptr && fTransfersWindow->Lock())
		fTransfersWindow->Quit();
	fChildWindows.QuitAll();
	RemoveHandler(&fTransferController);
	fNews.Quit();
}


void
MainWindow::MessageReceived(BMessage* message)
{
	if (_IsStale(message))
		return;
	if (fAdmin.Handle(message, _IsConnected() ? fClient.get() : nullptr))
		return;
	// Refused for the running program: declined unseen, as a server that keeps the refusal
	// would have done.
	if (message->what == kHLChatInvitation && fRefuseChat) {
		if (_IsConnected())
			fClient->DeclineChat(message->GetUInt32("room", 0));
		return;
	}
	switch (message->what) {
		case kMsgToolConnect:
		{
			ConnectWindow* window = new ConnectWindow(BRect(200, 200, 550, 420), this,
				fConnectTyped.IsEmpty() ? nullptr : &fConnectTyped);
			window->Show();
			break;
		}
		case kMsgToolDisconnect:
			_Disconnect();
			fTranscript.Disconnected();
			break;
		case kMsgToolReconnect:
		case kMsgReconnect:
			_Reconnect(message);
			break;
		case kMsgKeepAlive:
			if (_IsConnected())
				fClient->KeepAlive();
			break;
		case kMsgToolbarDrawn:
			_ShowCompanionWindows();
			break;
		case kMsgToolChat:
			_RevealChat();
			break;
		case kMsgToolUsers:
			_RevealUsers();
			if (_IsConnected())
				fClient->RequestUserList();
			break;
		case kMsgToolOptions:
		{
			OptionsWindow* window = new OptionsWindow(BRect(200, 150, 520, 550), this,
				fNickname.String(), fIconID, fTrackerAddress.String(), fFolders.AssetsFolder());
			window->SetRefusals(fRefuseMessages, fRefuseChat, fAutoReply.String());
			window->Show();
			break;
		}
		case kMsgOptionsSave:
			_ApplyOptions(message);
			break;
		case kMsgToolAbout:
			if (!fAboutWindow.Activate())
				fAboutWindow.Show(new AboutWindow(fFolders.DataFolder()));
			break;
		case kMsgToolTracker:
			if (!fTrackerWindow.Activate()) {
				fTrackerWindow.Show(new TrackerWindow(WindowPlacement::InFreeSpace(
					WindowPlacement::Below(BRect(150, 100, 650, 450), this), this), this,
					fTrackerAddress.String()));
			}
			break;
		case kMsgStartConnect:
			if (message->GetBool("typed", false)) {
				fConnectTyped = *message;
				fConnectTyped.RemoveName("password");
			}
			if (ReplaceConnectionPrompt::Allows(message,
					_IsConnected() ? fServerName.String() : nullptr, _CurrentPort(), this))
				_Connect(message);
			break;
		case kMsgReplaceAnswer:
		{
			BMessage request;
			if (ReplaceConnectionPrompt::Answered(message, &request) != B_OK)
				break;
			if (_IsConnected())
				fTranscript.Disconnected();
			_Connect(&request);
			break;
		}
		case kMsgSetEncoding:
			_SetEncoding(message->GetInt32("encoding", TextEncoding::kAutomatic));
			break;
		case kMsgToolTransfers:
			fTransferController.ShowWindow();
			fTransfersWindow->Activate();
			break;
		case kMsgToolFiles:
			_OpenFileList(FolderPath(), FolderPath());
			break;
		case kHLFileListReceived:
			if (!fFolderDownload.Route(message))
				_RouteFileList(message);
			break;
		case kMsgOpenFolder:
		{
			FolderPath path = FolderPath::From(*message, "path");
			if (!path.IsRoot())
				_OpenFileList(path, FolderPath::From(*message, "title"));
			break;
		}
		case kMsgFolderChanged:
			_HandleFolderChanged(message);
			break;
		case kMsgFileWinClosed:
			_HandleFileWindowClosed(message);
			break;
		case kMsgDownloadFile:
			_HandleDownloadFile(message);
			break;
		case kMsgUploadFile:
			_HandleUploadFile(message);
			break;
		case kMsgFileCommand:
			if (_IsConnected()) {
				fFileCommands.Send(fClient.get(), message,
					fChildWindows.FileWindowMessenger(message->GetPointer("window")));
			}
			break;
		case kHLFileInfo:
		case kHLFileChanged:
			if (!fFolderUpload.Route(message))
				fFileCommands.Route(fClient.get(), message);
			break;
		case kHLDownloadReady:
			fTransferController.StartDownload(message,
				fDownloads.Prepare() == B_OK ? fDownloads.Path() : nullptr);
			break;
		case kHLUploadReady:
			_StartUpload(message);
			break;
		case kHLDownloadQueued:
			fTransferController.Queued(message);
			break;
		case kHLBannerReady:
			fTransferController.StartBanner(message);
			break;
		case kMsgUploadEnded:
			_RelistUploadFolder(message);
			break;
		case kMsgShowBanner:
			_ShowBanner(message);
			break;
		case kMsgSendChat:
		{
			const char* text = message->GetString("text", "");
			if (_IsConnected() && text[0] != '\0')
				fRooms.SendPublicChat(text);
			break;
		}
		case kMsgAcceptAgreement:
			fTranscript.AgreementAccepted();
			if (_IsConnected())
				fClient->SendAgreed(fNickname.String(), fIconID);
			_RevealChat();
			break;
		case kMsgDeclineAgreement:
			fTranscript.AgreementDeclined();
			_Disconnect();
			break;
		case kHLConnected:
			fLoginPending = true;
			fTranscript.Connected();
			fStatusView->SetText("Connected — logging in…");
			break;
		case kHLConnectFailed:
			_HandleConnectFailed(message);
			break;
		case kHLLoggedIn:
			_HandleLoggedIn();
			break;
		case kHLDisconnected:
			_HandleConnectionLost();
			break;
		case kHLChatReceived:
			fKeeper.Heard(message->GetString("text", ""), fNickname.String(), false);
			if (!fRooms.RoomLine(message))
				fTranscript.Chat(message->GetString("text", ""));
			break;
		case kHLMsgReceived:
			_HandleMessageReceived(message);
			break;
		case kMsgOpenPM:
			_HandleOpenPM(message);
			break;
		case kMsgPMSend:
			_HandlePMSend(message);
			break;
		case kMsgPMWinClosed:
			_HandlePMWindowClosed(message);
			break;
		case kHLUserChanged:
			fRooms.UserChanged(message);
			_HandleUserChanged(message);
			break;
		case kHLUserJoined:
			fRooms.UserListed(message);
			_HandleUserChanged(message);
			break;
		case kHLUserLeft:
			fRooms.UserLeft(message);
			_HandleUserLeft(message);
			break;
		case kHLAgreement:
		{
			AgreementWindow* window = new AgreementWindow(BRect(150, 150, 600, 500), this,
				message->GetString("text", ""));
			fAgreementWindow = BMessenger(window);
			window->Show();
			window->Activate();
			break;
		}
		case kHLServerInfo:
			_HandleServerInfo(message);
			break;
		case kMsgToolNews:
			if (_IsConnected())
				fNews.Open(this, fPrivileges);
			break;
		case kMsgNewsAsk:
			fNews.Ask(message, _IsConnected() ? fClient.get() : nullptr);
			break;
		case kHLNewsBoard:
		case kHLNewsPosted:
		case kHLNewsListing:
		case kHLNewsArticles:
		case kHLNewsArticle:
		case kHLNewsDone:
			fNews.Route(message);
			break;
		case kHLTaskError:
			if (fFolderUpload.Route(message))
				break;
			fFolderDownload.Route(message);
			if (fRooms.RequestRefused(message) || fFileCommands.Route(fClient.get(), message))
				break;
			if (fNews.Route(message))
				break;
			if (!fTransferController.RequestRefused(message))
				_HandleTaskError(message);
			break;
		case kHLNoAnswer:
			fNews.Route(message);
			fFolderDownload.Route(message);
			if (fFolderUpload.Route(message) || fFileCommands.Route(fClient.get(), message))
				break;
			fTranscript.NoAnswer(message->GetString("what", ""));
			fTransferController.RequestUnanswered(message);
			break;
		case kHLPoliteQuit:
			fTranscript.ServerRequestedDisconnect(message->GetString("text", nullptr));
			_Disconnect();
			break;
		case kHLBroadcast:
			fTranscript.Broadcast(message->GetString("text", ""));
			break;
		case kHLPrivileges:
			_SetPrivileges(AccessPrivileges::FromMessage(message));
			break;
		case kMsgShowListedWindow:
		{
			int32 index = message->GetInt32("index", -1);
			if (index >= 0 && index < (int32)fListedWindows.size())
				fListedWindows[index].Activate();
			break;
		}
		case kMsgQuitAnswer:
			if (fExitPrompt.Answered(message))
				PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			if (!fRooms.MessageReceived(message))
				BWindow::MessageReceived(message);
			break;
	}
}


void
MainWindow::MenusBeginning()
{
	while (fWindowsMenu->CountItems() > fWindowsMenuOwnItems)
		delete fWindowsMenu->RemoveItem(fWindowsMenuOwnItems);
	fListedWindows.clear();
	fChildWindows.ForEachWindow([this](BWindow* window, const BMessenger&) {
		if (fListedWindows.empty())
			fWindowsMenu->AddSeparatorItem();
		BMessage* show = new BMessage(kMsgShowListedWindow);
		show->AddInt32("index", (int32)fListedWindows.size());
		fWindowsMenu->AddItem(new BMenuItem(window->Title(), show));
		fListedWindows.emplace_back();
		fListedWindows.back().Set(window);
	});
}


bool
MainWindow::QuitRequested()
{
	if (!fExitPrompt.Allows(fTransferController.CountRunning(), _IsConnected(), this))
		return false;
	_DropClient();
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}


// #pragma mark - construction


void
MainWindow::_InitMenu()
{
	fMenuBar = new BMenuBar("menubar");

	BMenu* server = new BMenu("Server");
	server->AddItem(new BMenuItem("Connect…", new BMessage(kMsgToolConnect), 'K'));
	server->AddItem(new BMenuItem("Disconnect", new BMessage(kMsgToolDisconnect), 'D'));
	fReconnectItem = new BMenuItem("Reconnect", new BMessage(kMsgToolReconnect), 'R');
	server->AddItem(fReconnectItem);
	server->AddSeparatorItem();
	fBroadcastItem = new BMenuItem("Broadcast…",
		new BMessage(kMsgShowBroadcast));
	server->AddItem(fBroadcastItem);
	fAccountsItem = new BMenuItem("Accounts…", new BMessage(kMsgShowAccounts));
	server->AddItem(fAccountsItem);
	server->AddSeparatorItem();
	fEncodingMenu = _BuildEncodingMenu();
	server->AddItem(fEncodingMenu);
	server->AddSeparatorItem();
	server->AddItem(new BMenuItem("Options…", new BMessage(kMsgToolOptions)));
	server->AddItem(new BMenuItem("About Quillfen", new BMessage(kMsgToolAbout)));
	server->AddSeparatorItem();
	server->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	fMenuBar->AddItem(server);

	BMenu* windows = new BMenu("Windows");
	fWindowsMenu = windows;
	windows->AddItem(new BMenuItem("Chat", new BMessage(kMsgToolChat), '1'));
	windows->AddItem(new BMenuItem("Users", new BMessage(kMsgToolUsers), '2'));
	windows->AddItem(new BMenuItem("Files", new BMessage(kMsgToolFiles), '3'));
	windows->AddItem(new BMenuItem("Tracker", new BMessage(kMsgToolTracker), 'T'));
	windows->AddItem(new BMenuItem("Transfers", new BMessage(kMsgToolTransfers), '4'));
	windows->AddItem(new BMenuItem("News", new BMessage(kMsgToolNews), '5'));
	fWindowsMenuOwnItems = windows->CountItems();
	fMenuBar->AddItem(windows);
}


// The running connection's text encoding; a new connection starts with the connect
// window's choice.
BMenu*
MainWindow::_BuildEncodingMenu()
{
	BMenu* menu = new BMenu("Text Encoding");
	menu->SetRadioMode(true);
	for (int32 choice = 0; choice < TextEncoding::kChoiceCount; choice++) {
		BMessage* message = new BMessage(kMsgSetEncoding);
		message->AddInt32("encoding", choice);
		menu->AddItem(new BMenuItem(TextEncoding::Label((TextEncoding::Choice)choice),
			message));
	}
	menu->ItemAt(TextEncoding::kAutomatic)->SetMarked(true);
	return menu;
}


void
MainWindow::_InitToolbar()
{
	fConnectBtn = new BButton("connect", "Connect", new BMessage(kMsgToolConnect));
	fDisconnectBtn = new BButton("disconnect", "Disconnect",
		new BMessage(kMsgToolDisconnect));
	fChatBtn = new BButton("chat", "Chat", new BMessage(kMsgToolChat));
	fUsersBtn = new BButton("users", "Users", new BMessage(kMsgToolUsers));
	fFilesBtn = new BButton("files", "Files", new BMessage(kMsgToolFiles));
	fNewsBtn = new BButton("news", "News", new BMessage(kMsgToolNews));
	fTrackerBtn = new BButton("tracker", "Tracker", new BMessage(kMsgToolTracker));
	fOptionsBtn = new BButton("options", "Options", new BMessage(kMsgToolOptions));
	_LoadToolbarIcons();
	_SetToolbarTips();

	fStatusView = new BStringView("status", "Not connected");
	fStatusView->SetFont(be_plain_font, B_FONT_ALL);

	fBannerView = new BannerView();
	fBannerView->SetExplicitMaxSize(BSize(B_SIZE_UNLIMITED, 0));

	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.SetInsets(0)
		.Add(fMenuBar)
		.Add(fBannerView)
		.AddGroup(new ToolbarView(B_USE_HALF_ITEM_SPACING, new BMessage(kMsgToolbarDrawn)),
				1.0f)
			.SetInsets(B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS,
				B_USE_HALF_ITEM_INSETS, 0)
			.Add(fConnectBtn)
			.Add(fDisconnectBtn)
			.Add(new BSeparatorView(B_VERTICAL, B_PLAIN_BORDER))
			.Add(fChatBtn)
			.Add(fUsersBtn)
			.Add(fFilesBtn)
			.Add(fNewsBtn)
			.Add(fTrackerBtn)
			.AddGlue(1.0f)
			.Add(fOptionsBtn)
		.End()
		.AddGroup(B_HORIZONTAL, 0, 1.0f)
			.SetInsets(B_USE_HALF_ITEM_INSETS, 2, B_USE_HALF_ITEM_INSETS,
				B_USE_HALF_ITEM_INSETS)
			.Add(fStatusView)
		.End();
}


// Each says what the button does and its key.
void
MainWindow::_SetToolbarTips()
{
	fConnectBtn->SetToolTip("Connect to a server (Ctrl+K)");
	fDisconnectBtn->SetToolTip("End the connection (Ctrl+D)");
	fChatBtn->SetToolTip("Show the chat (Ctrl+1)");
	fUsersBtn->SetToolTip("Show the users online (Ctrl+2)");
	fFilesBtn->SetToolTip("Browse the server's files (Ctrl+3)");
	fNewsBtn->SetToolTip("Read and post the server's news (Ctrl+5)");
	fTrackerBtn->SetToolTip("List the servers a tracker knows (Ctrl+T)");
	fOptionsBtn->SetToolTip("Nickname, icon and tracker");
}


// A button whose icon is missing or cannot be decoded shows its label only.
void
MainWindow::_LoadToolbarIcons()
{
	const struct {
		BButton*	button;
		const char*	file;
	} icons[] = {
		{fConnectBtn, "2000.png"},
		{fDisconnectBtn, "412.png"},
		{fChatBtn, "238.png"},
		{fUsersBtn, "242.png"},
		{fFilesBtn, "235.png"},
		{fNewsBtn, "414.png"},
		{fTrackerBtn, "431.png"},
		{fOptionsBtn, "419.png"}
	};
	for (const auto& icon : icons) {
		BBitmap* bitmap = BitmapLoader::Asset(fFolders.AssetsFolder(), icon.file);
		if (bitmap == nullptr)
			continue;
		icon.button->SetIcon(bitmap);
		delete bitmap;
	}
}


void
MainWindow::_CreateCompanionWindows()
{
	fChatWindow = new ChatWindow(BRect(100, 180, 650, 550), this);
	fTranscript.SetTarget(BMessenger(fChatWindow));
	fUserListWindow = new UserListWindow(BRect(660, 180, 880, 550), this);
	_SendPrivileges(BMessenger(fUserListWindow));

	// Hidden until the first transfer or the Windows menu asks for it; its loop runs from
	// the start, so that rows added before it shows are there when it does.
	fTransfersWindow = new TransfersWindow(BRect(240, 200, 760, 560),
		BMessenger(&fTransferController), fFolders.AssetsFolder());
	fTransfersWindow->Run();
	fTransferController.SetWindow(fTransfersWindow);
}


// The chat and users windows come up minimized once the main window is on screen: they reach
// the screen after the main window's first paint, not before it, and take no focus from it.
void
MainWindow::_ShowCompanionWindows()
{
	if (fCompanionsShown)
		return;
	fCompanionsShown = true;
	for (BWindow* window : {(BWindow*)fChatWindow, (BWindow*)fUserListWindow}) {
		window->Minimize(true);
		window->Show();
	}
}


// #pragma mark - window updates


// Chat is typed only where the account may send it.
void
MainWindow::_ChatEnable(bool enabled)
{
	BMessage message(kMsgEnableChat);
	message.AddBool("enabled", enabled && fPrivileges.May(AccessPrivileges::kSendChat));
	fChatWindow->PostMessage(&message);
}


void
MainWindow::_RevealChat()
{
	_ShowCompanionWindows();
	fChatWindow->Minimize(false);
	fChatWindow->Activate();
}


void
MainWindow::_RevealUsers()
{
	_ShowCompanionWindows();
	fUserListWindow->Minimize(false);
	fUserListWindow->Activate();
}


void
MainWindow::_UsersClear()
{
	fUserListWindow->PostMessage(kMsgRemoveAll);
}


void
MainWindow::_SetConnectionButtons(bool loggedIn)
{
	fLoggedIn = loggedIn;
	_GateCommands();
	fConnectBtn->SetEnabled(!loggedIn);
	fDisconnectBtn->SetEnabled(loggedIn);
	fChatBtn->SetEnabled(loggedIn);
	fUsersBtn->SetEnabled(loggedIn);
	fFilesBtn->SetEnabled(loggedIn);
	fNewsBtn->SetEnabled(loggedIn);
}


// A new 354 applies at once, to the windows open and those opened later.
void
MainWindow::_SetPrivileges(const AccessPrivileges& privileges)
{
	if (privileges == fPrivileges)
		return;
	fPrivileges = privileges;
	fRooms.SetPrivileges(fPrivileges);
	_GateCommands();
	fAdmin.SetPrivileges(fPrivileges);
	if (fLoggedIn)
		_ChatEnable(true);
	_SendPrivileges(BMessenger(fUserListWindow));
	BMessage message(AccessPrivileges::kMsgPrivilegesChanged);
	fPrivileges.AddTo(&message);
	fChildWindows.SendToAll(&message);
	fNews.SetPrivileges(fPrivileges);
}


void
MainWindow::_GateCommands()
{
	if (fBroadcastItem == nullptr)
		return;
	const AccessPrivileges::Bit accounts[] = {AccessPrivileges::kReadAccounts,
		AccessPrivileges::kCreateAccounts, AccessPrivileges::kModifyAccounts,
		AccessPrivileges::kDeleteAccounts};
	fBroadcastItem->SetEnabled(fLoggedIn && fPrivileges.May(AccessPrivileges::kBroadcast));
	fAccountsItem->SetEnabled(fLoggedIn && fPrivileges.MayAny(accounts, std::size(accounts)));
	fReconnectItem->SetEnabled(fKeeper.LastConnect() != nullptr);
}


void
MainWindow::_SendPrivileges(const BMessenger& window) const
{
	BMessage message(AccessPrivileges::kMsgPrivilegesChanged);
	fPrivileges.AddTo(&message);
	window.SendMessage(&message);
}


void
MainWindow::_RemoveBanner()
{
	fBannerView->SetBitmap(nullptr);
	fBannerView->SetExplicitMaxSize(BSize(B_SIZE_UNLIMITED, 0));
	InvalidateLayout();
	if (fBannerGrowth <= 0)
		return;
	// The toolbar goes back directly under the menu bar.
	Layout(true);
	ResizeBy(0, -fBannerGrowth);
	fBannerGrowth = 0;
}


bool
MainWindow::_IsConnected() const
{
	return fClient != nullptr && fClient->IsConnected();
}


// A notification of a connection that has been disconnected or replaced may still wait in
// the queue behind the user's Disconnect or Connect: it is not the current connection's.
bool
MainWindow::_IsStale(const BMessage* message) const
{
	uint32 connection;
	if (message->FindUInt32("connection", &connection) != B_OK)
		return false;
	return fClient == nullptr || connection != fClient->Connection();
}


// #pragma mark - connection


void
MainWindow::_Connect(BMessage* message)
{
	const char* address = message->GetString("address", "");
	uint16 port = (uint16)message->GetInt16("port", (int16)kDefaultPort);
	const char* login = message->GetString("login", "");
	const char* password = message->GetString("password", "");

	_Disconnect();
	fKeeper.Connecting(*message);
	_SetPrivileges(AccessPrivileges());
	fServerName = address;
	fClient = std::make_shared<HotlineClient>(this);
	fRooms.SetSession(fClient.get());
	fClient->SetReplyTimeout(fReplyTimeout);
	_SetEncoding(message->GetInt32("encoding", TextEncoding::kAutomatic));
	_TellRefusals();

	BString status;
	status.SetToFormat("Connecting to %s:%u…", address, (unsigned)port);
	fStatusView->SetText(status.String());
	fTranscript.Connecting(address, port);
	_RevealChat();

	const char* nick = fNickname.IsEmpty() ? kDefaultNickname : fNickname.String();
	fClient->Connect(address, port, login, password, nick, fIconID);
}


uint16
MainWindow::_CurrentPort() const
{
	const BMessage* connect = fKeeper.LastConnect();
	if (connect == nullptr)
		return kDefaultPort;
	return (uint16)connect->GetInt16("port", (int16)kDefaultPort);
}


void
MainWindow::_Disconnect()
{
	if (fClient != nullptr) {
		_EndRequests(fClient.get());
		_DropClient();
	}

	fLoginPending = false;
	fKeeper.Stopped();
	fAdmin.ConnectionEnded();
	fPendingUploads.clear();
	fFileCommands.Forget();
	fFolderDownload.Forget();
	fFolderUpload.Forget();
	fAgreementWindow.SendMessage(kMsgWithdrawAgreement);
	fTransferController.ConnectionEnded();
	_SetConnectionButtons(false);
	_ChatEnable(false);
	_UsersClear();
	_RemoveBanner();
	fChildWindows.CloseAll();
	fRooms.CloseAll();
	fNews.ConnectionEnded();

	SetTitle("Quillfen");
	fStatusView->SetText("Not connected");
}


// Each request still waiting when its connection ends gets its line; the transfers waiting
// for a reply are ended by the transfer controller.
void
MainWindow::_EndRequests(HotlineClient* client)
{
	if (client == nullptr)
		return;
	for (const BMessage& noAnswer : client->EndRequests())
		fTranscript.NoAnswer(noAnswer.GetString("what", ""));
}


// The client is disconnected and let go, never waited for: a thread of its own still
// resolving a name that no name server answers holds a share of it, and ends and frees it
// by itself.
void
MainWindow::_DropClient()
{
	if (fClient == nullptr)
		return;
	fRooms.SetSession(nullptr);
	fClient->Disconnect();
	fClient.reset();
}


void
MainWindow::SetKeepAliveIntervals(bigtime_t keepAlive, bigtime_t reconnectDelay)
{
	fKeeper.SetIntervals(keepAlive, reconnectDelay);
}


// The last connection again, by the user's Reconnect or after a connection was lost.
void
MainWindow::_Reconnect(BMessage* connect)
{
	if (connect->what == kMsgToolReconnect) {
		if (fKeeper.LastConnect() == nullptr)
			return;
		BMessage last(*fKeeper.LastConnect());
		_Connect(&last);
		return;
	}
	_Connect(connect);
}


// #pragma mark - options


// The nickname is cleaned as the server will take it, so what is kept is what is sent;
// a new tracker address alone is nothing to tell the server.
void
MainWindow::_ApplyOptions(BMessage* message)
{
	BString nick = OptionsWindow::CleanNickname(message->GetString("nick", ""));
	const char* tracker = message->GetString("tracker", "");
	uint16 icon = message->GetUInt16("icon", fIconID);

	if (tracker[0] != '\0')
		fTrackerAddress = tracker;
	bool changed = false;
	if (!nick.IsEmpty() && nick != fNickname) {
		fNickname = nick;
		changed = true;
	}
	if (icon != fIconID) {
		fIconID = icon;
		changed = true;
	}
	bool refuseMessages = message->GetBool("refusemessages", fRefuseMessages);
	bool refuseChat = message->GetBool("refusechat", fRefuseChat);
	BString autoReply = message->GetString("autoreply", fAutoReply.String());
	if (refuseMessages != fRefuseMessages || refuseChat != fRefuseChat
		|| autoReply != fAutoReply) {
		fRefuseMessages = refuseMessages;
		fRefuseChat = refuseChat;
		fAutoReply = autoReply;
		_TellRefusals();
		changed = true;
	}
	if (changed && _IsConnected())
		fClient->ChangeNickAndIcon(fNickname.String(), fIconID);
}


// They go with the next 121 and 304.
void
MainWindow::_TellRefusals()
{
	if (fClient == nullptr)
		return;
	fClient->SetRefusals((fRefuseMessages ? HotlineSession::kRefuseMessages : 0)
		| (fRefuseChat ? HotlineSession::kRefuseChat : 0)
		| (fAutoReply.IsEmpty() ? 0 : HotlineSession::kAutomaticReply), fAutoReply.String());
}


// #pragma mark - private messages


// The window is reached only through the messenger once it is unlocked: it may close itself
// at any time after that. A window the user asked for comes to the front; for a message, a
// minimized one comes back and a new one opens, neither taking the focus from the window the
// user is typing in, and none opens past kMaxMessageWindows (the messenger is then invalid).
BMessenger
MainWindow::_FindOrCreatePM(uint16 socket, const char* nick, bool userAsked)
{
	MessageWindow* window = fChildWindows.LockMessageWindow(socket);
	if (window == nullptr) {
		if (!userAsked && fChildWindows.CountMessageWindows() >= kMaxMessageWindows)
			return BMessenger();
		return _OpenPM(socket, nick, userAsked);
	}

	window->SetNick(nick);
	if (window->IsMinimized())
		window->Minimize(false);
	if (userAsked)
		window->Activate();
	BMessenger messenger(window);
	window->Unlock();
	return messenger;
}


BMessenger
MainWindow::_OpenPM(uint16 socket, const char* nick, bool takeFocus)
{
	MessageWindow* window = new MessageWindow(
		WindowPlacement::InFreeSpace(WindowPlacement::Below(fMessagePlacement.Next(), this),
			this), this, socket, nick);
	fChildWindows.AddMessageWindow(socket, window);
	BMessenger messenger(window);
	_SendPrivileges(messenger);
	if (takeFocus) {
		window->Show();
		return messenger;
	}
	// Shown without the focus; afterwards it takes it like any window when the user clicks it.
	uint32 flags = window->Flags();
	window->SetFlags(flags | B_AVOID_FOCUS);
	window->Show();
	if (messenger.LockTarget()) {
		window->SetFlags(flags);
		window->Unlock();
	}
	return messenger;
}


// #pragma mark - handlers


void
MainWindow::_HandleConnectFailed(BMessage* message)
{
	fTranscript.ConnectFailed(message->GetString("error", "Unknown error"));

	fConnectBtn->SetEnabled(true);
	fDisconnectBtn->SetEnabled(false);
	_ChatEnable(false);
	fStatusView->SetText("Connection failed");
}


// Before the login is answered, an error can only be the login's.
void
MainWindow::_HandleTaskError(BMessage* message)
{
	fLoginPending = false;
	fTranscript.Error(message->GetString("error", "Unknown error"));
}


void
MainWindow::_HandleLoggedIn()
{
	_SetConnectionButtons(true);
	_ChatEnable(true);
	fLoginPending = false;
	fTransferController.SetClient(fClient.get());
	fKeeper.LoggedIn();
	// The chat comes last, in front with its input line, where the user goes on.
	_RevealUsers();
	_RevealChat();
	// The client asks for the user list itself once the login is answered.
	fTranscript.LoggedIn();

	BString name = fClient != nullptr ? fClient->ServerName() : BString();
	if (name.IsEmpty()) {
		fStatusView->SetText("Connected");
		return;
	}
	BString status;
	status.SetToFormat("Connected to %s", ServerName::Shown(name.String()).String());
	fStatusView->SetText(status.String());
}


// The server closed the connection or it broke. The title, the client and
// the open conversations stay until the next connect or disconnect.
void
MainWindow::_HandleConnectionLost()
{
	fTranscript.ConnectionLost();
	_EndRequests(fClient.get());
	BMessage ended(kMsgConversationEnded);
	ended.AddString("why", "The connection has ended");
	fChildWindows.SendToMessageWindows(&ended);
	// A server that refuses a login may just close, without a reply.
	if (fLoginPending)
		fTranscript.LoginFailed();
	const BMessage* connect = fKeeper.LastConnect();
	if (fKeeper.Lost() && connect != nullptr) {
		fTranscript.Reconnecting(connect->GetString("address", ""),
			(uint16)connect->GetInt16("port", (int16)kDefaultPort));
	}
	fAdmin.ConnectionEnded();
	fLoginPending = false;
	// A modal agreement would keep every other window from the user.
	fAgreementWindow.SendMessage(kMsgWithdrawAgreement);
	fTransferController.ConnectionEnded();
	fRooms.ConnectionLost();
	_ChatEnable(false);
	_UsersClear();
	_SetConnectionButtons(false);
	fStatusView->SetText("Disconnected");
	_RemoveBanner();
}


void
MainWindow::_HandleMessageReceived(BMessage* message)
{
	const char* text = message->GetString("text", "");
	const char* nick = message->GetString("nick", "???");
	uint16 socket = message->GetUInt16("socket", 0);

	if (socket == 0) {
		fKeeper.Heard(text, fNickname.String(), true);
		fTranscript.ServerMessage(text);
		return;
	}
	// Refused for the running program: a server that does not keep the refusal still sends.
	if (fRefuseMessages)
		return;

	BMessage received(kMsgPMReceived);
	received.AddString("nick", nick);
	received.AddString("text", text);
	if (_FindOrCreatePM(socket, nick, false).SendMessage(&received) != B_OK)
		fTranscript.PrivateMessage(nick, text);
}


void
MainWindow::_HandleOpenPM(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	if (socket == 0)
		return;
	// Found, it has been brought to the front; new, showing it does that.
	_FindOrCreatePM(socket, message->GetString("nick", "???"), true);
}


void
MainWindow::_HandlePMSend(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	const char* text = message->GetString("text", "");
	const void* window = message->GetPointer("window", nullptr);
	if (text[0] == '\0')
		return;
	if (_IsConnected() && socket != 0 && fChildWindows.IsMessageWindowOf(socket, window)) {
		fClient->SendPrivateMsg(socket, text);
		return;
	}
	// Typed before the window heard that its conversation was over.
	BMessage notSent(kMsgNotSent);
	notSent.AddString("why", _IsConnected() ? "the user has left" : "the connection has ended");
	fChildWindows.MessageWindowMessenger(window).SendMessage(&notSent);
}


void
MainWindow::_HandlePMWindowClosed(BMessage* message)
{
	fChildWindows.RemoveClosedMessageWindow(message->GetUInt16("socket", 0));
}


// The user's conversation window, if there is one, takes the new nickname at once.
void
MainWindow::_HandleUserChanged(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	MessageWindow* conversation = fChildWindows.LockMessageWindow(socket);
	if (conversation != nullptr) {
		conversation->SetNick(message->GetString("nick", "???"));
		conversation->Unlock();
	}

	BMessage user(kMsgAddUser);
	user.AddUInt16("socket", socket);
	user.AddUInt16("icon", message->GetUInt16("icon", 0));
	user.AddUInt16("color", message->GetUInt16("color", 0));
	user.AddString("nick", message->GetString("nick", "???"));
	if (message->HasString("rawnick"))
		user.AddString("rawnick", message->GetString("rawnick", ""));
	fUserListWindow->PostMessage(&user);
}


// A conversation belongs to the person: its window says that the user left and is no longer
// found by the socket, which the server may give the next user who comes.
void
MainWindow::_HandleUserLeft(BMessage* message)
{
	uint16 socket = message->GetUInt16("socket", 0);
	BMessage user(kMsgRemoveUser);
	user.AddUInt16("socket", socket);
	fUserListWindow->PostMessage(&user);

	MessageWindow* conversation = fChildWindows.LockMessageWindow(socket);
	if (conversation == nullptr)
		return;
	BMessage ended(kMsgConversationEnded);
	ended.AddString("why", BString(conversation->Nick()) << " left");
	conversation->Unlock();
	fChildWindows.DepartMessageWindow(socket).SendMessage(&ended);
}


void
MainWindow::_HandleServerInfo(BMessage* message)
{
	const char* name = message->GetString("serverName", "");
	if (name[0] == '\0')
		return;

	fTranscript.ServerInfo(name, message->GetUInt16("version", 0));
	BString shown = ServerName::Shown(name);
	fServerName = shown;
	BString text;
	text.SetToFormat("Connected to %s", shown.String());
	fStatusView->SetText(text.String());
	text.SetToFormat("Quillfen — %s", shown.String());
	SetTitle(text.String());
}


void
MainWindow::_SetEncoding(int32 choice)
{
	if (choice < 0 || choice >= TextEncoding::kChoiceCount)
		choice = TextEncoding::kAutomatic;
	fEncodingMenu->ItemAt(choice)->SetMarked(true);
	if (fClient != nullptr)
		fClient->SetTextEncoding((TextEncoding::Choice)choice);
	BMessage changed(TextEncoding::kMsgChoiceChanged);
	changed.AddInt32("encoding", choice);
	fUserListWindow->PostMessage(&changed);
	fChildWindows.SendToAll(&changed);
}


// #pragma mark - files and transfers


void
MainWindow::_OpenFileList(const FolderPath& path, const FolderPath& title)
{
	FileListWindow* window = new FileListWindow(
		WindowPlacement::InFreeSpace(WindowPlacement::Below(fFilePlacement.Next(), this),
			this), this, path,
		fFolders.AssetsFolder(), title);
	fChildWindows.AddFileWindow(window, window->Path());
	_SendPrivileges(BMessenger(window));
	window->Show();
	_ListFolder(path, BMessenger(window));
}


// A listing that cannot be asked for is told of in the window that would show it.
void
MainWindow::_ListFolder(const FolderPath& path, BMessenger window)
{
	if (!_IsConnected() || fClient->RequestFileList(path) != 0)
		return;
	BMessage notSent(kMsgFileNotSent);
	notSent.AddString("error", fClient->NotSentSentence(path));
	window.SendMessage(&notSent);
}


// The reply names only the folder, not the window that asked: every open window of that
// folder gets it, so a second window of a folder is filled as the first is, and the others
// show the folder as it is now.
void
MainWindow::_RouteFileList(BMessage* message)
{
	BMessage entries(*message);
	entries.what = kMsgFileEntry;
	fChildWindows.SendToFileWindows(FolderPath::From(*message, "path"), &entries);
}


void
MainWindow::_HandleFolderChanged(BMessage* message)
{
	void* window = message->GetPointer("window", nullptr);
	if (window == nullptr)
		return;
	FolderPath path = FolderPath::From(*message, "path");
	fChildWindows.SetFileWindowPath(window, path);
	_ListFolder(path, fChildWindows.FileWindowMessenger(window));
}


void
MainWindow::_HandleFileWindowClosed(BMessage* message)
{
	void* window = message->GetPointer("window", nullptr);
	if (window != nullptr)
		fChildWindows.RemoveFileWindow(window);
}


void
MainWindow::_HandleDownloadFile(BMessage* message)
{
	FolderPath path = FolderPath::From(*message, "path");
	const char* name = message->GetString("name", "");
	if (name[0] == '\0' || !_IsConnected())
		return;
	if (fDownloads.Prepare() != B_OK) {
		fTranscript.DownloadFolderFailed(name, fDownloads.Path());
		return;
	}
	fTransferController.SetDownloadsFolder(fDownloads.Path());
	if (message->GetBool("folder", false)) {
		fFolderDownload.Start(fClient.get(), path, name, message->GetString("rawname", name),
			fDownloads.Path());
		return;
	}
	fTranscript.DownloadRequested(name);
	// The server's own bytes for the name, whatever they decode to.
	fTransferController.RequestDownload(fClient.get(), path, name,
		message->GetString("rawname", name), (uint32)message->GetInt64("size", 0));
}


// Sizes that do not fit the protocol's 32 bits are refused here, where the
// user can still be told, rather than announced cut short to the server.
void
MainWindow::_HandleUploadFile(BMessage* message)
{
	FolderPath path = FolderPath::From(*message, "path");
	const char* name = message->GetString("name", "");
	const char* localPath = message->GetString("localpath", "");
	int64 size = message->GetInt64("size", 0);
	if (name[0] == '\0' || localPath[0] == '\0' || !_IsConnected())
		return;
	if (message->GetBool("folder", false)) {
		fTranscript.UploadRequested(name);
		int32 id = fFolderUpload.Start(fClient.get(), localPath, path);
		if (id != 0)
			fPendingUploads.push_back(PendingUpload {localPath, path, id});
		return;
	}

	if (size < 0 || FileTransfer::UploadObjectSize((uint64)size, name) == 0) {
		fTranscript.UploadRefused(name);
		return;
	}
	fTranscript.UploadRequested(name);
	if (fClient->RequestUpload(path, name, (uint32)size, localPath) == 0) {
		fTranscript.TransferDone(false, false, name, fClient->WhyNotSent(path));
		return;
	}
	fPendingUploads.push_back(PendingUpload {localPath, path, 0});
}


// The upload's folder is kept until it ends, so that the folder's window can list it again.
void
MainWindow::_StartUpload(BMessage* message)
{
	if (fTransferController.StartFolderUpload(message))
		return;
	const char* localPath = message->GetString("localpath", "");
	for (PendingUpload& upload : fPendingUploads) {
		if (upload.transferId == 0 && upload.localPath == localPath) {
			upload.transferId = fTransferController.StartUpload(message, upload.folder);
			return;
		}
	}
	fTransferController.StartUpload(message, FolderPath());
}


// The upload is over: the open window of its folder, if any, lists the folder again so
// that a new file shows.
void
MainWindow::_RelistUploadFolder(BMessage* message)
{
	int32 id = message->GetInt32("id", 0);
	auto upload = std::find_if(fPendingUploads.begin(), fPendingUploads.end(),
		[id](const PendingUpload& pending) { return pending.transferId == id; });
	if (id == 0 || upload == fPendingUploads.end())
		return;
	FolderPath folder = upload->folder;
	// A folder's upload may be resumed and end again.
	if (!message->GetBool("folder", false))
		fPendingUploads.erase(upload);
	if (message->GetBool("success", false) && _IsConnected()
		&& fChildWindows.HasFileWindow(folder))
		fClient->RequestFileList(folder);
}


void
MainWindow::_ShowBanner(BMessage* message)
{
	const void* data = nullptr;
	ssize_t length = 0;
	if (message->FindData("data", B_RAW_TYPE, &data, &length) != B_OK || length <= 0)
		return;

	BBitmap* bitmap = BitmapLoader::Banner(data, (size_t)length);
	if (bitmap == nullptr)
		return;
	float height = bitmap->Bounds().Height() + 1;
	float before = Bounds().Height();
	fBannerView->SetBitmap(bitmap);
	fBannerView->SetExplicitMaxSize(BSize(B_SIZE_UNLIMITED, height));
	InvalidateLayout();
	// The window grows for the banner, and the windows it would cover move out of its way.
	Layout(true);
	fBannerGrowth += Bounds().Height() - before;
	WindowPlacement::MoveBelow(fChatWindow, this);
	WindowPlacement::MoveBelow(fUserListWindow, this);
}
