/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The main window: menu bar, toolbar, banner and status line, and in
 * MessageReceived the controller of the whole program. It alone creates,
 * drives and destroys the HotlineClient, turns the client's notifications
 * into window updates and carries out the user's commands.
 */
#ifndef MAIN_WINDOW_H
#define MAIN_WINDOW_H

#include <map>
#include <memory>
#include <vector>

#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "AdminController.h"
#include "AppFolders.h"
#include "ConnectionKeeper.h"
#include "DownloadsFolder.h"
#include "ExitPrompt.h"
#include "FileCommandRouter.h"
#include "FolderDownload.h"
#include "FolderUpload.h"
#include "NewsDesk.h"
#include "RoomsController.h"
#include "SingleWindow.h"
#include "Transcript.h"
#include "TransferController.h"
#include "WindowMessages.h"
#include "WindowPlacement.h"
#include "WindowRegistry.h"

class BButton;
class BMenu;
class BMenuBar;
class BMenuItem;
class BStringView;
class BannerView;
class ChatWindow;
class HotlineClient;
class TransfersWindow;
class UserListWindow;

class MainWindow : public BWindow {
public:
	MainWindow();
	virtual ~MainWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// The Windows menu lists the conversation and folder windows open as it opens.
	void MenusBeginning() override;

	// How long a request waits for its reply (kReplyTimeout), from the next
	// connection on.
	void SetReplyTimeout(bigtime_t timeout) { fReplyTimeout = timeout; }
	// How often the keep-alive goes and how long a lost connection waits for its reconnect;
	// before a connection.
	void SetKeepAliveIntervals(bigtime_t keepAlive, bigtime_t reconnectDelay);

private:
	void _InitMenu();
	BMenu* _BuildEncodingMenu();
	void _InitToolbar();
	void _LoadToolbarIcons();
	void _SetToolbarTips();
	void _CreateCompanionWindows();
	void _ShowCompanionWindows();

	void _ChatEnable(bool enabled);
	void _RevealChat();
	void _RevealUsers();
	BMessenger _FindOrCreatePM(uint16 socket, const char* nick, bool userAsked);
	BMessenger _OpenPM(uint16 socket, const char* nick, bool takeFocus);
	void _UsersClear();
	// title: the folder's names as the window shows them.
	void _OpenFileList(const FolderPath& path, const FolderPath& title);
	void _ListFolder(const FolderPath& path, BMessenger window);
	void _Connect(BMessage* message);
	void _Disconnect();
	uint16 _CurrentPort() const;
	void _ApplyOptions(BMessage* message);
	void _TellRefusals();
	void _SetEncoding(int32 choice);

	// Connect on and the other four off, or the other way round.
	void _SetConnectionButtons(bool loggedIn);
	// The connection's privileges from now on: kept, applied to the commands of this window
	// and posted to every other.
	void _SetPrivileges(const AccessPrivileges& privileges);
	void _SendPrivileges(const BMessenger& window) const;
	// The commands that need a login and a privilege.
	void _GateCommands();
	void _Reconnect(BMessage* connect);
	void _RemoveBanner();
	bool _IsConnected() const;
	bool _IsStale(const BMessage* message) const;

	void _HandleConnectFailed(BMessage* message);
	void _HandleTaskError(BMessage* message);
	void _HandleLoggedIn();
	void _HandleConnectionLost();
	void _HandleMessageReceived(BMessage* message);
	void _HandleOpenPM(BMessage* message);
	void _HandlePMSend(BMessage* message);
	void _HandlePMWindowClosed(BMessage* message);
	void _HandleUserChanged(BMessage* message);
	void _HandleUserLeft(BMessage* message);
	void _HandleServerInfo(BMessage* message);

	// Files and transfers.
	void _RouteFileList(BMessage* message);
	void _HandleFolderChanged(BMessage* message);
	void _HandleFileWindowClosed(BMessage* message);
	void _HandleDownloadFile(BMessage* message);
	void _HandleUploadFile(BMessage* message);
	void _StartUpload(BMessage* message);
	void _RelistUploadFolder(BMessage* message);
	void _ShowBanner(BMessage* message);

	void _EndRequests(HotlineClient* client);
	void _DropClient();

	ChatWindow* fChatWindow;
	UserListWindow* fUserListWindow;
	TransfersWindow* fTransfersWindow;
	Transcript fTranscript;
	WindowRegistry fChildWindows;
	FileCommandRouter fFileCommands;
	BMenuBar* fMenuBar;
	BMenu* fEncodingMenu;
	BButton* fConnectBtn;
	BButton* fDisconnectBtn;
	BButton* fChatBtn;
	BButton* fUsersBtn;
	BButton* fFilesBtn;
	BButton* fNewsBtn;
	BButton* fTrackerBtn;
	BButton* fOptionsBtn;
	BStringView* fStatusView;
	BannerView* fBannerView;
	std::shared_ptr<HotlineClient> fClient;
	BString fNickname;
	uint16 fIconID;
	BString fTrackerAddress;
	AppFolders fFolders;
	DownloadsFolder fDownloads;
	// A handler of this window: the one owner of every transfer, banners included.
	TransferController fTransferController;
	FolderDownload fFolderDownload;
	FolderUpload fFolderUpload;
	ExitPrompt fExitPrompt;
	SingleWindow fTrackerWindow;
	SingleWindow fAboutWindow;
	BMenu* fWindowsMenu;
	// The Windows menu's own items; the open windows come after them.
	int32 fWindowsMenuOwnItems;
	// The windows the Windows menu lists after its own items, in its order.
	std::vector<SingleWindow> fListedWindows;
	// The private chat rooms, their windows, and the public chat's news of who comes and goes.
	RoomsController fRooms;
	// The address, port and login last typed in the connect window, for the next one.
	BMessage fConnectTyped;
	// The server the connection is to: its address, then its name once it has said it.
	BString fServerName;
	// The folder each upload goes into, from its request on (transfer id 0 until it starts),
	// so that the folder's window lists it again once the file is there.
	struct PendingUpload {
		BString localPath;
		FolderPath folder;
		int32 transferId;
	};
	std::vector<PendingUpload> fPendingUploads;
	// The login has been sent and not yet answered.
	bool fLoginPending;
	bool fLoggedIn;
	bool fCompanionsShown;
	// What the account may do, as the server last said.
	AccessPrivileges fPrivileges;
	AdminController fAdmin;
	ConnectionKeeper fKeeper;
	BMenuItem* fReconnectItem;
	BMenuItem* fBroadcastItem;
	BMenuItem* fAccountsItem;
	// For the running program only: what the user refuses, and the automatic reply.
	bool fRefuseMessages;
	bool fRefuseChat;
	BString fAutoReply;
	NewsDesk fNews;
	// The agreement window of the connection, which goes when the connection does.
	BMessenger fAgreementWindow;
	WindowPlacement fFilePlacement;
	WindowPlacement fMessagePlacement;
	// How much the window grew for the banner, to shrink by when it goes.
	float fBannerGrowth;
	bigtime_t fReplyTimeout;
};

#endif // MAIN_WINDOW_H
