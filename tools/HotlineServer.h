/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A behaving Hotline server on 127.0.0.1, modelled on the servers people
 * actually meet: handshake, accounts and login, agreement, user list, chat,
 * private messages, nickname changes, broadcasts and server messages, a
 * tree of files to list, download and upload into, and a banner. Transfers
 * go through the port above the control port, as on real servers.
 *
 * One thread accepts, one thread serves each connection. Users can also be
 * simulated: they are listed and chat like everyone else but have no
 * connection. Configure before Start(); the other calls are thread-safe.
 */
#ifndef HOTLINE_SERVER_H
#define HOTLINE_SERVER_H

#include "AccountBook.h"
#include "ChatRooms.h"
#include "FileManager.h"
#include "FileTree.h"
#include "HotlineWire.h"
#include "NewsStore.h"
#include "TransferListener.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>


class HotlineServer {
public:
	enum AgreementMode {
		kAgreementText,			// 109 with the text (101)
		kAgreementNoAgreement,	// 109 with 154 = 01 (and the text when set)
		kAgreementFlag152,		// 109 with 152 = 01 (and the text when set)
		kAgreementBannerKind,	// 109 with the text and 152 = the banner's 4-byte kind
		kAgreementEmpty,		// 109 without any field
		kAgreementNotSent		// no 109 at all
	};

	enum LoginOrder {
		kReplyAgreementAccess,	// login reply, 109, 354
		kAccessReplyAgreement	// 354, login reply, 109
	};

	enum ChatFormat {
		kChatPadded,			// "\r%13.13s:  %s"
		kChatPlain				// "\r%s:  %s", the nickname as it is
	};

	struct User {
		uint16_t			socket = 0;
		uint16_t			icon = 0;
		uint16_t			color = 0;
		std::string			nick;
		bool				simulated = false;
	};

	// A transaction a client sent, with the socket of its sender.
	struct Received {
		uint16_t			socket = 0;
		WireTransaction		transaction;
	};

							HotlineServer();
							~HotlineServer();

							HotlineServer(const HotlineServer&) = delete;
			HotlineServer&	operator=(const HotlineServer&) = delete;

			void			SetServerName(const std::string& name);
			// 0 leaves the version field out, as old servers do.
			void			SetVersion(uint16_t version);
			void			SetAgreement(const std::string& text,
								AgreementMode mode = kAgreementText);
			void			SetLoginOrder(LoginOrder order);
			void			SetGuestAllowed(bool allowed);
			void			AddAccount(const std::string& login, const std::string& password,
								bool admin = false);
			// A wrong login is answered by closing at once, without a reply.
			void			SetSilentLoginRefusal(bool silent);
			// As one common server does: 121 is refused when the login already
			// named a nick and an icon; the banner is announced (122) only from
			// inside a successful 121, not after the login; 212 is refused unless
			// a 121 of the connection was accepted, and answered with 107 and a
			// 2-byte 108.
			void			SetStrictAgreed(bool strict);
			void			SetChatFormat(ChatFormat format);
			// Each new user gets the lowest socket no one holds, as one server does, so
			// that a user who comes after one who left gets the same socket.
			void			SetLowestFreeSockets(bool lowest);
			// A folder that does not exist is listed as an empty one (a reply
			// without any field) instead of refused with error 1.
			void			SetMissingFolderEmpty(bool empty);
			// The login reply carries the user's own socket (103).
			void			SetSendOwnSocket(bool send);
			// An error reply says this instead of its English text ("Can't find
			// that file."): a server in another language, in its own encoding.
			void			SetErrorText(const std::string& english,
								const std::string& text);

			// How privileges, administration and refusals look: form A sends
			// every account one "everything enabled" 354 with its own entry
			// (300), refuses with one gate text, announces a kick in the chat,
			// broadcasts as 355, writes its own user info text and takes 500
			// only after a login of version 150 or more; form B sends the
			// account's bits, refuses with its own texts, kicks silently and
			// sends 302 twice, broadcasts as 104 and honours the refusal flags.
			// Form B by default.
			void			SetAdminForm(AccountBook::Form form);
			// The stored accounts; AddAccount() adds one with all bits or a guest's.
			AccountBook&	Accounts() { return fAccounts; }
			// A guest's access bits (8 bytes).
			void			SetGuestAccess(const std::vector<uint8_t>& access);

			// The files offered for listing and download; uploads land here.
			FileTree&		Files() { return fFiles; }
			void			SetTransferBehaviour(const TransferListener::Behaviour& behaviour);
			// While held, download requests get no reply until the release sends
			// every reply held so far, in order.
			void			HoldDownloadReplies(bool hold);
			void			ReleaseDownloadReplies();
			size_t			HeldDownloadReplies() const;
			// The banner's bytes and kind ("JPEG", "PNG "); announced (122) to
			// everyone logged in, and to each client after its login.
			void			SetBanner(const std::vector<uint8_t>& bytes,
								const std::string& kind = "PNG ");
			size_t			CompletedUploads() const { return fTransfers.CompletedUploads(); }
			// The board and the threaded news, and the server form they answer in.
			NewsStore&		News() { return fNews; }
			// Info, rename, comment, new folder, delete, move and alias on Files(), and
			// the server form they answer in.
			FileManager&	FileManagement() { return fFileManager; }

			// Port 0 picks a free pair: the control port and the one above it.
			bool			Start(uint16_t port = 0);
			uint16_t		Port() const { return fPort; }
			uint16_t		TransferPort() const { return fPort != 0 ? fPort + 1 : 0; }
			void			Stop();

			uint16_t		AddSimulatedUser(const std::string& nick, uint16_t icon,
								uint16_t color = 0);
			bool			SimulatedChat(uint16_t socket, const std::string& text);
			bool			SimulatedMessage(uint16_t fromSocket, uint16_t toSocket,
								const std::string& text);
			bool			RemoveSimulatedUser(uint16_t socket);
			// A line said (or, with action set, acted) in a room by a simulated member.
			bool			SimulatedRoomChat(uint16_t socket, uint32_t room,
								const std::string& text, bool action = false);
			// Private chat rooms: their style, and what simulated users do in them.
			ChatRooms&		Rooms() { return fRooms; }

			void			Broadcast(const std::string& text);
			// A message from the server (104 without 103); socket 0 for everyone.
			bool			ServerMessage(uint16_t socket, const std::string& text);
			// 111 with the reason as 101; an empty reason sends no field.
			bool			PoliteQuit(uint16_t socket, const std::string& reason);
			// Closes a client's connection as a broken network would.
			bool			DropClient(uint16_t socket);

			std::vector<User> Users() const;
			bool			WaitUserCount(size_t count, int timeoutMs);
			// The first transactions clients sent (up to 10000 of them, 16 MiB).
			std::vector<Received> ReceivedTransactions() const;
			// Waits for a transaction of this type from any client.
			bool			WaitReceived(uint16_t type, int timeoutMs,
								Received* out = nullptr);

private:
	struct Config {
		std::string			serverName = "Loopback";
		uint16_t			version = 190;
		std::string			agreement;
		AgreementMode		agreementMode = kAgreementText;
		LoginOrder			loginOrder = kReplyAgreementAccess;
		bool				guestAllowed = true;
		bool				silentRefusal = false;
		bool				strictAgreed = false;
		ChatFormat			chatFormat = kChatPadded;
		bool				missingFolderEmpty = false;
		bool				sendOwnSocket = false;
		std::map<std::string, std::string> errorTexts;
		AccountBook::Form	adminForm = AccountBook::kFormB;
		std::vector<uint8_t> guestAccess;
		std::vector<uint8_t> banner;
		std::string			bannerKind;
		bool				holdDownloadReplies = false;
		bool				lowestFreeSockets = false;
	};
	struct Session;
	using SessionPtr = std::shared_ptr<Session>;

			void			_AcceptLoop();
			void			_Serve(SessionPtr session);
			bool			_Handshake(const SessionPtr& session);
			void			_EndSession(const SessionPtr& session);
			void			_ReapFinished();

			void			_Dispatch(const SessionPtr& session, const WireTransaction& request);
			void			_HandleLogin(const SessionPtr& session,
								const WireTransaction& request);
			std::vector<WireTransaction> _LoginSequence(const SessionPtr& session,
								uint32_t requestId) const;
			void			_HandleChat(const SessionPtr& session, const WireTransaction& request);
			// The text of a chat request as the chat shows it: said, or acted (109 = 1).
			std::string		_ChatLine(const std::string& nick, const std::string& text,
								bool action) const;
			void			_DeliverRooms(const ChatRooms::Outcome& outcome);
			void			_HandleMessage(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleUserList(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleUserChange(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleAgreed(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleUserInfo(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleFileList(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleDownload(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleUpload(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleBanner(const SessionPtr& session,
								const WireTransaction& request);
			// False for a request that is not news.
			bool			_HandleNews(const SessionPtr& session,
								const WireTransaction& request);
			// False for a request that does not manage files.
			bool			_HandleFileManagement(const SessionPtr& session,
								const WireTransaction& request);
			void			_SendAsIs(const SessionPtr& session,
								const WireTransaction& transaction);
			// Accounts, kick and ban, broadcast and keep-alive; false for anything else.
			bool			_HandleAdmin(const SessionPtr& session,
								const WireTransaction& request);
			void			_HandleAccounts(const SessionPtr& session,
								const WireTransaction& request, AccountBook::Form form);
			void			_HandleKick(const SessionPtr& session,
								const WireTransaction& request, AccountBook::Form form);
			void			_HandleBroadcast(const SessionPtr& session,
								const WireTransaction& request, AccountBook::Form form);
			void			_HandleKeepAlive(const SessionPtr& session,
								const WireTransaction& request, AccountBook::Form form);
			// Refuse flags (113) and the automatic reply (215) of a 121 or 304.
			void			_TakeRefusals(const SessionPtr& session,
								const WireTransaction& request, User* user);
			void			_SendAccess(const SessionPtr& session);
			void			_CloseSession(const SessionPtr& session);
			std::vector<uint8_t> _AccessOf(const SessionPtr& session) const;
			bool			_ListenPair(uint16_t port);
			// Nothing when no banner is set.
			std::vector<WireTransaction> _BannerAnnouncement() const;
			void			_AnnounceBanner(const SessionPtr& session);

			WireTransaction	_AgreementTransaction(const Config& config) const;
			WireTransaction	_UserChangeTransaction(const User& user) const;
			void			_Send(const SessionPtr& session, WireTransaction transaction);
			// With the session's send lock held.
			void			_SendLocked(const SessionPtr& session,
								WireTransaction transaction);
			void			_Reply(const SessionPtr& session, uint32_t id,
								std::vector<WireParam> params = {});
			void			_ReplyError(const SessionPtr& session, uint32_t id,
								const std::string& text);
			// To every logged-in client, except the one given.
			void			_SendToAll(const WireTransaction& transaction,
								uint16_t exceptSocket = 0);
			void			_RelayChat(const std::string& nick, const std::string& text);
			void			_Announce(const User& user, uint16_t exceptSocket);
			void			_AnnounceLeave(uint16_t socket);
			SessionPtr		_FindSession(uint16_t socket) const;
			bool			_FindUser(uint16_t socket, User* out) const;
			uint16_t		_NextSocket();

	mutable std::mutex		fLock;
			std::condition_variable fChanged;
			Config			fConfig;
			std::map<uint16_t, User> fUsers;
			std::vector<SessionPtr> fSessions;
			std::vector<Received> fReceived;
			std::vector<std::pair<SessionPtr, WireTransaction>> fHeldReplies;
			std::vector<bool> fTaken;
			size_t			fRecordedBytes;
			uint16_t		fNextSocket;

			std::atomic<bool> fRunning;
			int				fListener;
			uint16_t		fPort;
			std::thread		fAcceptThread;
			int				fTransferListener;
			FileTree		fFiles;
			AccountBook		fAccounts;
			// Logins with their nicknames refused at login: the loopback server's
			// clients all come from one address.
			std::set<std::string> fBanned;
			TransferListener fTransfers;
			NewsStore		fNews;
			ChatRooms		fRooms;
			FileManager		fFileManager;
};


#endif	// HOTLINE_SERVER_H
