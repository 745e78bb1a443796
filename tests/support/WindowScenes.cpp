/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Scenes of the chat, private-message, connect, agreement and users windows on their own, fed
// the messages the main window sends them.

#include "WindowScenes.h"

#include <string>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <Application.h>
#include <Looper.h>
#include <ListView.h>
#include <Message.h>
#include <TextControl.h>
#include <Window.h>

#include "AgreementWindow.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "MessageWindow.h"
#include "UserListWindow.h"

namespace {

// The windows' target: a looper that takes what they post and does nothing with it.
BLooper*
SceneTarget()
{
	static BLooper* target = [] {
		BLooper* looper = new BLooper("scene target");
		looper->Run();
		return looper;
	}();
	return target;
}

void
AppendLine(BWindow* chat, const char* text, uint8 red, uint8 green, uint8 blue)
{
	BMessage append(kMsgAppendChat);
	append.AddString("text", text);
	append.AddInt32("color", ChatWindow::PackColor(make_color(red, green, blue)));
	chat->PostMessage(&append);
}

} // namespace

void
OpenChatScene()
{
	ChatWindow* chat = new ChatWindow(BRect(100, 180, 650, 550), SceneTarget());
	chat->Show();
	AppendLine(chat, "*** Connecting to localhost:5500 ***\n", 100, 100, 100);
	AppendLine(chat, "*** Connected \xE2\x80\x94 logging in ***\n", 0, 128, 0);
	AppendLine(chat, "*** Server: Quillfen Demo Server (v197) ***\n", 0, 100, 0);
	AppendLine(chat, "*** Logged in ***\n", 0, 128, 0);
	AppendLine(chat, "*** Agreement accepted ***\n", 0, 128, 0);
	AppendLine(chat, "Ann: good evening, everyone\n", 0, 0, 0);
	AppendLine(chat, "Bj\xC3\xB8rn: evening! the new release is up in /Uploads\n", 0, 0, 0);
	AppendLine(chat, "Chen: great — downloading it now\n", 0, 0, 0);
	AppendLine(chat, "\n*** Server message ***\nWelcome back, HaikuUser.\n", 128, 0, 128);
	AppendLine(chat, "\n*** Broadcast: The server restarts at midnight ***\n", 200, 100, 0);
	AppendLine(chat, "*** Error: You are not allowed to delete files ***\n", 200, 0, 0);
	AppendLine(chat, "HaikuUser: thanks for the heads-up\n", 0, 0, 0);
	BMessage enable(kMsgEnableChat);
	enable.AddBool("enabled", true);
	chat->PostMessage(&enable);
}

// A server's line of thousands of characters without a blank, among ordinary lines: it wraps
// at the window's edge, inside the word.
void
OpenChatLongLinesScene()
{
	ChatWindow* chat = new ChatWindow(BRect(100, 180, 650, 550), SceneTarget());
	chat->Show();
	AppendLine(chat, "*** Logged in ***\n", 0, 128, 0);
	AppendLine(chat, "Ann: someone is pasting again\n", 0, 0, 0);
	std::string unbroken = "Spammer: ";
	while (unbroken.size() < 4000)
		unbroken += "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
	AppendLine(chat, (unbroken + "\n").c_str(), 0, 0, 0);
	AppendLine(chat, "Bj\xC3\xB8rn: it wraps, at least\n", 0, 0, 0);
	BMessage enable(kMsgEnableChat);
	enable.AddBool("enabled", true);
	chat->PostMessage(&enable);
}

void
OpenMessageScene()
{
	MessageWindow* window = new MessageWindow(BRect(200, 200, 550, 420), SceneTarget(), 3,
		"Ann");
	window->Show();
	const char* lines[][2] = {
		{"Ann", "hello! did the upload work for you?"},
		{nullptr, "yes, it finished a minute ago"},
		{"Ann", "great, thanks for trying it"},
		{nullptr, "any time"},
	};
	for (const auto& line : lines) {
		if (line[0] == nullptr)
			window->AppendOutgoing(line[1]);
		else
			window->AppendIncoming(line[0], line[1]);
	}
}

void
OpenConnectScene()
{
	ConnectWindow* window = new ConnectWindow(BRect(200, 200, 550, 420), SceneTarget());
	window->Show();
	static_cast<BTextControl*>(window->FindView("address"))->SetText("hotline.example.org");
	static_cast<BTextControl*>(window->FindView("login"))->SetText("guest");
	static_cast<BTextControl*>(window->FindView("password"))->SetText("secret");
}

void
OpenAgreementScene()
{
	(new AgreementWindow(BRect(150, 150, 600, 500), SceneTarget(),
		"Welcome to the Quillfen Demo Server.\n\n"
		"1. Be kind to each other. Harassment of any kind gets you banned.\n"
		"2. No spam, no advertising, no flooding the chat.\n"
		"3. Upload only files you have the right to share.\n"
		"4. Administrators show in red in the user list; ask them if you need help.\n\n"
		"By pressing Accept you agree to these rules."))->Show();
}

void
OpenUserListScene()
{
	UserListWindow* window = new UserListWindow(BRect(660, 180, 880, 550), SceneTarget());
	window->Show();
	struct User {
		uint16 socket;
		uint16 icon;
		uint16 color;
		const char* nick;
	};
	// Ids without a picture show as dots in the flag colours.
	const User users[] = {
		{1, 128, 0, "Ann"},
		{2, 137, 2, "admin"},
		{3, 60000, 0, "Bj\xC3\xB8rn"},
		{4, 60000, 1, "Idle Chen"},
		{5, 60000, 3, "Dee (admin, away)"},
		{6, 140, 0, "Eve"},
		{7, 152, 0, "HaikuUser"},
	};
	// Handled at once rather than posted, so that a row can be selected before the picture.
	if (!window->Lock())
		return;
	for (const User& user : users) {
		BMessage add(kMsgAddUser);
		add.AddUInt16("socket", user.socket);
		add.AddUInt16("icon", user.icon);
		add.AddUInt16("color", user.color);
		add.AddString("nick", user.nick);
		window->MessageReceived(&add);
	}
	static_cast<BListView*>(window->FindView("userlist"))->Select(5);
	window->Unlock();
}

// A right click on a user opens the menu that offers a private message.
void
OpenUserMenuScene()
{
	OpenUserListScene();
	BWindow* window = nullptr;
	for (int32 i = 0; window == nullptr && i < be_app->CountWindows(); i++) {
		if (be_app->WindowAt(i)->FindView("userlist") != nullptr)
			window = be_app->WindowAt(i);
	}
	if (window == nullptr || !window->Lock())
		return;
	BListView* list = static_cast<BListView*>(window->FindView("userlist"));
	BRect row = list->ItemFrame(1);
	window->Unlock();
	QWidget* widget = list->Widget();
	QPointF point(60, (row.top + row.bottom) / 2);
	QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point),
		Qt::RightButton, Qt::RightButton, Qt::NoModifier);
	QCoreApplication::sendEvent(widget, &press);
}

// Messages that came while the conversation was behind another window: the title counts them
// until the window is activated.
void
OpenMessageUnreadScene()
{
	MessageWindow* window = new MessageWindow(BRect(200, 200, 550, 420), SceneTarget(), 3,
		"Ann");
	window->Show();
	BWindow* other = new BWindow(BRect(600, 200, 800, 300), "Elsewhere", B_TITLED_WINDOW, 0);
	other->Show();
	other->Activate();
	for (const char* text : {"are you there?", "the demo has a new banner"}) {
		BMessage received(kMsgPMReceived);
		received.AddString("nick", "Ann");
		received.AddString("text", text);
		window->PostMessage(&received);
	}
}
