/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Private chat rooms as the program shows them, against the loopback server.

#include "RoomScenes.h"

#include <cstring>
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <Application.h>
#include <ListView.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "InvitationWindow.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

// Opens a private chat room, or just the invitation to one, by driving a main window against a
// Hotline server in this process. Both scenes go through Invited, which logs the window in and has
// one simulated user invite its connection. The room scene then joins, lets the other members act
// and waits for their lines to show. The server is shared by the scenes and started by whichever
// needs it first.
const char* const kRoomTitle = "Private Chat \xE2\x80\x94 ";

struct People {
	uint16_t wren;
	uint16_t moss;
};

void
Pump(const std::function<bool()>& condition)
{
	QElapsedTimer timer;
	timer.start();
	// The condition is tested before any events run, so a state already reached costs nothing.
	// After 3000 ms the wait ends without telling the caller, which goes on either way.
	while (!condition() && timer.elapsed() < 3000)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool
Shows(const char* prefix, const char* view, const char* text)
{
	BWindow* window = WindowTitled(prefix, kTitlePrefix);
	return window != nullptr
		&& strstr(static_cast<BTextView*>(window->FindView(view))->Text(), text) != nullptr;
}

HotlineServer&
RoomServer(People* people)
{
	static HotlineServer server;
	static People added;
	// Port 0 stands for a server not yet started, so the setup runs once and later calls return
	// the same ids.
	if (server.Port() == 0) {
		server.SetServerName("Lantern Hall");
		server.SetAgreement("", HotlineServer::kAgreementNotSent);
		added.wren = server.AddSimulatedUser("Wren", 128);
		added.moss = server.AddSimulatedUser("Moss", 140);
		server.Start();
	}
	*people = added;
	return server;
}

uint16_t
OwnSocket(HotlineServer& server)
{
	for (const HotlineServer::User& user : server.Users()) {
		if (!user.simulated)
			return user.socket;
	}
	return 0;
}

// Logged in, with Wren's invitation on the screen; the room's id.
uint32_t
Invited(HotlineServer& server, const People& people)
{
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	window->PostMessage(&request);
	Pump([] { return Shows("Chat", "chatview", "Logged in"); });
	// The transcript line and the server's user list are awaited separately: the invitation needs
	// a socket to go to, and OwnSocket gives 0 until there is one.
	Pump([&] { return OwnSocket(server) != 0; });
	uint32_t room = server.Rooms().SimulatedInvite(people.wren, OwnSocket(server));
	Pump([] { return WindowTitled("Private Chat Invitation", kTitlePrefix) != nullptr; });
	return room;
}

} // namespace

void
OpenRoomScene()
{
	People people;
	HotlineServer& server = RoomServer(&people);
	uint32_t room = Invited(server, people);
	BWindow* invitation = WindowTitled("Private Chat Invitation", kTitlePrefix);
	if (invitation != nullptr)
		invitation->PostMessage(kMsgJoinRoom);
	// The two members are Wren and the user. Moss joins after that, so the open room gets to tell
	// of it.
	Pump([&] { return server.Rooms().MembersOf(room).size() == 2; });
	server.Rooms().SimulatedJoin(people.moss, room);
	Pump([] { return Shows(kRoomTitle, "roomchat", "Moss joined"); });
	server.Rooms().SimulatedSubject(people.wren, room, "Weekend plans");
	server.SimulatedRoomChat(people.wren, room, "Shall we meet at the lake on Saturday?");
	server.SimulatedRoomChat(people.moss, room, "Yes, I'll bring the boat.");
	server.SimulatedRoomChat(people.wren, room, "cheers", true);
	Pump([] { return Shows(kRoomTitle, "roomchat", "cheers"); });
	BWindow* window = WindowTitled(kRoomTitle, kTitlePrefix);
	if (window != nullptr && window->Lock()) {
		window->MoveTo(140, 260);
		window->Unlock();
	}
}

void
OpenRoomInvitationScene()
{
	People people;
	Invited(RoomServer(&people), people);
}
