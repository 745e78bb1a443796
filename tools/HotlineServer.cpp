/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineServer.h"

#include "LoopbackSocket.h"
#include "WireDecoder.h"

#include <chrono>
#include <cstring>
#include <sys/socket.h>


namespace {

// Transactions from clients.
const uint16_t kLogin = 107;
const uint16_t kChatSend = 105;
const uint16_t kMessageSend = 108;
const uint16_t kUserListGet = 300;
const uint16_t kUserInfoGet = 303;
const uint16_t kUserChangeSet = 304;
const uint16_t kAgreed = 121;
const uint16_t kFileListGet = 200;
const uint16_t kFileGet = 202;
const uint16_t kFilePut = 203;
const uint16_t kBannerGet = 212;

// Transactions from the server.
const uint16_t kMessage = 104;
const uint16_t kChat = 106;
const uint16_t kAgreement = 109;
const uint16_t kPoliteQuit = 111;
const uint16_t kUserChange = 301;
const uint16_t kUserLeave = 302;
const uint16_t kUserAccess = 354;
const uint16_t kNewsPosted = 102;
const uint16_t kBroadcast = 355;
const uint16_t kBannerChanged = 122;
// A queued download's new place: 107 the reference, 116 how many are ahead.
const uint16_t kDownloadQueued = 211;
const uint16_t kKick = 110;
// The number 355 is used in both directions: as a request from a client it asks for a broadcast,
// and as kBroadcast it carries one to the clients. _HandleAdmin only sees it as a request, since
// _Dispatch returns early on replies.
const uint16_t kBroadcastSend = 355;
const uint16_t kKeepAlive = 500;

// Fields.
const uint16_t kFieldError = 100;
const uint16_t kFieldData = 101;
const uint16_t kFieldNick = 102;
const uint16_t kFieldSocket = 103;
const uint16_t kFieldIcon = 104;
const uint16_t kFieldLogin = 105;
const uint16_t kFieldPassword = 106;
const uint16_t kFieldAccess = 110;
const uint16_t kFieldOption = 109;
const uint16_t kFieldColor = 112;
const uint16_t kFieldOptions = 109;
// This field has three uses here: the ban flag of a kick, the refusal flags of a 304 or 121, and
// the mark with value 1 on an automatic reply sent by _HandleMessage.
const uint16_t kFieldBan = 113;
const uint16_t kFieldAutoReply = 215;
const uint16_t kFieldUserEntry = 300;
// In a 122 this field carries the four-character banner kind. In the agreement it is either a
// single byte 1 or the kind, depending on the agreement mode.
const uint16_t kFieldBannerFlag = 152;
const uint16_t kFieldNoAgreement = 154;
const uint16_t kFieldVersion = 160;
const uint16_t kFieldBannerId = 161;
const uint16_t kFieldServerName = 162;
const uint16_t kFieldTransferRef = 107;
const uint16_t kFieldTransferSize = 108;
const uint16_t kFieldWaiting = 116;
const uint16_t kFieldFileSize = 207;
const uint16_t kFieldFileEntry = 200;
const uint16_t kFieldFileName = 201;
const uint16_t kFieldFilePath = 202;
const uint16_t kFieldResume = 203;

const size_t kMaxClients = 64;
const size_t kMaxChatLength = 8192;
const size_t kMaxNickLength = 255;
// Once this count or the byte limit below would be exceeded, _Dispatch goes on handling requests
// but stops recording them, so WaitReceived() cannot find the later ones.
const size_t kMaxRecorded = 10000;
const size_t kMaxRecordedBytes = 16 * 1024 * 1024;
// The accept loop and the serving threads wait in slices of this length, so that they look at
// fRunning and closing again even when nothing arrives.
const int kPollSliceMs = 200;
const auto kHandshakeTimeout = std::chrono::seconds(10);
const uint16_t kColorAdmin = 0x0002;

// With every bit set, an admin account also holds kBitCannotBeDisconnected, so _HandleKick refuses
// to remove its sessions.
const std::vector<uint8_t> kAccessAdmin(8, 0xFF);
const std::vector<uint8_t> kAccessGuest = {0x60, 0x70, 0x0C, 0x20, 0x03, 0x80, 0x00, 0x00};
// Form A's 354 for every account.
const std::vector<uint8_t> kAccessEverything = {0xFF, 0xF3, 0xCF, 0xEF, 0xFF, 0x80, 0x00, 0x00};
// Besides permitting a kick, this bit decides who carries kColorAdmin in the user list, both at
// login and when an account is modified.
const int kBitDisconnect = 22;
const int kBitCannotBeDisconnected = 23;
const int kBitUserInfo = 24;
const int kBitBroadcast = 32;
const uint16_t kRefuseMessages = 0x0001;
const uint16_t kRefuseChat = 0x0002;
const uint16_t kAutoReply = 0x0004;
const char kBannedB[] = "You are temporarily banned on this server";
const char kHandshakeMagic[] = "TRTPHOTL";
const char kIncorrectLogin[] = "Incorrect login.";
const char kRejected[] = "Transaction rejected. (Unknown or non-authorised)";
const char kNoSuchUser[] = "Can't find that user.";
const char kNotSupported[] = "This server does not support that.";
const char kNoSuchFolder[] = "Can't find that folder.";
const char kNoSuchFile[] = "Can't find that file.";
const char kNoBanner[] = "There is no banner.";
const int kPortPairAttempts = 32;


// The chat line as the common servers format it: "\r%13.13s:  %s", or with
// the nickname as it is.
std::string
FormatChatLine(HotlineServer::ChatFormat format, const std::string& nick,
	const std::string& text)
{
	std::string line = "\r";
	if (format == HotlineServer::kChatPadded) {
		std::string name = nick.substr(0, 13);
		// The name was cut to 13 bytes just above, so the subtraction cannot wrap. "Bob" becomes
		// ten spaces and "Bob", followed by ":  " and the text; a nickname of 20 bytes keeps its
		// first 13 and gets no padding.
		line.append(13 - name.size(), ' ');
		line += name;
	} else
		line += nick;
	line += ":  ";
	line += text;
	return line;
}


std::string
CappedText(const WireTransaction& transaction, uint16_t field, size_t limit)
{
	// The limit counts bytes. Longer text is cut without an error, so a client's request still
	// goes through with the shortened value.
	std::string text = transaction.Text(field);
	if (text.size() > limit)
		text.resize(limit);
	return text;
}

// The data fork offset of a 203 field ("RFLT", version, 34 reserved bytes, a fork count,
// then per fork its type, the bytes held and 8 reserved bytes); 0 without one.
uint32_t
ResumeOffset(const WireTransaction& transaction)
{
	const WireParam* field = transaction.Find(kFieldResume);
	// The 42 bytes are 4 of magic, 2 of version, 34 reserved and 2 of fork count, which puts the
	// count at offset 40. Checking the size first keeps both the comparison and the read of the
	// count inside the field.
	if (field == nullptr || field->data.size() < 42
		|| memcmp(field->data.data(), "RFLT", 4) != 0)
		return 0;
	const std::vector<uint8_t>& data = field->data;
	uint16_t forks = WireRead16(data.data() + 40);
	// The subtraction cannot wrap: at starts at 42 in a field of at least that size and moves on
	// by 16 only after 16 bytes were found. A count larger than the data just ends the loop, so a
	// 58-byte field claiming five forks yields one.
	for (size_t at = 42, i = 0; i < forks && data.size() - at >= 16; i++, at += 16) {
		if (memcmp(data.data() + at, "DATA", 4) == 0)
			return WireRead32(data.data() + at + 4);
	}
	return 0;
}

// The folder a 202 field names: a count, then per name 2 zero bytes, a length
// byte and the name. A field that runs short names the root.
std::string
DecodeFolder(const WireTransaction& transaction)
{
	const WireParam* field = transaction.Find(kFieldFilePath);
	if (field == nullptr || field->data.size() < 2)
		return std::string();
	const std::vector<uint8_t>& data = field->data;
	uint16_t count = WireRead16(data.data());
	std::vector<std::string> names;
	size_t at = 2;
	for (uint16_t i = 0; i < count; i++) {
		// Each step checks what is left before reading, first the 3-byte name header and then the
		// name. For "a" and "bc" the field is 00 02, 00 00 01 61, 00 00 02 62 63, and at goes 2,
		// 5, 6, 9, 11.
		if (data.size() - at < 3)
			return std::string();
		size_t length = data[at + 2];
		at += 3;
		if (data.size() - at < length)
			return std::string();
		names.emplace_back(reinterpret_cast<const char*>(data.data() + at), length);
		at += length;
	}
	// The names are joined by JoinPath() and not by hand, because a "/" inside a name must be
	// escaped to stay part of that name. A count of zero gives an empty list of names.
	return FileTree::JoinPath(names);
}


// One field 200 of a listing: type, creator, size, 4 reserved bytes, the
// name script and the name.
WireParam
FileEntryParam(const FileTree::Entry& entry)
{
	std::vector<uint8_t> data;
	std::string type = entry.type;
	std::string creator = entry.creator;
	// Both codes take exactly four bytes on the wire, so shorter ones are padded and longer ones
	// cut. With the sizes, the script and the name length this makes a fixed header of 20 bytes
	// before the name.
	type.resize(4, entry.folder ? ' ' : '\0');
	creator.resize(4, '\0');
	data.insert(data.end(), type.begin(), type.end());
	data.insert(data.end(), creator.begin(), creator.end());
	// The same four bytes mean the number of entries for a folder and the length of the contents
	// for a file.
	WireAppend32(&data, entry.folder ? entry.count
		: static_cast<uint32_t>(entry.contents.size()));
	WireAppend32(&data, 0);
	WireAppend16(&data, 0);
	// The name length is a 16-bit field. Cutting the name before its length is written keeps that
	// length equal to the bytes that follow.
	std::string name = entry.name.substr(0, 0xFFFF);
	WireAppend16(&data, static_cast<uint16_t>(name.size()));
	data.insert(data.end(), name.begin(), name.end());
	return WireBytes(kFieldFileEntry, data);
}

}	// namespace


// One connection, shared through SessionPtr by fSessions, its serving thread and whoever is
// sending to it, so it outlives its removal from fSessions. Where both locks are needed, sendLock
// is taken before the server's fLock, as _HandleLogin does; code holding fLock must not take a
// sendLock, or two threads could wait for each other.
struct HotlineServer::Session {
	// Written only by the serving thread; sendLock keeps it valid for
	// writers on other threads.
	int						fd = -1;
	std::mutex				sendLock;
	std::thread				thread;
	uint16_t				socket = 0;
	// Numbers the transactions the server starts itself, separately for each connection; replies
	// keep the number of the request they answer.
	std::atomic<uint32_t>	nextTransaction {1};
	// Asks the serving thread to end. Other threads set it and shut the socket down, but leave
	// closing the descriptor to the serving thread.
	std::atomic<bool>		closing {false};
	// Set as the last act of _EndSession, after which _ReapFinished may take the session out of
	// fSessions and join its thread.
	std::atomic<bool>		done {false};
	// Guarded by the server's lock.
	bool					loggedIn = false;
	// True when the login itself carried both a nickname and an icon. The strict server then
	// rejects a later 121 from this connection.
	bool					namedLogin = false;
	// A 121 of this connection was accepted; the strict server sends its banner only then.
	bool					agreedAccepted = false;
	std::string				login;
	std::vector<uint8_t>	access;
	// The version the login gave (160), the refusal flags (113) and the automatic reply.
	uint16_t				clientVersion = 0;
	uint16_t				refusals = 0;
	std::string				autoReply;
};


HotlineServer::HotlineServer()
	:
	fRecordedBytes(0),
	fNextSocket(1),
	fRunning(false),
	fListener(-1),
	fPort(0),
	fTransferListener(-1),
	fRooms([this](uint16_t socket, ChatRooms::Member* out) {
			User user;
			if (!_FindUser(socket, &user))
				return false;
			*out = ChatRooms::Member {user.socket, user.icon, user.color, user.nick};
			return true;
		},
		[this](const ChatRooms::Outcome& outcome) { _DeliverRooms(outcome); }),
	fFileManager(fFiles)
{
	// Gives guests and ordinary accounts their default bits, which hold until SetGuestAccess()
	// replaces them.
	fConfig.guestAccess = kAccessGuest;
}


HotlineServer::~HotlineServer()
{
	// The threads work on this object's members, so they have to be joined before those members
	// are destroyed.
	Stop();
}


void
HotlineServer::SetServerName(const std::string& name)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.serverName = name;
}


void
HotlineServer::SetVersion(uint16_t version)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.version = version;
}


void
HotlineServer::SetAgreement(const std::string& text, AgreementMode mode)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.agreement = text;
	fConfig.agreementMode = mode;
}


void
HotlineServer::SetLoginOrder(LoginOrder order)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.loginOrder = order;
}


void
HotlineServer::SetGuestAllowed(bool allowed)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.guestAllowed = allowed;
}


void
HotlineServer::AddAccount(const std::string& login, const std::string& password, bool admin)
{
	std::vector<uint8_t> access;
	{
		// The bits are copied under the lock and handed over after it is released. The account
		// gets the guest access of this moment; a later SetGuestAccess() changes only the
		// configuration, so call that first if the account should have the new bits.
		std::lock_guard<std::mutex> lock(fLock);
		access = admin ? kAccessAdmin : fConfig.guestAccess;
	}
	fAccounts.Add(AccountBook::Account {login, password, login, access});
}


void
HotlineServer::SetAdminForm(AccountBook::Form form)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.adminForm = form;
}


void
HotlineServer::SetGuestAccess(const std::vector<uint8_t>& access)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.guestAccess = access;
}


void
HotlineServer::SetSilentLoginRefusal(bool silent)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.silentRefusal = silent;
}


void
HotlineServer::SetLowestFreeSockets(bool lowest)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.lowestFreeSockets = lowest;
}


void
HotlineServer::SetStrictAgreed(bool strict)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.strictAgreed = strict;
}


void
HotlineServer::SetChatFormat(ChatFormat format)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.chatFormat = format;
}


void
HotlineServer::SetMissingFolderEmpty(bool empty)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.missingFolderEmpty = empty;
}


void
HotlineServer::SetSendOwnSocket(bool send)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.sendOwnSocket = send;
}


void
HotlineServer::SetErrorText(const std::string& english, const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.errorTexts[english] = text;
}


bool
HotlineServer::Start(uint16_t port)
{
	if (fRunning)
		return false;
	bool listening = false;
	for (int attempt = 0; attempt < kPortPairAttempts && !listening; attempt++)
		listening = _ListenPair(port);
	if (!listening) {
		// After a failed start no port number from the last attempt is left behind in fPort.
		fPort = 0;
		return false;
	}
	// This must be set before the accept thread starts, because both _AcceptLoop and _Serve leave
	// their loops as soon as they find it false.
	fRunning = true;
	fTransfers.Start(fTransferListener, [this](const std::string& folder,
			const std::string& name, const std::string& contents) {
		// A finished upload enters the tree here with a placeholder type and creator, replacing a
		// file of the same name.
		fFiles.AddFile(folder, name, contents, "????", "????");
	}, [this](uint16_t owner, uint32_t ref, uint16_t position) {
		// The owner is the socket number _HandleDownload stored in the transfer. If that client
		// has logged out meanwhile, no session is found and the notice is dropped.
		if (SessionPtr session = _FindSession(owner))
			_Send(session, WireRequest(kDownloadQueued, {WireInt32(kFieldTransferRef, ref),
				WireInt16(kFieldWaiting, position)}));
	});
	// The transfer listener belongs to fTransfers from here on. The member is reset because
	// _ListenPair takes any value of zero or above as a successful bind, and a stale number would
	// mislead a later Start().
	fTransferListener = -1;
	fAcceptThread = std::thread(&HotlineServer::_AcceptLoop, this);
	return true;
}


// Binds the main port and the one right above it, where clients look for transfers. It leaves
// either both listeners open or neither, so that Start() can simply try again.
bool
HotlineServer::_ListenPair(uint16_t port)
{
	fListener = LoopbackListen(port, &fPort);
	if (fListener < 0)
		return false;
	uint16_t transferPort = 0;
	// Port 65535 has no port above it. The transfer listener then stays at -1, the first listener
	// is closed and the attempt counts as failed.
	if (fPort != UINT16_MAX)
		fTransferListener = LoopbackListen(fPort + 1, &transferPort);
	if (fTransferListener >= 0)
		return true;
	LoopbackClose(fListener);
	fListener = -1;
	return false;
}


void
HotlineServer::SetTransferBehaviour(const TransferListener::Behaviour& behaviour)
{
	fTransfers.SetBehaviour(behaviour);
}


void
HotlineServer::HoldDownloadReplies(bool hold)
{
	std::lock_guard<std::mutex> lock(fLock);
	fConfig.holdDownloadReplies = hold;
}


void
HotlineServer::ReleaseDownloadReplies()
{
	std::vector<std::pair<SessionPtr, WireTransaction>> held;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The replies are moved out under the lock and sent after it is released, since _Send
		// takes a sendLock and that lock must not be taken inside fLock. A reply is released once,
		// because the swap leaves the list empty.
		held.swap(fHeldReplies);
	}
	for (auto& [session, reply] : held)
		_Send(session, std::move(reply));
}


size_t
HotlineServer::HeldDownloadReplies() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fHeldReplies.size();
}


void
HotlineServer::SetBanner(const std::vector<uint8_t>& bytes, const std::string& kind)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The new banner is stored before it is announced, so a client that asks for it on seeing
		// the 122 gets the new bytes. Empty bytes take the banner away, and nothing is announced.
		fConfig.banner = bytes;
		fConfig.bannerKind = kind;
	}
	for (const WireTransaction& announcement : _BannerAnnouncement())
		_SendToAll(announcement);
}


void
HotlineServer::_AnnounceBanner(const SessionPtr& session)
{
	for (WireTransaction& announcement : _BannerAnnouncement())
		_Send(session, std::move(announcement));
}


std::vector<WireTransaction>
HotlineServer::_BannerAnnouncement() const
{
	std::string kind;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// With no banner the list is empty and the loops of both callers do nothing.
		if (fConfig.banner.empty())
			return {};
		kind = fConfig.bannerKind;
	}
	// The kind takes exactly four bytes on the wire: "GIF" becomes "GIF " and a longer kind is
	// cut.
	kind.resize(4, ' ');
	return {WireRequest(kBannerChanged,
		{WireBytes(kFieldBannerFlag, std::vector<uint8_t>(kind.begin(), kind.end()))})};
}


void
HotlineServer::Stop()
{
	// The order matters. The accept thread is ended and joined first because it alone adds
	// sessions; only then is the list emptied, so no connection can slip in afterwards and be left
	// with an unjoined thread.
	fRunning = false;
	// Wakes the accept loop out of its wait at once.
	if (fListener >= 0)
		shutdown(fListener, SHUT_RDWR);
	if (fAcceptThread.joinable())
		fAcceptThread.join();
	LoopbackClose(fListener);
	fListener = -1;
	fTransfers.Stop();

	std::vector<SessionPtr> sessions;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The list is taken out under the lock, but the joins below run without it: each ending
		// thread needs fLock in _EndSession and would otherwise wait forever for this one.
		sessions.swap(fSessions);
	}
	for (const SessionPtr& session : sessions) {
		// The serving thread closes its descriptor under sendLock and sets it to -1. Holding the
		// lock here keeps the shutdown from hitting a descriptor that was closed and given to
		// something else.
		std::lock_guard<std::mutex> send(session->sendLock);
		session->closing = true;
		if (session->fd >= 0)
			shutdown(session->fd, SHUT_RDWR);
	}
	// Joining is a second pass so that all the threads have been told to end before the first one
	// is waited for.
	for (const SessionPtr& session : sessions) {
		if (session->thread.joinable())
			session->thread.join();
	}
}


uint16_t
HotlineServer::AddSimulatedUser(const std::string& nick, uint16_t icon, uint16_t color)
{
	User user;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Choosing the number and storing the user happen under one hold of the lock. Otherwise a
		// client connecting in between could be given the same number.
		user.socket = _NextSocket();
		user.icon = icon;
		user.color = color;
		user.nick = nick;
		user.simulated = true;
		fUsers[user.socket] = user;
	}
	fChanged.notify_all();
	// No user has socket 0, so excluding it excludes nobody and every logged-in client hears of
	// the new user.
	_Announce(user, 0);
	return user.socket;
}


bool
HotlineServer::SimulatedChat(uint16_t socket, const std::string& text)
{
	User user;
	// Only users made by AddSimulatedUser() can be made to speak here; the socket of a real client
	// is refused.
	if (!_FindUser(socket, &user) || !user.simulated)
		return false;
	_RelayChat(user.nick, text.substr(0, kMaxChatLength));
	return true;
}


bool
HotlineServer::SimulatedMessage(uint16_t fromSocket, uint16_t toSocket, const std::string& text)
{
	User sender;
	// The receiver has to be a logged-in connection. A simulated user has no session, so a message
	// to one returns false.
	SessionPtr target = _FindSession(toSocket);
	if (!_FindUser(fromSocket, &sender) || !sender.simulated || target == nullptr)
		return false;
	_Send(target, WireRequest(kMessage, {WireInt16(kFieldSocket, sender.socket),
		WireText(kFieldData, text), WireText(kFieldNick, sender.nick)}));
	return true;
}


bool
HotlineServer::RemoveSimulatedUser(uint16_t socket)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto found = fUsers.find(socket);
		if (found == fUsers.end() || !found->second.simulated)
			return false;
		fUsers.erase(found);
	}
	// The user is already out of fUsers when the rooms and the clients are told, and the lock has
	// been released, because _AnnounceLeave takes fLock again to find its receivers.
	fChanged.notify_all();
	fRooms.UserGone(socket);
	_AnnounceLeave(socket);
	return true;
}


bool
HotlineServer::SimulatedRoomChat(uint16_t socket, uint32_t room, const std::string& text,
	bool action)
{
	User user;
	if (!_FindUser(socket, &user) || !user.simulated)
		return false;
	return fRooms.SimulatedSay(socket, room, _ChatLine(user.nick, text, action));
}


void
HotlineServer::Broadcast(const std::string& text)
{
	_SendToAll(WireRequest(kBroadcast, {WireText(kFieldData, text)}));
}


bool
HotlineServer::ServerMessage(uint16_t socket, const std::string& text)
{
	WireTransaction message = WireRequest(kMessage, {WireText(kFieldData, text)});
	// Socket 0 addresses everyone, and that succeeds even when nobody is logged in.
	if (socket == 0) {
		_SendToAll(message);
		return true;
	}
	SessionPtr target = _FindSession(socket);
	if (target == nullptr)
		return false;
	_Send(target, message);
	return true;
}


bool
HotlineServer::PoliteQuit(uint16_t socket, const std::string& reason)
{
	SessionPtr target = _FindSession(socket);
	if (target == nullptr)
		return false;
	std::vector<WireParam> params;
	if (!reason.empty())
		params.push_back(WireText(kFieldData, reason));
	_Send(target, WireRequest(kPoliteQuit, std::move(params)));
	return true;
}


bool
HotlineServer::DropClient(uint16_t socket)
{
	SessionPtr target = _FindSession(socket);
	if (target == nullptr)
		return false;
	std::lock_guard<std::mutex> send(target->sendLock);
	// The socket is shut down in both directions, not closed. This wakes the serving thread, which
	// finds the connection ended, closes the descriptor and tells the others with a 302.
	target->closing = true;
	if (target->fd >= 0)
		shutdown(target->fd, SHUT_RDWR);
	return true;
}


std::vector<HotlineServer::User>
HotlineServer::Users() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<User> users;
	for (const auto& [socket, user] : fUsers)
		users.push_back(user);
	return users;
}


bool
HotlineServer::WaitUserCount(size_t count, int timeoutMs)
{
	std::unique_lock<std::mutex> lock(fLock);
	// Simulated users count too, and the number must match exactly. A count that is reached and
	// left again before this thread wakes is not noticed.
	return fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
		[&] { return fUsers.size() == count; });
}


std::vector<HotlineServer::Received>
HotlineServer::ReceivedTransactions() const
{
	// The copy holds everything recorded so far, including transactions WaitReceived() has already
	// handed out.
	std::lock_guard<std::mutex> lock(fLock);
	return fReceived;
}


bool
HotlineServer::WaitReceived(uint16_t type, int timeoutMs, Received* out)
{
	std::unique_lock<std::mutex> lock(fLock);
	size_t index = 0;
	// The search leaves index at the oldest record of this type not handed out yet, and the lines
	// after the wait rely on it. They still hold the lock, so the record cannot change in between.
	auto match = [&] {
		for (index = 0; index < fReceived.size(); index++) {
			if (!fTaken[index] && fReceived[index].transaction.type == type)
				return true;
		}
		return false;
	};
	if (!fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), match))
		return false;
	// Marking the record makes each one satisfy a single wait: with two chats recorded, a third
	// call for that type waits for a new one. The record itself stays in fReceived, so fTaken
	// keeps matching it by index.
	fTaken[index] = true;
	if (out != nullptr)
		*out = fReceived[index];
	return true;
}


void
HotlineServer::_AcceptLoop()
{
	while (fRunning) {
		// Finished sessions are cleared before each accept, which frees their places under
		// kMaxClients and their socket numbers.
		_ReapFinished();
		int client = LoopbackAccept(fListener, kPollSliceMs);
		if (client < 0)
			continue;
		std::lock_guard<std::mutex> lock(fLock);
		// A connection over the limit is closed before any handshake. The count includes
		// connections that have not logged in.
		if (fSessions.size() >= kMaxClients) {
			LoopbackClose(client);
			continue;
		}
		SessionPtr session = std::make_shared<Session>();
		session->fd = client;
		// The number is reserved from here on, before any login, because _NextSocket also looks
		// through fSessions. The lock is therefore held from choosing it until the session is in
		// the list.
		session->socket = _NextSocket();
		fSessions.push_back(session);
		session->thread = std::thread(&HotlineServer::_Serve, this, session);
	}
}


// Runs on the session's own thread from the first byte to the last: it answers the handshake, then
// feeds whatever arrives to the decoder and dispatches each complete transaction. Every way out of
// the loop ends in _EndSession, which alone closes the descriptor.
void
HotlineServer::_Serve(SessionPtr session)
{
	WireDecoder decoder;
	bool greeted = false;
	auto handshakeDeadline = std::chrono::steady_clock::now() + kHandshakeTimeout;
	uint8_t buffer[4096];
	while (fRunning && !session->closing) {
		int ready = LoopbackWaitReadable(session->fd, kPollSliceMs);
		if (ready < 0)
			break;
		if (ready == 0) {
			// A connection that has not completed the handshake is given up after the time limit.
			// Once greeted, a client may stay idle for as long as it likes.
			if (!greeted && std::chrono::steady_clock::now() > handshakeDeadline)
				break;
			continue;
		}
		ssize_t received = LoopbackReceive(session->fd, buffer, sizeof(buffer));
		if (received <= 0)
			break;
		decoder.Feed(buffer, static_cast<size_t>(received));

		if (!greeted) {
			std::vector<uint8_t> handshake;
			// The handshake can arrive in pieces, so an incomplete one just waits for more input.
			// After the answer, control falls through to the decoder, so that a login sent
			// together with the handshake is handled without another read.
			if (!decoder.Take(kWireHandshakeSize, &handshake))
				continue;
			if (memcmp(handshake.data(), kHandshakeMagic, 8) != 0)
				break;
			std::lock_guard<std::mutex> send(session->sendLock);
			const uint8_t answer[] = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
			if (!LoopbackSendAll(session->fd, answer, sizeof(answer)))
				break;
			greeted = true;
		}

		WireTransaction request;
		// The flag is tested before each transaction because handling one may end the session.
		// Whatever a client sent after a refused login is then left undone.
		while (!session->closing && decoder.Next(&request))
			_Dispatch(session, request);
		// The test comes after the loop, so complete transactions that arrived ahead of the
		// malformed data are still answered.
		if (decoder.Failed())
			break;
	}
	_EndSession(session);
}


void
HotlineServer::_EndSession(const SessionPtr& session)
{
	bool wasLoggedIn;
	{
		std::lock_guard<std::mutex> lock(fLock);
		wasLoggedIn = session->loggedIn;
		// The user is taken out first, under fLock, so that _FindSession and _SendToAll stop
		// choosing this session. A sender that had already chosen it finds fd at -1 once the
		// socket is closed and gives up.
		session->loggedIn = false;
		fUsers.erase(session->socket);
	}
	fChanged.notify_all();
	{
		std::lock_guard<std::mutex> send(session->sendLock);
		// Unread input would turn the close into a reset, which can throw
		// away a last reply still on its way to the client.
		uint8_t buffer[4096];
		while (recv(session->fd, buffer, sizeof(buffer), MSG_DONTWAIT) > 0)
			;
		LoopbackClose(session->fd);
		session->fd = -1;
	}
	// A connection that never logged in was never announced, so it leaves without a 302. The value
	// was saved above because loggedIn has been cleared since.
	if (wasLoggedIn) {
		fRooms.UserGone(session->socket);
		_AnnounceLeave(session->socket);
	}
	// This comes last because _ReapFinished joins the thread as soon as it sees it; set earlier,
	// it would hold up the accept loop during the sends above.
	session->done = true;
}


void
HotlineServer::_ReapFinished()
{
	std::vector<SessionPtr> finished;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (auto it = fSessions.begin(); it != fSessions.end();) {
			if ((*it)->done) {
				finished.push_back(*it);
				it = fSessions.erase(it);
			} else
				++it;
		}
	}
	for (const SessionPtr& session : finished)
		session->thread.join();
}


void
HotlineServer::_Dispatch(const SessionPtr& session, const WireTransaction& request)
{
	bool loggedIn;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Recording comes before any handling, so tests also see replies and requests made before
		// login. fTaken grows together with fReceived, since WaitReceived() uses one index for
		// both.
		if (fReceived.size() < kMaxRecorded
			&& fRecordedBytes + request.raw.size() <= kMaxRecordedBytes) {
			fReceived.push_back(Received {session->socket, request});
			fTaken.push_back(false);
			fRecordedBytes += request.raw.size();
		}
		loggedIn = session->loggedIn;
	}
	fChanged.notify_all();
	if (request.isReply != 0)
		return;
	// Until the login is accepted, any other request is recorded but gets no answer, not even an
	// error.
	if (!loggedIn) {
		if (request.type == kLogin)
			_HandleLogin(session, request);
		return;
	}
	User sender;
	// Room requests are tried before the switch. The chat line is formatted here in advance
	// because the sender's nickname and the chat format are the server's knowledge, not that of
	// the rooms.
	if (ChatRooms::Handles(request) && _FindUser(session->socket, &sender)) {
		fRooms.Handle(sender.socket, request, _ChatLine(sender.nick,
			CappedText(request, kFieldData, kMaxChatLength), request.Int(kFieldOption, 0) == 1));
		return;
	}
	switch (request.type) {
		case kChatSend:
			_HandleChat(session, request);
			break;
		case kMessageSend:
			_HandleMessage(session, request);
			break;
		case kUserListGet:
			_HandleUserList(session, request);
			break;
		case kUserChangeSet:
			_HandleUserChange(session, request);
			break;
		case kAgreed:
			_HandleAgreed(session, request);
			break;
		case kUserInfoGet:
			_HandleUserInfo(session, request);
			break;
		case kFileListGet:
			_HandleFileList(session, request);
			break;
		case kFileGet:
			_HandleDownload(session, request);
			break;
		case kFilePut:
			_HandleUpload(session, request);
			break;
		case kBannerGet:
			_HandleBanner(session, request);
			break;
		default:
			// Each handler returns false when the request is not one of its own, so the next is
			// tried. Returning true means it was dealt with, possibly in silence, and only a
			// request that all three pass on gets the error.
			if (!_HandleNews(session, request) && !_HandleFileManagement(session, request)
				&& !_HandleAdmin(session, request))
				_ReplyError(session, request.id, kNotSupported);
			break;
	}
}


bool
HotlineServer::_HandleNews(const SessionPtr& session, const WireTransaction& request)
{
	// The asker's nickname, login and access bits are copied under the lock, so the news code
	// works on one consistent state without holding it.
	NewsStore::Asker asker;
	{
		std::lock_guard<std::mutex> lock(fLock);
		auto user = fUsers.find(session->socket);
		asker.nick = user != fUsers.end() ? user->second.nick : std::string();
		asker.login = session->login;
		asker.access = session->access;
	}
	NewsStore::Outcome outcome;
	if (!fNews.Handle(request, asker, &outcome))
		return false;
	if (outcome.action == NewsStore::Outcome::kSilent)
		return true;
	if (outcome.action == NewsStore::Outcome::kDrop) {
		DropClient(session->socket);
		return true;
	}
	WireTransaction reply = outcome.errorText.empty()
		? WireReply(request.id, 0, std::move(outcome.params))
		: WireReply(request.id, 1, {WireText(kFieldError, outcome.errorText)});
	// The sizes are computed from the real fields before the count may be replaced by a false one.
	// The reply must then go out through _SendAsIs, so that a test can see how a client copes with
	// a count that does not match.
	WireComputeSizes(&reply);
	if (outcome.claimedCount != 0)
		reply.paramCount = outcome.claimedCount;
	std::vector<SessionPtr> readers;
	// The readers are chosen once, so the same clients are meant whichever side of the reply the
	// post falls on. Of the two loops below only one sends, depending on postBeforeReply.
	if (!outcome.post.empty()) {
		std::lock_guard<std::mutex> lock(fLock);
		for (const SessionPtr& reader : fSessions) {
			if (reader->loggedIn && NewsStore::HasBit(reader->access, 20))
				readers.push_back(reader);
		}
	}
	WireTransaction post = WireRequest(kNewsPosted, {WireText(kFieldData, outcome.post)});
	for (const SessionPtr& reader : readers) {
		if (outcome.postBeforeReply)
			_Send(reader, post);
	}
	_SendAsIs(session, reply);
	for (const SessionPtr& reader : readers) {
		if (!outcome.postBeforeReply)
			_Send(reader, post);
	}
	return true;
}


bool
HotlineServer::_HandleFileManagement(const SessionPtr& session, const WireTransaction& request)
{
	std::vector<uint8_t> access;
	{
		std::lock_guard<std::mutex> lock(fLock);
		access = session->access;
	}
	FileManager::Outcome outcome;
	if (!fFileManager.Handle(request, access, &outcome))
		return false;
	// A silent outcome counts as handled: returning false would pass the request on to the next
	// handler and end in an error reply.
	if (outcome.silent)
		return true;
	if (outcome.errorText.empty())
		_Reply(session, request.id, std::move(outcome.params));
	else
		_ReplyError(session, request.id, outcome.errorText);
	return true;
}


bool
HotlineServer::_HandleAdmin(const SessionPtr& session, const WireTransaction& request)
{
	AccountBook::Form form;
	{
		std::lock_guard<std::mutex> lock(fLock);
		form = fConfig.adminForm;
	}
	switch (request.type) {
		case kKick:
			_HandleKick(session, request, form);
			return true;
		case kBroadcastSend:
			_HandleBroadcast(session, request, form);
			return true;
		case kKeepAlive:
			_HandleKeepAlive(session, request, form);
			return true;
		default:
			break;
	}
	AccountBook::Outcome outcome;
	if (!fAccounts.Handle(request, _AccessOf(session), form, &outcome))
		return false;
	if (outcome.silent)
		return true;
	if (!outcome.errorText.empty())
		_ReplyError(session, request.id, outcome.errorText);
	else
		_Reply(session, request.id, std::move(outcome.params));
	std::vector<SessionPtr> affected;
	{
		std::lock_guard<std::mutex> lock(fLock);
		for (const SessionPtr& other : fSessions) {
			const std::string& login = other->login;
			// Guests have an empty login, and the outcome's login names may be empty too. Without
			// the test for an empty login, a request that changes no account would match every
			// guest.
			if (other->loggedIn && !login.empty()
				&& (login == outcome.closeLogin || login == outcome.changedLogin))
				affected.push_back(other);
		}
	}
	for (const SessionPtr& other : affected) {
		// The requester has its reply before any session is touched, which matters when it changed
		// or removed its own account. If both names match, closing wins and no new access is sent.
		if (other->login == outcome.closeLogin) {
			_CloseSession(other);
			continue;
		}
		_SendAccess(other);
	}
	return true;
}


// A modified account's sessions take its new bits; everyone sees the user's new admin mark.
void
HotlineServer::_SendAccess(const SessionPtr& session)
{
	AccountBook::Account account;
	if (!fAccounts.Find(session->login, &account))
		return;
	User user;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Later requests of this session are checked against the new bits, without a new login.
		session->access = account.access;
		auto found = fUsers.find(session->socket);
		if (found == fUsers.end())
			return;
		// Only the admin bit is replaced, so the refusal bits survive: a color of 0x0004 becomes
		// 0x0006 when the account gains the right to disconnect, and goes back to 0x0004 when it
		// loses it.
		found->second.color = static_cast<uint16_t>((found->second.color & ~kColorAdmin)
			| (AccountBook::HasBit(account.access, kBitDisconnect) ? kColorAdmin : 0));
		user = found->second;
	}
	_Send(session, WireRequest(kUserAccess, {WireBytes(kFieldAccess, account.access)}));
	_SendToAll(_UserChangeTransaction(user));
}


// Form A tells everyone in the chat and closes; form B closes without a word to the user
// (a banned one is told first) and sends 302 twice.
void
HotlineServer::_HandleKick(const SessionPtr& session, const WireTransaction& request,
	AccountBook::Form form)
{
	bool formA = form == AccountBook::kFormA;
	// The right is checked before the target is looked up, so a user without it gets the same
	// answer whether or not the target exists.
	if (!AccountBook::HasBit(_AccessOf(session), kBitDisconnect)) {
		_ReplyError(session, request.id, formA ? AccountBook::kGateText
			: "You are not allowed to disconnect users.");
		return;
	}
	uint16_t socket = static_cast<uint16_t>(request.Int(kFieldSocket, 0));
	User target;
	User kicker;
	_FindUser(session->socket, &kicker);
	if (!_FindUser(socket, &target)) {
		if (formA)
			_ReplyError(session, request.id,
				"Cannot kick the specified client because it does not exist.");
		else
			DropClient(session->socket);
		return;
	}
	// A simulated user has no session, which is why this may be null. Such a target has no access
	// bits to protect it and is simply removed further down.
	SessionPtr targetSession = _FindSession(socket);
	if (targetSession != nullptr
		&& AccountBook::HasBit(_AccessOf(targetSession), kBitCannotBeDisconnected)) {
		_ReplyError(session, request.id, formA ? target.nick + " cannot be disconnected"
			: targetSession->login + " is not allowed to be disconnected.");
		return;
	}
	bool ban = request.Int(kFieldBan, 0) != 0;
	if (ban && targetSession != nullptr) {
		std::lock_guard<std::mutex> lock(fLock);
		// The key has to be built just as _HandleLogin builds it. Joining login and nickname by a
		// line break keeps "ab" with "c" apart from "a" with "bc"; a guest's login is empty, so
		// the nickname alone tells banned guests apart.
		fBanned.insert(targetSession->login + "\n" + target.nick);
	}
	_Reply(session, request.id);
	if (targetSession == nullptr) {
		RemoveSimulatedUser(socket);
		return;
	}
	if (formA) {
		std::string line = "\r<" + target.nick + (ban ? " has been banned by " :
			" has been kicked by ") + kicker.nick + ">";
		_SendToAll(WireRequest(kChat, {WireText(kFieldData, line),
			WireInt16(kFieldSocket, kicker.socket)}));
	} else {
		if (ban) {
			_Send(targetSession, WireRequest(kMessage, {WireText(kFieldData, kBannedB),
				WireInt16(kFieldOptions, 0)}));
		}
		// This is the first of form B's two 302s; the second comes from _EndSession when the
		// session's thread winds up.
		_AnnounceLeave(socket);
	}
	_CloseSession(targetSession);
}


void
HotlineServer::_HandleBroadcast(const SessionPtr& session, const WireTransaction& request,
	AccountBook::Form form)
{
	bool formA = form == AccountBook::kFormA;
	if (!AccountBook::HasBit(_AccessOf(session), kBitBroadcast)) {
		_ReplyError(session, request.id, formA ? AccountBook::kGateText
			: "You are not allowed to send broadcast messages.");
		return;
	}
	std::string text = CappedText(request, kFieldData, kMaxChatLength);
	User sender;
	_FindUser(session->socket, &sender);
	// The reply goes out before the broadcast, so the sender sees its request confirmed before its
	// own text comes back.
	_Reply(session, request.id);
	if (formA) {
		_SendToAll(WireRequest(kBroadcast, {WireInt16(kFieldSocket, sender.socket),
			WireText(kFieldData, text), WireText(kFieldNick, sender.nick)}));
		return;
	}
	WireParam option;
	// Form B sends the broadcast as an ordinary server message: no socket or nickname tells who
	// sent it, and the options field is a single zero byte, built by hand for that reason.
	option.type = kFieldOptions;
	option.data = {0};
	_SendToAll(WireRequest(kMessage, {WireText(kFieldData, text), option}));
}


void
HotlineServer::_HandleKeepAlive(const SessionPtr& session, const WireTransaction& request,
	AccountBook::Form form)
{
	// The version is 0 when the login did not give one, so such a client is refused under form A
	// just like one that gave 149; one that gave 150 gets its empty reply.
	if (form == AccountBook::kFormA && session->clientVersion < 150) {
		_ReplyError(session, request.id, AccountBook::kGateText);
		return;
	}
	_Reply(session, request.id);
}


// Form B shows refusals as user flags bits 2 and 3; form A ignores them. With the lock held.
void
HotlineServer::_TakeRefusals(const SessionPtr& session, const WireTransaction& request,
	User* user)
{
	// A change that leaves the field out keeps the refusals and the automatic reply set earlier.
	if (fConfig.adminForm != AccountBook::kFormB || !request.Has(kFieldBan))
		return;
	session->refusals = static_cast<uint16_t>(request.Int(kFieldBan, 0));
	// The text is kept only while its flag is set, so clearing the flag also drops the old text.
	// _HandleMessage can then go by the text alone.
	session->autoReply = (session->refusals & kAutoReply) != 0
		? CappedText(request, kFieldAutoReply, kMaxChatLength) : std::string();
	// The two refusal bits move up by two places: flags 0x0003 become 0x000C in the color, and
	// 0x0005 becomes 0x0004, since the automatic reply has no mark there. The other color bits,
	// the admin mark included, are kept.
	user->color = static_cast<uint16_t>((user->color & ~0x000C)
		| ((session->refusals & (kRefuseMessages | kRefuseChat)) << 2));
}


std::vector<uint8_t>
HotlineServer::_AccessOf(const SessionPtr& session) const
{
	std::lock_guard<std::mutex> lock(fLock);
	return session->access;
}


// What is on its way still goes out; the session's thread then ends it.
void
HotlineServer::_CloseSession(const SessionPtr& session)
{
	std::lock_guard<std::mutex> send(session->sendLock);
	// Only the sending side is shut down, unlike in DropClient, so replies already written still
	// reach the client. The flag then makes the serving thread leave its loop.
	session->closing = true;
	if (session->fd >= 0)
		shutdown(session->fd, SHUT_WR);
}


void
HotlineServer::_SendAsIs(const SessionPtr& session, const WireTransaction& transaction)
{
	std::vector<uint8_t> bytes = WireEncodeAsIs(transaction);
	std::lock_guard<std::mutex> send(session->sendLock);
	if (session->fd < 0)
		return;
	if (!LoopbackSendAll(session->fd, bytes.data(), bytes.size())) {
		session->closing = true;
		shutdown(session->fd, SHUT_RDWR);
	}
}


void
HotlineServer::_HandleLogin(const SessionPtr& session, const WireTransaction& request)
{
	const WireParam* loginField = request.Find(kFieldLogin);
	const WireParam* passwordField = request.Find(kFieldPassword);
	std::string login = loginField != nullptr ? WireDecodeCredential(*loginField) : "";
	std::string password = passwordField != nullptr ? WireDecodeCredential(*passwordField) : "";

	bool accepted;
	bool silent;
	bool banned;
	AccountBook::Form form;
	AccountBook::Account account;
	{
		std::lock_guard<std::mutex> lock(fLock);
		silent = fConfig.silentRefusal;
		form = fConfig.adminForm;
		account.access = fConfig.guestAccess;
		// An empty login means a guest, for whom the password is not looked at. A named login is
		// decided by fAccounts after the lock is released.
		accepted = login.empty() ? fConfig.guestAllowed : false;
		banned = fBanned.count(login + "\n" + request.Text(kFieldNick)) != 0;
	}
	if (!login.empty())
		accepted = fAccounts.Check(login, password, &account);
	bool admin = AccountBook::HasBit(account.access, kBitDisconnect);
	// A ban is reported only to a client whose login was accepted; with a wrong password even a
	// banned user just gets the usual refusal.
	if (accepted && banned) {
		if (form == AccountBook::kFormB)
			_Send(session, WireRequest(kMessage, {WireText(kFieldData, kBannedB)}));
		else
			_ReplyError(session, request.id, "You are banned on this server.");
		_CloseSession(session);
		return;
	}
	if (!accepted) {
		// In silent mode the client sees only the connection closing, with no reply to its login.
		if (!silent)
			_ReplyError(session, request.id, kIncorrectLogin);
		std::lock_guard<std::mutex> send(session->sendLock);
		session->closing = true;
		shutdown(session->fd, SHUT_WR);
		return;
	}

	bool strict;
	{
		std::lock_guard<std::mutex> lock(fLock);
		strict = fConfig.strictAgreed;
	}
	User user;
	user.socket = session->socket;
	user.nick = CappedText(request, kFieldNick, kMaxNickLength);
	if (user.nick.empty())
		user.nick = "unnamed";
	user.icon = static_cast<uint16_t>(request.Int(kFieldIcon, 0));
	user.color = admin ? kColorAdmin : 0;

	// Whatever is sent to everyone from now on waits for the send lock, so
	// nothing overtakes the login sequence.
	{
		// The send lock is taken first and fLock inside it, the order all code needing both must
		// follow. It is held until the whole sequence is out, although other threads can find the
		// session as soon as loggedIn is set.
		std::lock_guard<std::mutex> send(session->sendLock);
		{
			std::lock_guard<std::mutex> lock(fLock);
			session->namedLogin = request.Has(kFieldNick) && request.Has(kFieldIcon);
			session->loggedIn = true;
			session->login = login;
			session->access = account.access;
			session->clientVersion = static_cast<uint16_t>(request.Int(kFieldVersion, 0));
			fUsers[user.socket] = user;
		}
		// _SendLocked is used because this thread already holds the send lock; _Send would try to
		// take it a second time and hang.
		for (WireTransaction& transaction : _LoginSequence(session, request.id))
			_SendLocked(session, std::move(transaction));
	}
	fChanged.notify_all();
	// The others learn of the new user only now, after its own login sequence. The user itself is
	// left out.
	_Announce(user, user.socket);
	if (!strict)
		_AnnounceBanner(session);
}


std::vector<WireTransaction>
HotlineServer::_LoginSequence(const SessionPtr& session, uint32_t requestId) const
{
	Config config;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// One copy serves the whole sequence, so a setting changed meanwhile cannot mix two
		// configurations. The function takes fLock itself, here and through _AccessOf and
		// _FindUser, so the caller must not hold it.
		config = fConfig;
	}
	std::vector<WireParam> info;
	// Version 0 stands for a server that does not tell its version, so the field is left out
	// rather than sent as zero.
	if (config.version != 0)
		info.push_back(WireInt16(kFieldVersion, config.version));
	info.push_back(WireInt16(kFieldBannerId, 0));
	info.push_back(WireText(kFieldServerName, config.serverName));
	if (config.sendOwnSocket)
		info.push_back(WireInt16(kFieldSocket, session->socket));
	WireTransaction reply = WireReply(requestId, 0, std::move(info));
	std::vector<WireParam> accessFields = {WireBytes(kFieldAccess, _AccessOf(session))};
	if (config.adminForm == AccountBook::kFormA) {
		User own;
		_FindUser(session->socket, &own);
		accessFields = {WireBytes(kFieldAccess, kAccessEverything),
			WireUserEntry(own.socket, own.icon, own.color, own.nick)};
	}
	WireTransaction access = WireRequest(kUserAccess, std::move(accessFields));

	std::vector<WireTransaction> sequence;
	// The 354 is built once and placed by the login order: ahead of the reply here, or behind the
	// agreement below. When no agreement is sent, the latter puts it right after the reply.
	if (config.loginOrder == kAccessReplyAgreement)
		sequence.push_back(access);
	sequence.push_back(reply);
	if (config.agreementMode != kAgreementNotSent)
		sequence.push_back(_AgreementTransaction(config));
	if (config.loginOrder == kReplyAgreementAccess)
		sequence.push_back(access);
	return sequence;
}


void
HotlineServer::_HandleChat(const SessionPtr& session, const WireTransaction& request)
{
	std::string text = CappedText(request, kFieldData, kMaxChatLength);
	User sender;
	// Chat has no reply of its own, so empty text is dropped without a word.
	if (text.empty() || !_FindUser(session->socket, &sender))
		return;
	if (request.Int(kFieldOption, 0) == 1) {
		_SendToAll(WireRequest(kChat, {WireText(kFieldData, fRooms.ActionLine(sender.nick,
			text))}));
		return;
	}
	_RelayChat(sender.nick, text);
}


std::string
HotlineServer::_ChatLine(const std::string& nick, const std::string& text, bool action) const
{
	if (action)
		return fRooms.ActionLine(nick, text);
	std::lock_guard<std::mutex> lock(fLock);
	return FormatChatLine(fConfig.chatFormat, nick, text);
}


void
HotlineServer::_DeliverRooms(const ChatRooms::Outcome& outcome)
{
	for (const auto& [socket, transaction] : outcome.sends) {
		SessionPtr target = _FindSession(socket);
		// Room members without a session, such as simulated users, are passed over. The client to
		// be dropped is dealt with last, so that what is addressed to it is written before its
		// connection goes down.
		if (target != nullptr)
			_Send(target, transaction);
	}
	if (outcome.drop != 0)
		DropClient(outcome.drop);
}


void
HotlineServer::_HandleMessage(const SessionPtr& session, const WireTransaction& request)
{
	User sender;
	User target;
	uint16_t targetSocket = static_cast<uint16_t>(request.Int(kFieldSocket, 0));
	if (!_FindUser(session->socket, &sender) || !_FindUser(targetSocket, &target)) {
		_ReplyError(session, request.id, kNoSuchUser);
		return;
	}
	SessionPtr targetSession = _FindSession(targetSocket);
	uint16_t refusals = 0;
	std::string autoReply;
	if (targetSession != nullptr) {
		std::lock_guard<std::mutex> lock(fLock);
		refusals = targetSession->refusals;
		autoReply = targetSession->autoReply;
	}
	// A user who refuses messages does not get them; the sender gets the automatic reply.
	if (targetSession != nullptr && (refusals & kRefuseMessages) == 0) {
		_Send(targetSession, WireRequest(kMessage, {WireInt16(kFieldSocket, sender.socket),
			WireText(kFieldData, CappedText(request, kFieldData, kMaxChatLength)),
			WireText(kFieldNick, sender.nick)}));
	}
	// The sender gets the same reply whether or not the message was passed on, so a refusal shows
	// only in the automatic reply, if there is one.
	_Reply(session, request.id);
	// The automatic reply does not depend on the refusal: with flags 0x0004 alone the message is
	// delivered and the text comes back as well. It is sent as a message from the target, with
	// field 113 marking it as automatic.
	if (!autoReply.empty()) {
		_Send(session, WireRequest(kMessage, {WireInt16(kFieldSocket, target.socket),
			WireText(kFieldData, autoReply), WireText(kFieldNick, target.nick),
			WireInt16(kFieldBan, 1)}));
	}
}


void
HotlineServer::_HandleUserList(const SessionPtr& session, const WireTransaction& request)
{
	std::vector<WireParam> entries;
	for (const User& user : Users())
		entries.push_back(WireUserEntry(user.socket, user.icon, user.color, user.nick));
	_Reply(session, request.id, std::move(entries));
}


void
HotlineServer::_HandleUserChange(const SessionPtr& session, const WireTransaction& request)
{
	User user;
	{
		std::lock_guard<std::mutex> lock(fLock);
		User& stored = fUsers[session->socket];
		std::string nick = CappedText(request, kFieldNick, kMaxNickLength);
		// Fields missing from the request keep their old values: an empty nickname is ignored, and
		// the icon falls back to the stored one.
		if (!nick.empty())
			stored.nick = nick;
		stored.icon = static_cast<uint16_t>(request.Int(kFieldIcon, stored.icon));
		_TakeRefusals(session, request, &stored);
		// A copy is taken while the lock is held, because the reference into fUsers must not be
		// used after it is released. The 304 itself gets no reply, only the change sent to
		// everyone.
		user = stored;
	}
	_SendToAll(_UserChangeTransaction(user));
}


void
HotlineServer::_HandleAgreed(const SessionPtr& session, const WireTransaction& request)
{
	User user;
	bool strict;
	bool reject;
	{
		std::lock_guard<std::mutex> lock(fLock);
		strict = fConfig.strictAgreed;
		// The strict server takes a 121 only from a client that did not already give both its
		// nickname and icon at login. A rejected one changes neither the user nor agreedAccepted.
		reject = strict && session->namedLogin;
		if (!reject) {
			session->agreedAccepted = true;
			User& stored = fUsers[session->socket];
			std::string nick = CappedText(request, kFieldNick, kMaxNickLength);
			if (!nick.empty())
				stored.nick = nick;
			stored.icon = static_cast<uint16_t>(request.Int(kFieldIcon, stored.icon));
			_TakeRefusals(session, request, &stored);
			user = stored;
		}
	}
	if (reject) {
		_ReplyError(session, request.id, kRejected);
		return;
	}
	_Reply(session, request.id);
	// The nickname and icon it gave are echoed to everyone, the sender included, as a change
	// with 304 is.
	_Announce(user, 0);
	if (strict)
		_AnnounceBanner(session);
}


// Form A's text has its address part as garbage bytes, as one such server was seen to send.
void
HotlineServer::_HandleUserInfo(const SessionPtr& session, const WireTransaction& request)
{
	AccountBook::Form form;
	{
		std::lock_guard<std::mutex> lock(fLock);
		form = fConfig.adminForm;
	}
	bool formA = form == AccountBook::kFormA;
	uint16_t socket = static_cast<uint16_t>(request.Int(kFieldSocket, 0));
	// Under form A a user may always ask about itself; under form B the right is needed even for
	// that.
	if (!AccountBook::HasBit(_AccessOf(session), kBitUserInfo)
		&& !(formA && socket == session->socket)) {
		_ReplyError(session, request.id, formA ? "You are not allowed to get user information"
			: "You are not allowed to get client info.");
		return;
	}
	User user;
	if (!_FindUser(socket, &user)) {
		_ReplyError(session, request.id, formA
			? "Cannot get info for the specified client because it does not exist."
			: "User not found.");
		return;
	}
	SessionPtr target = _FindSession(socket);
	// Simulated users have no session and are shown with an empty login.
	std::string login = target != nullptr ? target->login : std::string();
	std::string info = formA
		? "    name: " + user.nick + "\r   login: " + login
			+ "\r address: x\xc8\xd3\xc4\xfc\x7f:40840\r    host: \r  userid: "
			+ std::to_string(user.socket) + "\r version: 1.5+ [190]\r    icon: "
			+ std::to_string(user.icon) + "\r"
		: "Nickname:   " + user.nick + "\rName:       " + login + "\rAccount:    " + login
			+ "\rAddress:    127.0.0.1:54628\r\r-------- File Downloads ---------\r\rNone.\r";
	_Reply(session, request.id, {WireText(kFieldData, info), WireText(kFieldNick, user.nick)});
}


void
HotlineServer::_HandleFileList(const SessionPtr& session, const WireTransaction& request)
{
	std::vector<FileTree::Entry> entries;
	bool missingEmpty;
	{
		std::lock_guard<std::mutex> lock(fLock);
		missingEmpty = fConfig.missingFolderEmpty;
	}
	// With missingFolderEmpty set, a folder that does not exist gets a reply without entries,
	// which the client cannot tell from an empty folder.
	if (!fFiles.List(DecodeFolder(request), &entries) && !missingEmpty) {
		_ReplyError(session, request.id, kNoSuchFolder);
		return;
	}
	std::vector<WireParam> params;
	for (const FileTree::Entry& entry : entries)
		params.push_back(FileEntryParam(entry));
	_Reply(session, request.id, std::move(params));
}


void
HotlineServer::_HandleDownload(const SessionPtr& session, const WireTransaction& request)
{
	FileTree::Entry file;
	if (!fFiles.FindFile(DecodeFolder(request), request.Text(kFieldFileName), &file)) {
		_ReplyError(session, request.id, kNoSuchFile);
		return;
	}
	// A resumed download gets the rest of the data fork; a server that ignores the offset
	// sends it all again.
	TransferListener::Behaviour behaviour = fTransfers.CurrentBehaviour();
	uint32_t offset = ResumeOffset(request);
	// An offset past the end starts the download over, and substr() below would throw on it. An
	// offset equal to the size is kept and yields an empty rest.
	if (!behaviour.honourResume || offset > file.contents.size())
		offset = 0;
	TransferListener::Transfer transfer;
	transfer.kind = TransferListener::kDownload;
	transfer.owner = session->socket;
	std::string rest = file.contents.substr(offset);
	transfer.bytes = TransferListener::Flatten(file.name, file.type, file.creator, rest);
	// The size is read before Register() takes the transfer over, since the bytes are moved away
	// with it.
	uint32_t size = static_cast<uint32_t>(transfer.bytes.size());
	std::vector<WireParam> fields;
	if (behaviour.resumeWholeHeader && offset > 0) {
		// This relies on Flatten() putting the data fork last with its length in the four bytes
		// before it. Counting back from the end finds that length without knowing how long the
		// name made the header.
		uint8_t* dataLength = transfer.bytes.data() + transfer.bytes.size() - rest.size() - 4;
		uint32_t whole = static_cast<uint32_t>(file.contents.size());
		// The whole file's length replaces that of the rest, high byte first: 0x00012345 is
		// written as 00 01 23 45. Field 207 still tells the length of the rest.
		for (int i = 0; i < 4; i++)
			dataLength[i] = static_cast<uint8_t>(whole >> (24 - 8 * i));
		fields.push_back(WireInt32(kFieldFileSize, static_cast<uint32_t>(rest.size())));
	}
	uint16_t waiting = 0;
	uint32_t ref = fTransfers.Register(std::move(transfer), &waiting);
	// These three go to the front, so that 207 follows them when it is present.
	fields.insert(fields.begin(), {WireInt32(kFieldTransferRef, ref),
		WireInt32(kFieldTransferSize, size), WireInt16(kFieldWaiting, waiting)});
	WireTransaction reply = WireReply(request.id, 0, std::move(fields));
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The transfer is already registered when its reply is held back, so a notice about its
		// place in the queue can reach the client before the reply that names its reference.
		if (fConfig.holdDownloadReplies) {
			fHeldReplies.emplace_back(session, std::move(reply));
			return;
		}
	}
	_Send(session, std::move(reply));
}


void
HotlineServer::_HandleUpload(const SessionPtr& session, const WireTransaction& request)
{
	std::string name = request.Text(kFieldFileName);
	// Only the name is checked here. The file enters the tree when the transfer has delivered its
	// contents, through the callback given to fTransfers in Start().
	if (name.empty()) {
		_ReplyError(session, request.id, kNoSuchFile);
		return;
	}
	TransferListener::Transfer transfer;
	transfer.kind = TransferListener::kUpload;
	transfer.folder = DecodeFolder(request);
	transfer.name = name;
	uint32_t ref = fTransfers.Register(std::move(transfer));
	_Reply(session, request.id, {WireInt32(kFieldTransferRef, ref)});
}


void
HotlineServer::_HandleBanner(const SessionPtr& session, const WireTransaction& request)
{
	TransferListener::Transfer transfer;
	transfer.kind = TransferListener::kBanner;
	bool strict;
	bool refused;
	{
		std::lock_guard<std::mutex> lock(fLock);
		transfer.bytes = fConfig.banner;
		strict = fConfig.strictAgreed;
		refused = strict && !session->agreedAccepted;
	}
	// Whether the client has agreed is tested before whether there is a banner, so a client that
	// has not agreed is rejected in either case.
	if (refused) {
		_ReplyError(session, request.id, kRejected);
		return;
	}
	if (transfer.bytes.empty()) {
		_ReplyError(session, request.id, kNoBanner);
		return;
	}
	uint32_t size = static_cast<uint32_t>(transfer.bytes.size());
	uint32_t ref = fTransfers.Register(std::move(transfer));
	// The strict server sends the size in two bytes when it fits: 40000 goes as a 16-bit field,
	// 70000 as a 32-bit one. Clients have to accept both widths.
	WireParam sizeField = strict && size <= UINT16_MAX
		? WireInt16(kFieldTransferSize, static_cast<uint16_t>(size))
		: WireInt32(kFieldTransferSize, size);
	_Reply(session, request.id, {WireInt32(kFieldTransferRef, ref), sizeField});
}


WireTransaction
HotlineServer::_AgreementTransaction(const Config& config) const
{
	const std::string& text = config.agreement;
	AgreementMode mode = config.agreementMode;
	std::vector<WireParam> params;
	// Apart from this text, the modes differ only in the extra field added below. Empty text is
	// left out in every mode.
	if (mode != kAgreementEmpty && !text.empty())
		params.push_back(WireText(kFieldData, text));
	if (mode == kAgreementNoAgreement)
		params.push_back(WireBytes(kFieldNoAgreement, {1}));
	if (mode == kAgreementFlag152)
		params.push_back(WireBytes(kFieldBannerFlag, {1}));
	if (mode == kAgreementBannerKind) {
		// Without a configured kind the agreement claims "JPEG", whether or not there is a banner;
		// as in the 122, the kind is brought to four bytes.
		std::string kind = config.bannerKind.empty() ? "JPEG" : config.bannerKind;
		kind.resize(4, ' ');
		params.push_back(WireBytes(kFieldBannerFlag,
			std::vector<uint8_t>(kind.begin(), kind.end())));
	}
	return WireRequest(kAgreement, std::move(params));
}


WireTransaction
HotlineServer::_UserChangeTransaction(const User& user) const
{
	return WireRequest(kUserChange, {WireInt16(kFieldSocket, user.socket),
		WireInt16(kFieldIcon, user.icon), WireInt16(kFieldColor, user.color),
		WireText(kFieldNick, user.nick)});
}


void
HotlineServer::_Send(const SessionPtr& session, WireTransaction transaction)
{
	std::lock_guard<std::mutex> send(session->sendLock);
	_SendLocked(session, std::move(transaction));
}


void
HotlineServer::_SendLocked(const SessionPtr& session, WireTransaction transaction)
{
	// The number is given out under the send lock, so numbers rise in the order in which the
	// transactions go out.
	if (transaction.isReply == 0)
		transaction.id = session->nextTransaction++;
	std::vector<uint8_t> bytes = WireEncode(transaction);
	if (session->fd < 0)
		return;
	if (!LoopbackSendAll(session->fd, bytes.data(), bytes.size())) {
		// A failed send only marks the session and wakes its thread. The cleanup stays with
		// _EndSession, so this may run on any thread.
		session->closing = true;
		shutdown(session->fd, SHUT_RDWR);
	}
}


void
HotlineServer::_Reply(const SessionPtr& session, uint32_t id, std::vector<WireParam> params)
{
	_Send(session, WireReply(id, 0, std::move(params)));
}


void
HotlineServer::_ReplyError(const SessionPtr& session, uint32_t id, const std::string& text)
{
	std::string said = text;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The replacement is looked up by the exact English text, so a message with a nickname or
		// login built into it is replaced only if that very wording was given to SetErrorText().
		auto found = fConfig.errorTexts.find(text);
		if (found != fConfig.errorTexts.end())
			said = found->second;
	}
	_Send(session, WireReply(id, 1, {WireText(kFieldError, said)}));
}


void
HotlineServer::_SendToAll(const WireTransaction& transaction, uint16_t exceptSocket)
{
	std::vector<SessionPtr> targets;
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The receivers are collected under fLock and sent to after its release, because sending
		// takes each session's sendLock and may block on a slow client. The shared pointers keep a
		// session valid if it ends in between.
		for (const SessionPtr& session : fSessions) {
			if (session->loggedIn && session->socket != exceptSocket)
				targets.push_back(session);
		}
	}
	// Each receiver gets its own copy, since _SendLocked writes that connection's next transaction
	// number into it.
	for (const SessionPtr& target : targets)
		_Send(target, transaction);
}


void
HotlineServer::_RelayChat(const std::string& nick, const std::string& text)
{
	ChatFormat format;
	{
		std::lock_guard<std::mutex> lock(fLock);
		format = fConfig.chatFormat;
	}
	_SendToAll(WireRequest(kChat, {WireText(kFieldData, FormatChatLine(format, nick, text))}));
}


void
HotlineServer::_Announce(const User& user, uint16_t exceptSocket)
{
	_SendToAll(_UserChangeTransaction(user), exceptSocket);
}


void
HotlineServer::_AnnounceLeave(uint16_t socket)
{
	_SendToAll(WireRequest(kUserLeave, {WireInt16(kFieldSocket, socket)}));
}


HotlineServer::SessionPtr
HotlineServer::_FindSession(uint16_t socket) const
{
	std::lock_guard<std::mutex> lock(fLock);
	for (const SessionPtr& session : fSessions) {
		// A connection that has not logged in owns its number but is not found, so no message or
		// kick can reach it.
		if (session->socket == socket && session->loggedIn)
			return session;
	}
	return nullptr;
}


bool
HotlineServer::_FindUser(uint16_t socket, User* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fUsers.find(socket);
	if (found == fUsers.end())
		return false;
	*out = found->second;
	return true;
}


uint16_t
HotlineServer::_NextSocket()
{
	// Called with fLock held. Socket 0 means "nobody" on the wire.
	if (fConfig.lowestFreeSockets)
		fNextSocket = 1;
	for (;;) {
		uint16_t socket = fNextSocket++;
		// After 65535 the counter wraps to 0 and is put back to 1, so numbers come round again
		// only after the whole range.
		if (fNextSocket == 0)
			fNextSocket = 1;
		// Both lists are needed: simulated users appear only in fUsers, and connections that have
		// not logged in only in fSessions.
		bool inUse = fUsers.count(socket) != 0;
		for (const SessionPtr& session : fSessions)
			inUse = inUse || session->socket == socket;
		if (socket != 0 && !inUse)
			return socket;
	}
}
