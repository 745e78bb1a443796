/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The News window driven as a user drives it, against the loopback server in each real
// server's form: the board read, posts both ways and counted while the window is away,
// threads built from parents, an article read, a reply stored under its parent, a delete
// asked first, a refusal's text, commands greyed only where the privileges can be believed,
// and a new bundle's name as each server needs it.

#include <string>

#include <gtest/gtest.h>

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <StringView.h>
#include <TabView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "NewsArticleItem.h"
#include "NewsOutlineItem.h"
#include "RawClient.h"
#include "UiTestSupport.h"

namespace {

// Drives the real main window and its News window against an in-process server whose news store
// takes one of two forms, so the same tests run once for each form. The fixture fills the store
// and opens the main window; a test then calls OpenNews, which logs in and sets fNews, and only
// after that the helpers that look views up through fNews. Replies arrive while the event loop
// runs, so results are awaited with RunUntil before they are checked, in the views and often in
// the server's store too. Where the two forms answer differently, IsA() picks the expected result.
const char kGateText[] = "Transaction rejected. (Unknown or non-authorised)";

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". An empty part would match at each position and at the end, giving the length plus one.
size_t
Occurrences(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		count++;
	return count;
}


class NewsFlow : public ::testing::TestWithParam<NewsStore::Form> {
protected:
	void SetUp() override
	{
		// The store is filled before the server starts, so the first login already finds the board
		// and both root entries.
		NewsStore& news = fServer.News();
		news.SetForm(GetParam());
		news.SetBoard("Older post\nline two\n");
		news.AddBundle({}, "Projects");
		news.AddCategory({}, "General");
		// Articles are numbered from 1 in the order added. Parent 0 makes "First" (1) and "Second"
		// (2) roots, and parent 1 hangs the third under "First", so the threaded order differs
		// from the order of adding.
		news.AddArticle({"General"}, 0, "First", "adm", "one\ntwo");
		news.AddArticle({"General"}, 0, "Second", "adm", "x");
		news.AddArticle({"General"}, 1, "Re: First", "gst", "y");
		if (IsA()) {
			fServer.SetAdminForm(AccountBook::kFormA);
			fServer.SetSendOwnSocket(true);
		}
		fServer.AddAccount("adm", "pw", true);
		fServer.SetAgreement("", HotlineServer::kAgreementNotSent);
		ASSERT_TRUE(fServer.Start());
		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		ASSERT_NE(nullptr, AwaitWindow("Chat"));
	}

	void TearDown() override
	{
		// The order matters: the windows go first, then the cleanup thread has to end, and only
		// then does the server stop. find_thread returns a negative error once no thread has that
		// name, so no cleanup runs on into the next test.
		QuitAllWindows(fWindow);
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	bool IsA() const { return GetParam() == NewsStore::kFormA; }

	// Logs in (as the administrator when admin) and opens the News window with its button;
	// waits for the root's listing unless told it has no entries to wait for.
	void OpenNews(bool admin, int32 rootEntries = 2)
	{
		BMessage request(kMsgStartConnect);
		request.AddString("address", "127.0.0.1");
		// The cast keeps the port's 16 bits, though a port above 32767 travels as a negative
		// number: 50000 is stored as -15536.
		request.AddInt16("port", (int16)fServer.Port());
		if (admin) {
			request.AddString("login", "adm");
			request.AddString("password", "pw");
		}
		fWindow->PostMessage(&request);
		BButton* button = static_cast<BButton*>(fWindow->FindView("news"));
		// The News button becoming enabled is the sign that the login got far enough to go on;
		// clicking sooner would hit a disabled button.
		ASSERT_TRUE(RunUntil([&] { return button->IsEnabled(); }));
		Click(button);
		fNews = AwaitWindow("News");
		ASSERT_NE(nullptr, fNews);
		// A negative count skips the wait, for a server that will never list its root. The default
		// of 2 stands for "Projects" and "General".
		if (rootEntries < 0)
			return;
		ASSERT_TRUE(RunUntil([&] { return Outline()->CountItems() == rootEntries; }));
	}

	// The cast is unchecked, so T must be the view's real class, and fNews must already be set by
	// OpenNews.
	template<typename T>
	T* View(const char* name) const { return static_cast<T*>(fNews->FindView(name)); }
	BTextView* Board() const { return View<BTextView>("board"); }
	BListView* Outline() const { return View<BListView>("outline"); }
	BListView* Articles() const { return View<BListView>("articles"); }
	BButton* Button(const char* name) const { return View<BButton>(name); }
	std::string ArticleStatus() const { return View<BStringView>("articlestatus")->Text(); }
	std::string BoardStatus() const { return View<BStringView>("boardstatus")->Text(); }
	std::string Transcript() const
	{
		// A missing chat window gives an empty string, so the transcript can be polled from
		// RunUntil without a null check.
		BWindow* chat = WindowTitled("Chat");
		return chat != nullptr ? static_cast<BTextView*>(chat->FindView("chatview"))->Text()
			: std::string();
	}

	// Shows the articles tab and selects the category's row; its threads come.
	void OpenGeneral(int32 rows = 3, const char* category = "General")
	{
		View<BTabView>("newstabs")->Select(1);
		for (int32 i = 0; i < Outline()->CountItems(); i++) {
			if (std::string(category)
					== static_cast<NewsOutlineItem*>(Outline()->ItemAt(i))->Text())
				Outline()->Select(i);
		}
		// Only the number of rows is awaited, so the expected count has to differ from what the
		// list held before the selection.
		ASSERT_TRUE(RunUntil([&] { return Articles()->CountItems() == rows; }));
	}

	NewsArticleItem* Row(int32 index) const
	{
		return static_cast<NewsArticleItem*>(Articles()->ItemAt(index));
	}

	void SelectArticle(const std::string& title)
	{
		for (int32 i = 0; i < Articles()->CountItems(); i++) {
			if (title == Row(i)->Title())
				Articles()->Select(i);
		}
		// Waits for some text, not for this article's text. It therefore suits the first article a
		// test opens, with a body that is not empty; text left from an earlier one would end the
		// wait at once.
		ASSERT_TRUE(RunUntil([&] { return View<BTextView>("article")->TextLength() > 0; }));
	}

	HotlineServer fServer;
	MainWindow* fWindow = nullptr;
	// Null until OpenNews. Closing the News window only hides it, so the pointer stays good then,
	// but the end of the connection removes the window.
	BWindow* fNews = nullptr;
};


TEST_P(NewsFlow, TheBoardIsReadAndPostsGoBothWays)
{
	OpenNews(false);
	ASSERT_TRUE(RunUntil([&] { return Board()->TextLength() > 0; }));
	EXPECT_STREQ(Board()->Text(), "Older post\nline two\n");
	EXPECT_TRUE(Board()->IsFocus());

	RawClient other;
	RawFrame frame;
	ASSERT_TRUE(other.LogIn(fServer.Port(), "Ann", 128, &frame));
	ASSERT_TRUE(other.Send(Frame(103, 90, {Param(101, Str("Hello from Ann"))})));
	ASSERT_TRUE(RunUntil([&] {
		return std::string(Board()->Text()).find("Hello from Ann") != std::string::npos; }));
	// Position 0 means the new post was put above "Older post", not appended below it.
	EXPECT_EQ(std::string(Board()->Text()).find("From Ann"), 0u) << Board()->Text();
	EXPECT_EQ(std::string(Board()->Text()).find('\r'), std::string::npos);

	Click(Button("post"));
	BWindow* post = AwaitWindow("New Post");
	ASSERT_NE(nullptr, post);
	TypeText(post->FindView("posttext"), "Our own words");
	Click(static_cast<BButton*>(post->FindView("post")));
	ASSERT_TRUE(RunUntil([&] {
		return std::string(Board()->Text()).find("Our own words") != std::string::npos; }));
	// Ann's own post came back to her first.
	bool reached = false;
	// Frames are read until one carries the window's post. A failed read also ends the loop, so a
	// post that never arrives fails the check below.
	while (!reached && other.ReadFrameOfType(102, &frame))
		reached = frame.Text(101).find("Our own words") != std::string::npos;
	EXPECT_TRUE(reached);
	// The poster must not see its own words twice, once from posting and once from the server's
	// notice to all.
	EXPECT_EQ(Occurrences(Board()->Text(), "Our own words"), 1u);
	EXPECT_EQ(Occurrences(Board()->Text(), "Hello from Ann"), 1u);

	// Away from the screen, a post is counted in the title until the window is back.
	CloseBox(fNews);
	ASSERT_TRUE(RunUntil([&] { return fNews->IsHidden(); }));
	ASSERT_TRUE(other.Send(Frame(103, 91, {Param(101, Str("While away"))})));
	ASSERT_TRUE(RunUntil([&] { return std::string(fNews->Title()) == "News (1 unread)"; }));
	// Ctrl+5 shows the same hidden window again, which also clears the count from its title.
	PressKey(fWindow, Qt::Key_5, Qt::ControlModifier);
	ASSERT_TRUE(RunUntil([&] { return !fNews->IsHidden(); }));
	EXPECT_TRUE(RunUntil([&] { return std::string(fNews->Title()) == "News"; }));
}


TEST_P(NewsFlow, ThreadsFollowTheirParentsAndAnArticleIsRead)
{
	OpenNews(false);
	OpenGeneral();
	const char* titles[] = {"First", "Re: First", "Second"};
	const uint32 depths[] = {0, 1, 0};
	for (int32 i = 0; i < 3; i++) {
		EXPECT_STREQ(Row(i)->Title(), titles[i]);
		EXPECT_EQ(Row(i)->Depth(), depths[i]);
	}
	SelectArticle("First");
	// Only the start of the view is compared, so the check doesn't depend on what may follow the
	// body.
	EXPECT_EQ(std::string(View<BTextView>("article")->Text()).find("one\ntwo"), 0u);
	std::string header = View<BStringView>("articleheader")->Text();
	EXPECT_EQ(header.find("First — adm"), 0u) << header;
}


TEST_P(NewsFlow, AReplyIsStoredUnderItsParent)
{
	OpenNews(false);
	OpenGeneral();
	SelectArticle("Second");
	Click(Button("reply"));
	BWindow* reply = AwaitWindow("Reply");
	ASSERT_NE(nullptr, reply);
	EXPECT_STREQ(static_cast<BTextControl*>(reply->FindView("subject"))->Text(), "Re: Second");
	TypeText(reply->FindView("posttext"), "Agreed.");
	Click(static_cast<BButton*>(reply->FindView("post")));

	// Going from 3 rows to 4 shows that the list was read again after the post, so the store can
	// be checked without a further wait.
	ASSERT_TRUE(RunUntil([&] { return Articles()->CountItems() == 4; }));
	std::vector<NewsStore::Article> stored = fServer.News().Articles({"General"});
	ASSERT_EQ(stored.size(), 4u);
	// 2 is the number of "Second"; a reply that lost its parent would have 0 here and be a root.
	EXPECT_EQ(stored.back().parent, 2u);
	EXPECT_EQ(stored.back().title, "Re: Second");
	EXPECT_EQ(stored.back().text, "Agreed.");
	EXPECT_STREQ(Row(3)->Title(), "Re: Second");
	EXPECT_EQ(Row(3)->Depth(), 1u);
}


TEST_P(NewsFlow, ADeleteIsAskedFirst)
{
	OpenNews(true);
	OpenGeneral();
	SelectArticle("First");
	Click(Button("delete"));
	BWindow* alert = AwaitWindow("Delete");
	ASSERT_NE(nullptr, alert);
	// With the alert still open, nothing may have been removed yet.
	EXPECT_EQ(fServer.News().Articles({"General"}).size(), 3u);
	Click(static_cast<BButton*>(alert->FindView("button1")));

	// One server takes the replies with their parent, the other leaves them.
	ASSERT_TRUE(RunUntil([&] { return Articles()->CountItems() == (IsA() ? 1 : 2); }));
	std::vector<NewsStore::Article> stored = fServer.News().Articles({"General"});
	ASSERT_EQ(stored.size(), IsA() ? 1u : 2u);
	EXPECT_EQ(stored[0].title, "Second");
}


TEST_P(NewsFlow, ARefusalShowsTheServersText)
{
	// Both servers' guests may not delete; each says so in its own words.
	fServer.SetAdminForm(AccountBook::kFormA);
	OpenNews(false);
	OpenGeneral();
	SelectArticle("Second");
	ASSERT_TRUE(Button("delete")->IsEnabled());
	Click(Button("delete"));
	BWindow* alert = AwaitWindow("Delete");
	ASSERT_NE(nullptr, alert);
	Click(static_cast<BButton*>(alert->FindView("button1")));
	std::string expected = IsA() ? kGateText : "You are not allowed to delete news articles.";
	EXPECT_TRUE(RunUntil([&] { return ArticleStatus() == expected; })) << ArticleStatus();
	EXPECT_EQ(fServer.News().Articles({"General"}).size(), 3u);
}


// Server A's privileges claim everything and cannot be believed; server B's can.
TEST_P(NewsFlow, CommandsAreGreyedWhereThePrivilegesCanBeBelieved)
{
	OpenNews(false);
	OpenGeneral();
	SelectArticle("Second");
	EXPECT_TRUE(Button("post")->IsEnabled());
	EXPECT_TRUE(Button("newarticle")->IsEnabled());
	EXPECT_TRUE(Button("reply")->IsEnabled());
	// A guest may do none of these three. Under form A they stay enabled all the same, and under
	// form B they are greyed.
	for (const char* name : {"delete", "newbundle", "newcategory"})
		EXPECT_EQ(Button(name)->IsEnabled(), IsA()) << name;
}


TEST_P(NewsFlow, ANewBundleGetsItsNameAsEachServerNeedsIt)
{
	OpenNews(true);
	View<BTabView>("newstabs")->Select(1);
	Click(Button("newbundle"));
	BWindow* ask = AwaitWindow("New Bundle");
	ASSERT_NE(nullptr, ask);
	TypeText(ask->FindView("name"), "Bun");
	PressEnter(ask->FindView("name"));
	// "Projects" and "General" are there already, so the third row is the new bundle, and the
	// store lists it last, at index 2.
	ASSERT_TRUE(RunUntil([&] { return Outline()->CountItems() == 3; }));
	std::vector<std::string> names = fServer.News().Names({});
	ASSERT_EQ(names.size(), 3u);
	EXPECT_EQ(names[2], "Bun");
}


TEST_P(NewsFlow, AnArticleOf64KiBIsShownWhole)
{
	std::string text;
	// Each round adds 100 characters, so the loop stops after 650 rounds at exactly 65000, just
	// under what a 16-bit length can hold (65535).
	while (text.size() < 65000)
		text += std::string(99, 'w') + "\n";
	fServer.News().AddCategory({}, "Long");
	fServer.News().AddArticle({"Long"}, 0, "Long read", "adm", text);
	// "Long" joins the two usual root entries, hence 3.
	OpenNews(false, 3);
	OpenGeneral(1, "Long");
	SelectArticle("Long read");
	std::string shown = View<BTextView>("article")->Text();
	EXPECT_EQ(shown.substr(0, text.size()), text);
}


// One server refuses an article that is gone, the other answers it with an empty success.
TEST_P(NewsFlow, AnArticleGoneFromTheServerIsSaidToBeGone)
{
	OpenNews(false);
	OpenGeneral();
	SelectArticle("First");
	// Removed in the store behind the client's back, so article 2, "Second", still has its row in
	// the list.
	ASSERT_TRUE(fServer.News().RemoveArticle({"General"}, 2));
	// SelectArticle would not do here: it waits for text, and this selection must end with an
	// empty view.
	for (int32 i = 0; i < Articles()->CountItems(); i++) {
		if (std::string("Second") == Row(i)->Title())
			Articles()->Select(i);
	}
	std::string expected = IsA() ? "No such file or directory"
		: "This article is no longer on the server.";
	EXPECT_TRUE(RunUntil([&] { return ArticleStatus() == expected; })) << ArticleStatus();
	// The text of "First" must be gone too, or it would stand under the message about another
	// article.
	EXPECT_EQ(View<BTextView>("article")->TextLength(), 0);
}


TEST_P(NewsFlow, SilenceEndsInTheNoAnswerLine)
{
	// Both settings come before OpenNews, so the first news requests already meet the silence and
	// the changed timeout.
	fServer.News().SetSilent(true);
	fWindow->SetReplyTimeout(200000);
	OpenNews(false, -1);
	EXPECT_TRUE(RunUntil([&] {
		return BoardStatus() == "The server did not answer: the message board."; }))
		<< BoardStatus();
	EXPECT_TRUE(RunUntil([&] {
		return Transcript().find("The server did not answer: the message board")
			!= std::string::npos; })) << Transcript();
	EXPECT_EQ(Outline()->CountItems(), 0);
}


TEST_P(NewsFlow, TheWindowGoesWithItsConnection)
{
	OpenNews(false);
	fWindow->PostMessage(kMsgToolDisconnect);
	// Looked up by title, because fNews points to a window that is being destroyed.
	ASSERT_TRUE(RunUntil([&] { return WindowTitled("News") == nullptr; }));
	PressKey(fWindow, Qt::Key_5, Qt::ControlModifier);
	// Gives a window wrongly opened by the shortcut the chance to appear before the check.
	ProcessEvents();
	EXPECT_EQ(WindowTitled("News"), nullptr);
}


// The generator's names end each test's name, as in
// "BothServers/NewsFlow.ADeleteIsAskedFirst/ServerA". GoogleTest needs them unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(BothServers, NewsFlow,
	::testing::Values(NewsStore::kFormA, NewsStore::kFormB),
	[](const ::testing::TestParamInfo<NewsStore::Form>& info) {
		return info.param == NewsStore::kFormA ? "ServerA" : "ServerB";
	});

}	// namespace
