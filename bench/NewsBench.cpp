/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The News window given a category of 10,000 articles (threads of five, each reply under the
// one before it) and a message board of 1 MiB, from the reply's arrival until listed or shown
// and painted; against a bare kit list given 10,000 rows of the same titles, and a bare kit
// text view given the same board.

#include <string>

#include <Application.h>
#include <LayoutBuilder.h>
#include <List.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <TabView.h>
#include <TextView.h>
#include <TypeConstants.h>

#include "BenchSupport.h"
#include "NewsReplies.h"
#include "NewsWindow.h"

namespace {

const int32 kArticles = 10000;
const size_t kBoardSize = 1024 * 1024;
// The window's first requests: the board, then the root's listing; the category's articles
// come third.
const int32 kBoardToken = 1;
const int32 kRootToken = 2;
const int32 kArticlesToken = 3;

std::string
Title(int32 i)
{
	return (i % 5 == 0 ? std::string() : std::string("Re: ")) + "Article number "
		+ std::to_string(i / 5);
}

std::string
Board()
{
	std::string board;
	for (int32 i = 0; board.size() < kBoardSize; i++) {
		board += "From poster" + std::to_string(i % 40) + " (Jan04 21:40):\n\n"
			"A post of the board, long enough to wrap once or twice in the window at its "
			"usual width, number " + std::to_string(i) + ".\n\n"
			"__________________________________________\n";
	}
	board.resize(kBoardSize);
	return board;
}

NewsWindow*
OpenWindow()
{
	new BApplication("application/x-vnd.Quillfen-bench");
	NewsWindow* window = new NewsWindow(BRect(100, 100, 820, 620), BMessenger());
	window->Lock();
	window->Open();
	window->Unlock();
	bench::Settle();
	return window;
}

// The category's row, selected, so that the window waits for its articles.
BListView*
OpenCategory(NewsWindow* window)
{
	BMessage listing(kHLNewsListing);
	listing.AddInt32("token", kRootToken);
	listing.AddString("name", "Everything");
	listing.AddData("rawname", B_RAW_TYPE, "Everything", 10, false);
	listing.AddInt32("kind", 3);
	listing.AddInt32("count", kArticles);
	window->PostMessage(&listing);
	BListView* outline = static_cast<BListView*>(window->FindView("outline"));
	bench::RunUntil([&] { return outline->CountItems() == 1; });
	window->Lock();
	static_cast<BTabView*>(window->FindView("newstabs"))->Select(1);
	outline->Select(0);
	window->Unlock();
	bench::Settle();
	return static_cast<BListView*>(window->FindView("articles"));
}

double
ArticlesRound()
{
	return bench::InChild([] {
		NewsWindow* window = OpenWindow();
		BListView* articles = OpenCategory(window);
		BMessage list(kHLNewsArticles);
		list.AddInt32("token", kArticlesToken);
		for (int32 i = 0; i < kArticles; i++) {
			list.AddInt32("id", i + 1);
			list.AddInt32("parent", i % 5 == 0 ? 0 : i);
			list.AddString("title", Title(i).c_str());
			list.AddString("poster", "poster");
			list.AddInt64("date", 1767225600 + i * 60);
			list.AddInt32("size", 120);
		}
		list.AddInt32("unreadable", 0);
		double start = bench::NowMs();
		window->PostMessage(&list);
		bench::RunUntil([&] { return articles->CountItems() == kArticles; });
		bench::Settle();
		return bench::NowMs() - start;
	});
}

double
BareListRound()
{
	return bench::InChild([] {
		new BApplication("application/x-vnd.Quillfen-bench");
		BWindow* window = new BWindow(BRect(100, 100, 820, 620), "bare", B_TITLED_WINDOW, 0);
		BListView* list = new BListView("list");
		BLayoutBuilder::Group<>(window, B_VERTICAL)
			.Add(new BScrollView("scroll", list, 0, false, true));
		window->Show();
		bench::Settle();
		BList items;
		for (int32 i = 0; i < kArticles; i++)
			items.AddItem(new BStringItem(Title(i).c_str()));
		double start = bench::NowMs();
		window->Lock();
		list->AddList(&items);
		window->Unlock();
		bench::Settle();
		return bench::NowMs() - start;
	});
}

double
BoardRound()
{
	return bench::InChild([] {
		std::string text = Board();
		NewsWindow* window = OpenWindow();
		BTextView* board = static_cast<BTextView*>(window->FindView("board"));
		BMessage message(kHLNewsBoard);
		message.AddInt32("token", kBoardToken);
		message.AddString("text", text.c_str());
		double start = bench::NowMs();
		window->PostMessage(&message);
		bench::RunUntil([&] { return (size_t)board->TextLength() == text.size(); });
		bench::Settle();
		return bench::NowMs() - start;
	});
}

double
BareTextRound()
{
	return bench::InChild([] {
		std::string text = Board();
		new BApplication("application/x-vnd.Quillfen-bench");
		BWindow* window = new BWindow(BRect(100, 100, 820, 620), "bare", B_TITLED_WINDOW, 0);
		BTextView* view = new BTextView("text");
		view->MakeEditable(false);
		view->SetWordWrap(true);
		BLayoutBuilder::Group<>(window, B_VERTICAL)
			.Add(new BScrollView("scroll", view, 0, false, true));
		window->Show();
		bench::Settle();
		double start = bench::NowMs();
		window->Lock();
		view->SetText(text.c_str());
		window->Unlock();
		bench::Settle();
		return bench::NowMs() - start;
	});
}

} // namespace

int
main()
{
	bench::UseOffscreenByDefault();
	bench::Compare("news, a category of 10,000 articles", "ms", ArticlesRound,
		"bare kit list, same titles", BareListRound);
	bench::Compare("news, a board of 1 MiB", "ms", BoardRound,
		"bare kit text view, same text", BareTextRound);
	return 0;
}
