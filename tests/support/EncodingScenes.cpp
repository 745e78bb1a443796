/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Texts in the server's encoding as the program shows them: an older server's Mac Roman, a
// Japanese user's Shift JIS and a newer client's UTF-8 side by side.

#include "EncodingScenes.h"

#include <cstring>
#include <string>

#include <ListView.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "FileItem.h"
#include "FileListWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "TextEncoding.h"
#include "UiTestSupport.h"

namespace {

// Shows chat and file names written in several encodings, using one loopback server that holds
// them as raw bytes. The server is set up once per process, and the ids of its simulated users are
// kept beside it so that a scene can make each of them speak. Both scenes connect a new main
// window with the automatic encoding and wait for the login before they go on. From there they
// work through posted messages, and wait for the converted text or title before the next step that
// depends on it.
struct People {
	uint16_t rene;
	uint16_t nihon;
	uint16_t zoe;
};

// Looks for UTF-8 text anywhere in the chat. It is false while there is no chat window, so it can
// be polled from the start.
bool
ChatShows(const char* text)
{
	BWindow* chat = WindowTitled("Chat");
	return chat != nullptr && strstr(static_cast<BTextView*>(chat->FindView("chatview"))
		->Text(), text) != nullptr;
}

// The ids are handed out only while the server is being set up, so they are kept in a static and
// copied to the caller each time.
HotlineServer&
BabelServer(People* people)
{
	static HotlineServer server;
	static People added;
	if (server.Port() == 0) {
		server.SetServerName("Caf\x8E Babel");
		server.SetAgreement("", HotlineServer::kAgreementNotSent);
		added.rene = server.AddSimulatedUser("Ren\x8E", 128);
		added.nihon = server.AddSimulatedUser("\x93\xFA\x96\x7B", 139);
		added.zoe = server.AddSimulatedUser("Zo\xC3\xAB", 152);
		FileTree& files = server.Files();
		files.AddFile("", "Caf\x8E cr\x8Fme.txt", "Deux sucres.");
		files.AddFile("", "Na\xC3\xAFve art.png", std::string(4096, 'p'), "PNGf", "8BIM");
		files.AddFile("Men\x9F", "Soupe \x88 l'oignon.txt", "Chaude.");
		// The literal is split because a hex escape takes every hex digit that follows: unsplit,
		// the "e" of "es" would become part of \x8E.
		files.AddFile("Men\x9F", "Cr\x90pes.txt", "Sucr\x8E" "es.");
		server.Start();
	}
	*people = added;
	return server;
}

MainWindow*
ConnectToBabel(HotlineServer& server)
{
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	request.AddInt32("encoding", TextEncoding::kAutomatic);
	window->PostMessage(&request);
	RunUntil([] { return ChatShows("Logged in"); });
	return window;
}

} // namespace

void
OpenEncodingChatScene()
{
	People people;
	HotlineServer& server = BabelServer(&people);
	MainWindow* window = ConnectToBabel(server);
	server.SimulatedChat(people.rene, "Bonjour \x88 tous, le caf\x8E est pr\x90t !");
	server.SimulatedChat(people.zoe, "Merci, j'arrive \xE2\x80\x94 na\xC3\xAFvement en retard.");
	server.Broadcast("Fermeture \x88 minuit \xD0 bonne soir\x8E" "e");
	// The broadcast is sent last, so its line is the sign that the texts before it have been read
	// under Automatic. Changing the encoding sooner could affect them.
	RunUntil([] { return ChatShows("Broadcast"); });

	BMessage japanese(kMsgSetEncoding);
	japanese.AddInt32("encoding", TextEncoding::kShiftJis);
	window->PostMessage(&japanese);
	BMenuItem* shiftJis = static_cast<BMenuBar*>(window->FindView("menubar"))
		->FindItem("Shift JIS");
	// The change arrives by message, so the mark shows when it has been taken in. Without such a
	// menu item the wait ends at once.
	RunUntil([&] { return shiftJis == nullptr || shiftJis->IsMarked(); });
	server.SimulatedChat(people.nihon, "\x82\xB1\x82\xF1\x82\xCE\x82\xF1\x82\xCD\x81\x49");
	// This is the start of the line in UTF-8, not the bytes sent, so it only matches once they
	// were converted as Shift JIS.
	RunUntil([] { return ChatShows("\xE3\x81\x93\xE3\x82\x93"); });
}

void
OpenEncodingFilesScene()
{
	People people;
	MainWindow* window = ConnectToBabel(BabelServer(&people));
	window->PostMessage(kMsgToolFiles);
	// Three entries at the root: two files and the one folder, which AddFile() was given as a
	// path.
	RunUntil([] { return WindowTitled("Files (3)") != nullptr; });
	BWindow* root = WindowTitled("Files (3)");
	if (root == nullptr || !root->Lock())
		return;
	BListView* list = static_cast<BListView*>(root->FindView("filelist"));
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (static_cast<FileItem*>(list->ItemAt(i))->IsFolder()) {
			list->Select(i);
			list->Invoke();
		}
	}
	root->MoveTo(120, 330);
	root->Unlock();
	// The folder was added with a Mac Roman byte, but the title is expected in UTF-8, followed by
	// its two files' count.
	const char* folderTitle = "Files \xE2\x80\x94 Men\xC3\xBC (2)";
	RunUntil([&] { return WindowTitled(folderTitle) != nullptr; });
	BWindow* folder = WindowTitled(folderTitle);
	if (folder != nullptr && folder->Lock()) {
		folder->MoveTo(520, 330);
		folder->Unlock();
	}
}
