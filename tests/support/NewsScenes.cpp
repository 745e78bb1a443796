/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The News window as the program shows it, against a loopback server with a board and
// threaded news.

#include "NewsScenes.h"

#include <cstring>

#include <Button.h>
#include <ListView.h>
#include <TabView.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "NewsArticleItem.h"
#include "NewsOutlineItem.h"
#include "UiTestSupport.h"

namespace {

// Opens the News window on a loopback server that holds a message board and threaded news. The
// server is filled on first use and shared by both scenes, each of which logs in a new main window
// as admin. One scene stops at the board; the other goes on through a bundle and a category to a
// single article. Every step asks for something the server has to send, so each is followed by a
// wait for its rows or text. The row counts in those waits come from the articles and categories
// added here.
HotlineServer&
NewsServer()
{
	static HotlineServer server;
	if (server.Port() != 0)
		return server;
	NewsStore& news = server.News();
	news.SetBoard("From Ada (Jan04 21:40):\n\nThe lighthouse photos are up in Pictures.\n\n"
		"__________________________________________\n"
		"From admin (Jan03 09:12):\n\nWelcome to the message board. Be kind, keep it short."
		"\n\n__________________________________________\n");
	news.AddCategory({}, "Announcements");
	news.AddBundle({}, "Kitchen");
	news.AddCategory({"Kitchen"}, "Recipes");
	news.AddCategory({"Kitchen"}, "Questions");
	news.AddBundle({}, "Archive");
	// AddArticle() returns the id that a reply passes as its parent; a parent of 0 starts a new
	// thread.
	uint32_t welcome = news.AddArticle({"Announcements"}, 0, "Welcome to threaded news",
		"admin", "Bundles hold categories, categories hold threads.\n\nReply to any article.");
	news.AddArticle({"Announcements"}, welcome, "Re: Welcome to threaded news", "Ada",
		"Thanks, this is lovely.");
	news.AddArticle({"Announcements"}, 0, "The server moves on Sunday", "admin",
		"Expect an hour without the server on Sunday morning.");
	uint32_t cake = news.AddArticle({"Kitchen", "Recipes"}, 0, "Lemon cake, again", "Bram",
		"Three lemons, not two. The file in Recipes is right.\n\nBake it for forty minutes, "
		"then let it rest before the glaze goes on.");
	uint32_t reply = news.AddArticle({"Kitchen", "Recipes"}, cake, "Re: Lemon cake, again",
		"Ada", "Tried it: three is right.");
	news.AddArticle({"Kitchen", "Recipes"}, reply, "Re: Re: Lemon cake, again", "Bram",
		"Told you so.");
	news.AddArticle({"Kitchen", "Recipes"}, 0, "Bread without yeast?", "Cleo",
		"Has anyone tried soda bread?");
	server.SetServerName("Quillfen Demo");
	server.SetAgreement("", HotlineServer::kAgreementNotSent);
	server.AddAccount("admin", "admin", true);
	server.Start();
	return server;
}

// Returns the window once both its board and its outline are filled, so that a scene can select
// rows right away.
BWindow*
OpenNews()
{
	HotlineServer& server = NewsServer();
	MainWindow* window = new MainWindow();
	window->Show();
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	request.AddInt16("port", (int16)server.Port());
	request.AddString("login", "admin");
	request.AddString("password", "admin");
	window->PostMessage(&request);
	BButton* news = static_cast<BButton*>(window->FindView("news"));
	// The button is enabled by the login, so asking for the news has to wait for it.
	RunUntil([&] { return news->IsEnabled(); });
	window->PostMessage(kMsgToolNews);
	BWindow* newsWindow = nullptr;
	RunUntil([&] { return (newsWindow = WindowTitled("News")) != nullptr; });
	BTextView* board = static_cast<BTextView*>(newsWindow->FindView("board"));
	BListView* outline = static_cast<BListView*>(newsWindow->FindView("outline"));
	// The board and the outline are filled separately, so both are checked. The three rows are
	// Announcements, Kitchen and Archive; Kitchen's two categories don't show until it is opened.
	RunUntil([&] { return board->TextLength() > 0 && outline->CountItems() == 3; });
	return newsWindow;
}

// For the outline only: its items are cast to NewsOutlineItem unchecked, so the article list must
// not be passed. Gives -1 when no row has exactly this name.
int32
IndexNamed(BListView* list, const char* name)
{
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (strcmp(static_cast<NewsOutlineItem*>(list->ItemAt(i))->Text(), name) == 0)
			return i;
	}
	return -1;
}

} // namespace

void
OpenNewsBoardScene()
{
	OpenNews();
}

void
OpenNewsArticlesScene()
{
	BWindow* window = OpenNews();
	if (!window->Lock())
		return;
	static_cast<BTabView*>(window->FindView("newstabs"))->Select(1);
	BListView* outline = static_cast<BListView*>(window->FindView("outline"));
	BListView* articles = static_cast<BListView*>(window->FindView("articles"));
	outline->Select(IndexNamed(outline, "Kitchen"));
	// The lock is given back before each wait, because the window needs it to handle the messages
	// that bring the new rows.
	window->Unlock();
	// Recipes is inside Kitchen and has no row until the selection above has opened the bundle.
	RunUntil([&] { return IndexNamed(outline, "Recipes") >= 0; });
	window->Lock();
	outline->Select(IndexNamed(outline, "Recipes"));
	window->Unlock();
	// Recipes holds four articles: the cake thread with its two nested replies, and the bread
	// question. Waiting for all four makes sure that row 1 exists.
	RunUntil([&] { return articles->CountItems() == 4; });
	window->Lock();
	articles->Select(1);
	window->Unlock();
	BTextView* article = static_cast<BTextView*>(window->FindView("article"));
	// The article's text arrives after its row is selected, so the scene is complete only when
	// there is some.
	RunUntil([&] { return article->TextLength() > 0; });
}
