/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsWindow.h"

#include <cstring>
#include <vector>

#include <Alert.h>
#include <Button.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <LayoutBuilder.h>
#include <List.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TabView.h>
#include <TextView.h>

#include "HotlineProtocol.h"
#include "MainShortcuts.h"
#include "NewsArticleItem.h"
#include "NewsNameWindow.h"
#include "NewsOutlineItem.h"
#include "NewsPostWindow.h"
#include "NewsReplies.h"
#include "NewsRequest.h"
#include "NewsThreads.h"


namespace {

// Runs the News window: a message board tab, and a tab with an outline, a category's threads and
// one article. Requests go through _Ask, which numbers them and remembers in fPending what was
// asked; the controller's answers come back to _Reply, which finds that record by token and passes
// it to the method that shows the result. Answers can arrive after the selection has moved on, so
// the methods that fill the lists compare the record with the current outline, category or article
// first. The post, name and delete dialogs send their finished request back here as a message.
const uint32 kCmdBoard = kCmdGetNews;
const uint32 kCmdPost = kCmdPostNews;
const int32 kBoardTab = 0;

const char kUnreadableListing[] = "Some of the server's entries could not be read.";
const char kUnreadableArticles[] = "The server's list of articles could not be read whole.";
const char kArticleGone[] = "This article is no longer on the server.";
const char kEmptyBundle[] = "Nothing in this bundle (it may no longer be on the server).";


BString
Quoted(const char* name)
{
	BString text("“");
	text << name << "”";
	return text;
}


// The list's items are the window's to delete.
void
EmptyList(BListView* list)
{
	// Taking the last item each time means no other item has to move up.
	while (!list->IsEmpty())
		delete list->RemoveItem(list->CountItems() - 1);
}


BRect
Beside(BWindow* window, float width, float height)
{
	// The new window is set 40 pixels right of and below this one's corner.
	BRect frame = window->Frame();
	return BRect(frame.left + 40, frame.top + 40, frame.left + 40 + width,
		frame.top + 40 + height);
}

}	// namespace


// Both tabs are built before _UpdateButtons runs, because it reads the two lists and sets buttons
// on both tabs. Nothing is asked of the server yet; that waits for the first Open.
NewsWindow::NewsWindow(BRect frame, const BMessenger& controller)
	:
	BWindow(frame, "News", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS, B_CURRENT_WORKSPACE),
	fController(controller),
	fUnread("News"),
	fOpened(false),
	fHasCategory(false),
	fArticleID(0),
	fNextToken(1)
{
	MainShortcuts::AddTo(this);
	fTabs = new BTabView("newstabs");
	_BuildBoardTab(fTabs);
	_BuildArticlesTab(fTabs);
	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.SetInsets(B_USE_SMALL_INSETS)
		.Add(fTabs);
	_UpdateButtons();
}


NewsWindow::~NewsWindow()
{
	// This has to happen in the destructor's body: the list views are still alive here, and
	// BWindow's destructor deletes them afterwards without deleting their items.
	EmptyList(fOutline);
	EmptyList(fArticles);
}


void
NewsWindow::_BuildBoardTab(BTabView* tabs)
{
	fBoard = new BTextView("board");
	fBoard->MakeEditable(false);
	fBoard->MakeSelectable(true);
	fBoard->SetWordWrap(true);
	BScrollView* scroll = new BScrollView("boardscroll", fBoard, 0, false, true,
		B_FANCY_BORDER);
	fBoardStatus = new BStringView("boardstatus", "");
	fPostBtn = new BButton("post", "Post…", new BMessage(kMsgPost));
	fPostBtn->SetToolTip("Write a new post for the message board");

	BGroupView* tab = new BGroupView("Message Board", B_VERTICAL);
	BLayoutBuilder::Group<>(tab)
		.SetInsets(B_USE_SMALL_INSETS)
		.Add(scroll, 1.0)
		.AddGroup(B_HORIZONTAL)
			.Add(fBoardStatus, 1.0)
			.Add(fPostBtn)
		.End();
	tabs->AddTab(tab);
}


void
NewsWindow::_BuildArticlesTab(BTabView* tabs)
{
	fOutline = new BListView("outline");
	// Selecting a row loads what it holds; invoking it, by a double click or Enter, opens or
	// closes a bundle.
	fOutline->SetSelectionMessage(new BMessage(kMsgOutlineSelected));
	fOutline->SetInvocationMessage(new BMessage(kMsgOutlineInvoked));
	BScrollView* outlineScroll = new BScrollView("outlinescroll", fOutline, 0, false, true,
		B_FANCY_BORDER);
	outlineScroll->SetExplicitMinSize(BSize(180, 120));

	fArticles = new BListView("articles");
	fArticles->SetSelectionMessage(new BMessage(kMsgArticleSelected));
	BScrollView* articlesScroll = new BScrollView("articlesscroll", fArticles, 0, false, true,
		B_FANCY_BORDER);
	articlesScroll->SetExplicitMinSize(BSize(360, 120));

	fArticleHeader = new BStringView("articleheader", "");
	fArticle = new BTextView("article");
	fArticle->MakeEditable(false);
	fArticle->MakeSelectable(true);
	fArticle->SetWordWrap(true);
	BScrollView* articleScroll = new BScrollView("articlescroll", fArticle, 0, false, true,
		B_FANCY_BORDER);

	fArticleStatus = new BStringView("articlestatus", "");
	fNewBundleBtn = new BButton("newbundle", "New Bundle…", new BMessage(kMsgNewBundle));
	fNewCategoryBtn = new BButton("newcategory", "New Category…",
		new BMessage(kMsgNewCategory));
	fNewArticleBtn = new BButton("newarticle", "New Article…", new BMessage(kMsgNewArticle));
	fReplyBtn = new BButton("reply", "Reply…", new BMessage(kMsgReply));
	fDeleteBtn = new BButton("delete", "Delete", new BMessage(kMsgDelete));

	BGroupView* tab = new BGroupView("Articles", B_VERTICAL);
	BLayoutBuilder::Group<>(tab)
		.SetInsets(B_USE_SMALL_INSETS)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.Add(outlineScroll, 1.0)
			.AddGroup(B_VERTICAL, B_USE_HALF_ITEM_SPACING, 2.5)
				.Add(articlesScroll, 1.0)
				.Add(fArticleHeader)
				.Add(articleScroll, 1.2)
			.End()
		.End()
		.AddGroup(B_HORIZONTAL)
			.Add(fNewBundleBtn)
			.Add(fNewCategoryBtn)
			.Add(fArticleStatus, 1.0)
			.Add(fNewArticleBtn)
			.Add(fReplyBtn)
			.Add(fDeleteBtn)
		.End();
	tabs->AddTab(tab);
}


void
NewsWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kHLNewsBoard:
		case kHLNewsListing:
		case kHLNewsArticles:
		case kHLNewsArticle:
		case kHLNewsDone:
		case kHLTaskError:
		case kHLNoAnswer:
			_Reply(message);
			break;
		case kHLNewsPosted:
			_AddPost(message);
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
			// The whole set is replaced, so the buttons are worked out again from the new one.
			fPrivileges = AccessPrivileges::FromMessage(message);
			_UpdateButtons();
			break;
		case kMsgNewsGone:
			// Calling Quit directly passes by QuitRequested, which would only hide the window.
			Quit();
			break;
		case kMsgPost:
			// The null subject gives a board post window; the "" used for a new article gives an
			// empty Subject field.
			_OpenPostWindow("New Post", kCmdPost, 0, nullptr);
			break;
		case kMsgOutlineSelected:
			_OutlineSelected();
			break;
		case kMsgOutlineInvoked:
			_OutlineInvoked();
			break;
		case kMsgArticleSelected:
			_ArticleSelected();
			break;
		case kMsgNewArticle:
			_OpenPostWindow("New Article", kCmdNewsPostArticle, 0, "");
			break;
		case kMsgReply:
		{
			NewsArticleItem* item = dynamic_cast<NewsArticleItem*>(
				fArticles->ItemAt(fArticles->CurrentSelection()));
			if (item == nullptr)
				break;
			BString subject(item->Title());
			// Only a prefix at position 0 counts: "Re: Hello" stays as it is, while "Hello" and
			// "About Re: x" both get one.
			if (subject.FindFirst("Re: ") != 0)
				subject.Prepend("Re: ");
			// The selected article's ID becomes the "parent" of the new one.
			_OpenPostWindow("Reply", kCmdNewsPostArticle, item->ID(), subject.String());
			break;
		}
		case kMsgNewBundle:
			_OpenNameWindow("New Bundle", kCmdNewsNewBundle);
			break;
		case kMsgNewCategory:
			_OpenNameWindow("New Category", kCmdNewsNewCategory);
			break;
		case kMsgDelete:
			_AskDelete();
			break;
		case kMsgConfirmDelete:
			// The alert adds the index of the button pressed: 0 is Cancel, 1 is Delete.
			if (message->GetInt32("which", 0) == 1)
				_Ask(message);
			break;
		case kMsgSendAsk:
			_Ask(message);
			break;
		default:
			if (!MainShortcuts::Forward(message, fController))
				BWindow::MessageReceived(message);
			break;
	}
}


bool
NewsWindow::QuitRequested()
{
	// Hiding keeps the loaded news and the pending requests, and keeps NewsDesk's pointer to this
	// window valid.
	Hide();
	return false;
}


void
NewsWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	fUnread.Activated(this, active);
}


void
NewsWindow::Open()
{
	// The board and the top of the outline are asked for once; later calls only bring the window
	// forward with what it has.
	if (!fOpened) {
		fOpened = true;
		BMessage board(kMsgNewsAsk);
		board.AddInt32("command", kCmdBoard);
		_Ask(&board);
		_AskListing(NewsPath());
	}
	if (IsHidden())
		Show();
	Activate();
	if (fTabs->Selection() == kBoardTab)
		fBoard->MakeFocus(true);
}


// #pragma mark - asking


int32
NewsWindow::_Ask(BMessage* ask)
{
	// Sends a copy of the message to the controller under a new token and records its command,
	// path and id. The message may come from a dialog or the delete alert, so its code is replaced
	// by kMsgNewsAsk.
	int32 token = fNextToken++;
	BMessage request(*ask);
	request.what = kMsgNewsAsk;
	// Adding a field that exists would append a second value, and a reader would still get the
	// first. The alert's "which" has no use beyond this window.
	request.RemoveName("token");
	request.RemoveName("which");
	request.AddInt32("token", token);
	// The id is 0 for requests that carry none, such as listings.
	fPending[token] = Pending {(uint32)ask->GetInt32("command", 0), NewsRequest::PathOf(*ask),
		(uint32)ask->GetInt32("id", 0)};
	fController.SendMessage(&request);
	return token;
}


void
NewsWindow::_AskListing(const NewsPath& path)
{
	BMessage ask(kMsgNewsAsk);
	ask.AddInt32("command", kCmdNewsListBundle);
	NewsRequest::AddPath(&ask, path);
	_Ask(&ask);
}


void
NewsWindow::_AskArticles(const NewsPath& path)
{
	BMessage ask(kMsgNewsAsk);
	ask.AddInt32("command", kCmdNewsListArticles);
	NewsRequest::AddPath(&ask, path);
	_Ask(&ask);
}


// #pragma mark - replies


void
NewsWindow::_Reply(BMessage* message)
{
	// A missing token reads as 0, which finds nothing, as tokens start at 1. An unknown token is
	// dropped without a word.
	auto found = fPending.find(message->GetInt32("token", 0));
	if (found == fPending.end())
		return;
	// Copied before the erase, which would leave a reference into the map dangling.
	Pending pending = found->second;
	fPending.erase(found);
	switch (message->what) {
		case kHLNewsBoard:
			_ShowBoard(message);
			break;
		case kHLNewsListing:
			_ShowListing(message, pending);
			break;
		case kHLNewsArticles:
			_ShowArticles(message, pending);
			break;
		case kHLNewsArticle:
			_ShowArticle(message, pending);
			break;
		case kHLNewsDone:
			_Done(pending);
			break;
		// What remains of the codes let through by MessageReceived is kHLTaskError and
		// kHLNoAnswer.
		default:
			_Refused(message, pending);
			break;
	}
}


void
NewsWindow::_ShowBoard(BMessage* message)
{
	fBoard->SetText(message->GetString("text", ""));
	_SetStatus(fBoardStatus, "");
}


// Newest first, as the server keeps the board.
void
NewsWindow::_AddPost(BMessage* message)
{
	const char* text = message->GetString("text", "");
	// An empty post changes neither the board nor the unread count.
	if (text[0] == '\0')
		return;
	fBoard->Insert(0, text, (int32)strlen(text));
	if (!IsActive())
		fUnread.Add(this, 1);
}


void
NewsWindow::_ShowListing(BMessage* message, const Pending& pending)
{
	// Puts a listing into the flat outline. An empty path is the top level and replaces
	// everything; any other path replaces only the rows under its own bundle.
	int32 at = -1;
	NewsOutlineItem* parent = nullptr;
	if (!pending.path.empty()) {
		at = _OutlineIndex(pending.path);
		// The bundle's row may have gone while the answer was on its way.
		if (at < 0)
			return;
		parent = static_cast<NewsOutlineItem*>(fOutline->ItemAt(at));
		// Old rows go first, so listing an open bundle again does not double them. Bundles opened
		// further down lose their rows as well.
		_Close(at);
		parent->SetOpen(true);
		fOutline->InvalidateItem(at);
	} else
		EmptyList(fOutline);
	BList items;
	const char* name;
	for (int32 i = 0; message->FindString("name", i, &name) == B_OK; i++) {
		const void* raw;
		ssize_t size;
		// Each entry needs both its name to show and its raw bytes; the list ends at the first one
		// without them.
		if (message->FindData("rawname", B_RAW_TYPE, i, &raw, &size) != B_OK)
			break;
		NewsPath path = pending.path;
		// The size goes along with the bytes, as raw data need not end in a zero byte.
		path.emplace_back((const char*)raw, (size_t)size);
		int32 kind = 0;
		int32 count = 0;
		message->FindInt32("kind", i, &kind);
		message->FindInt32("count", i, &count);
		// Kind 2 is a bundle, and any other kind is taken as a category.
		items.AddItem(new NewsOutlineItem(name, path, kind == 2, count));
	}
	// At the top level at is -1, so rows go in from 0; for a bundle in row 3 they go in from row
	// 4, right below it.
	fOutline->AddList(&items, at + 1);
	// Unreadable entries are reported before emptiness, since a listing can look empty because of
	// them. An empty top level gets no message.
	if (message->GetInt32("unreadable", 0) > 0)
		_SetStatus(fArticleStatus, kUnreadableListing);
	else if (items.IsEmpty() && parent != nullptr)
		_SetStatus(fArticleStatus, kEmptyBundle);
	else
		_SetStatus(fArticleStatus, "");
}


void
NewsWindow::_ShowArticles(BMessage* message, const Pending& pending)
{
	// If another category was selected after the request, these articles belong to the former one
	// and are dropped.
	if (!fHasCategory || pending.path != fCategory)
		return;
	// The two vectors run in parallel: position i of each describes the message's article i.
	std::vector<uint32> ids;
	std::vector<uint32> parents;
	int32 value;
	for (int32 i = 0; message->FindInt32("id", i, &value) == B_OK; i++) {
		int32 parent = 0;
		message->FindInt32("parent", i, &parent);
		ids.push_back((uint32)value);
		parents.push_back((uint32)parent);
	}
	std::vector<NewsThreads::Row> rows = NewsThreads::Build(ids, parents);
	BList items;
	for (const NewsThreads::Row& row : rows) {
		// Rows come in display order, while index is the article's place in the message. A row
		// with index 5 takes the sixth title, poster and date.
		int32 index = (int32)row.index;
		const char* title = "";
		const char* poster = "";
		int64 date = 0;
		message->FindString("title", index, &title);
		message->FindString("poster", index, &poster);
		message->FindInt64("date", index, &date);
		items.AddItem(new NewsArticleItem(ids[row.index], row.depth, title, poster,
			(time_t)date));
	}
	EmptyList(fArticles);
	fArticles->AddList(&items);
	_SetStatus(fArticleStatus, message->GetInt32("unreadable", 0) > 0
		? kUnreadableArticles : "");
	// Reloading can leave the list without a selection while fArticleID still holds, so the
	// buttons are checked again.
	_UpdateButtons();
}


void
NewsWindow::_ShowArticle(BMessage* message, const Pending& pending)
{
	// Both must match: clicking quickly from one article to the next must not show the first one's
	// text under the second.
	if (pending.id != fArticleID || pending.path != fCategory)
		return;
	if (message->GetBool("missing", false)) {
		// The row stays in the list; only the article shown is emptied.
		fArticleHeader->SetText("");
		fArticle->SetText("");
		_SetStatus(fArticleStatus, kArticleGone);
		return;
	}
	BString header(message->GetString("title", ""));
	header << " — " << message->GetString("poster", "");
	BString date = NewsArticleItem::FormatDate((time_t)message->GetInt64("date", 0));
	if (!date.IsEmpty())
		header << ", " << date;
	fArticleHeader->SetText(header.String());
	fArticle->SetText(message->GetString("text", ""));
	_SetStatus(fArticleStatus, "");
}


// A success without a field: what changed is asked for again, as no server tells.
void
NewsWindow::_Done(const Pending& pending)
{
	switch (pending.command) {
		case kCmdNewsPostArticle:
		case kCmdNewsDeleteArticle:
			// The threads are loaded again only if their category is still the selected one.
			if (fHasCategory && pending.path == fCategory)
				_AskArticles(fCategory);
			if (pending.command == kCmdNewsDeleteArticle && pending.id == fArticleID) {
				// Clearing the ID also makes a late answer with the deleted article's text fail
				// the check in _ShowArticle.
				fArticleID = 0;
				fArticleHeader->SetText("");
				fArticle->SetText("");
			}
			break;
		case kCmdNewsDeleteItem:
			// The parent is listed again: deleting {A, B} lists {A}, and deleting {A} lists the
			// top level. An item's path holds at least its own name, so end() - 1 exists.
			_AskListing(NewsPath(pending.path.begin(), pending.path.end() - 1));
			break;
		case kCmdNewsNewBundle:
		case kCmdNewsNewCategory:
			// Here the path is the bundle that received the new entry, and _ShowListing opens it
			// if it was closed.
			_AskListing(pending.path);
			break;
		default:
			break;
	}
}


void
NewsWindow::_Refused(BMessage* message, const Pending& pending)
{
	BString error(message->GetString("error", "The server refused the request."));
	if (message->what == kHLNoAnswer)
		error.SetToFormat("The server did not answer: %s.", message->GetString("what", ""));
	// The error goes to the tab whose command failed.
	bool board = pending.command == kCmdBoard || pending.command == kCmdPost;
	_SetStatus(board ? fBoardStatus : fArticleStatus, error.String());
}


// #pragma mark - the outline and the threads


void
NewsWindow::_OutlineSelected()
{
	NewsOutlineItem* item = _SelectedItem();
	// With the ID and lists cleared first, nothing of the former selection stays on view while the
	// new one loads.
	fArticleID = 0;
	fArticleHeader->SetText("");
	fArticle->SetText("");
	EmptyList(fArticles);
	if (item == nullptr || item->IsBundle()) {
		fHasCategory = false;
		// An open bundle has its rows already, so only a closed one is asked for.
		if (item != nullptr && !item->IsOpen())
			_AskListing(item->Path());
	} else {
		fHasCategory = true;
		// fCategory counts only while fHasCategory is true; selecting a bundle leaves the old path
		// in it.
		fCategory = item->Path();
		_AskArticles(fCategory);
	}
	_UpdateButtons();
}


void
NewsWindow::_OutlineInvoked()
{
	int32 index = fOutline->CurrentSelection();
	NewsOutlineItem* item = _SelectedItem();
	if (item == nullptr || !item->IsBundle())
		return;
	if (item->IsOpen()) {
		_Close(index);
		item->SetOpen(false);
		fOutline->InvalidateItem(index);
	} else
		_AskListing(item->Path());
}


// Removes what lies under the item at index.
void
NewsWindow::_Close(int32 index)
{
	NewsOutlineItem* item = static_cast<NewsOutlineItem*>(fOutline->ItemAt(index));
	while (true) {
		// Each removal moves the next row up to index + 1, so the index stays put. With levels 0,
		// 1, 2, 1, 0 and index 0, three rows go and the second level 0 row ends the loop.
		NewsOutlineItem* next = static_cast<NewsOutlineItem*>(fOutline->ItemAt(index + 1));
		if (next == nullptr || next->Level() <= item->Level())
			break;
		delete fOutline->RemoveItem(index + 1);
	}
}


int32
NewsWindow::_OutlineIndex(const NewsPath& path) const
{
	for (int32 i = 0; i < fOutline->CountItems(); i++) {
		// Whole paths are compared, as two bundles can hold entries of the same name.
		if (static_cast<NewsOutlineItem*>(fOutline->ItemAt(i))->Path() == path)
			return i;
	}
	return -1;
}


NewsOutlineItem*
NewsWindow::_SelectedItem() const
{
	// Without a selection the index is -1, for which ItemAt gives null; callers must check for it.
	// The cast relies on the outline holding nothing but NewsOutlineItem.
	return static_cast<NewsOutlineItem*>(fOutline->ItemAt(fOutline->CurrentSelection()));
}


NewsPath
NewsWindow::_TargetBundle() const
{
	NewsOutlineItem* item = _SelectedItem();
	// With nothing selected, new entries go to the top level.
	if (item == nullptr)
		return NewsPath();
	if (item->IsBundle())
		return item->Path();
	// A category cannot hold entries, so its parent is used: {A, B} gives {A}.
	return NewsPath(item->Path().begin(), item->Path().end() - 1);
}


void
NewsWindow::_ArticleSelected()
{
	NewsArticleItem* item = dynamic_cast<NewsArticleItem*>(
		fArticles->ItemAt(fArticles->CurrentSelection()));
	// Set before _UpdateButtons and the request, which both depend on the new selection.
	fArticleID = item != nullptr ? item->ID() : 0;
	fArticleHeader->SetText("");
	fArticle->SetText("");
	_UpdateButtons();
	if (item == nullptr || !fHasCategory)
		return;
	BMessage ask(kMsgNewsAsk);
	ask.AddInt32("command", kCmdNewsGetArticle);
	ask.AddInt32("id", (int32)item->ID());
	NewsRequest::AddPath(&ask, fCategory);
	_Ask(&ask);
}


// #pragma mark - commands


void
NewsWindow::_OpenPostWindow(const char* title, uint32 command, uint32 parent,
	const char* subject)
{
	// An article needs a category to go into; a board post does not.
	if (command == kCmdNewsPostArticle && !fHasCategory)
		return;
	// The dialog sends this back to this window, where _Ask gives it a token. It carries the path
	// of now, so selecting another category while writing does not redirect the article.
	BMessage request(kMsgSendAsk);
	request.AddInt32("command", (int32)command);
	if (command == kCmdNewsPostArticle) {
		// A parent of 0 starts a new thread.
		request.AddInt32("parent", (int32)parent);
		NewsRequest::AddPath(&request, fCategory);
	}
	(new NewsPostWindow(Beside(this, 440, 300), title, BMessenger(this), request,
		subject))->Show();
}


void
NewsWindow::_OpenNameWindow(const char* title, uint32 command)
{
	BMessage request(kMsgSendAsk);
	request.AddInt32("command", (int32)command);
	NewsRequest::AddPath(&request, _TargetBundle());
	(new NewsNameWindow(Beside(this, 320, 90), title, BMessenger(this), request))->Show();
}


void
NewsWindow::_AskDelete()
{
	BMessage confirm(kMsgConfirmDelete);
	BString question;
	NewsArticleItem* article = dynamic_cast<NewsArticleItem*>(
		fArticles->ItemAt(fArticles->CurrentSelection()));
	NewsOutlineItem* item = _SelectedItem();
	// A selected article goes before its category, which is still selected in the outline.
	// _UpdateButtons follows the same order when it picks the privilege.
	if (article != nullptr && fHasCategory) {
		confirm.AddInt32("command", kCmdNewsDeleteArticle);
		confirm.AddInt32("id", (int32)article->ID());
		NewsRequest::AddPath(&confirm, fCategory);
		question << "Delete the article " << Quoted(article->Title()) << " and its replies?";
	} else if (item != nullptr) {
		confirm.AddInt32("command", kCmdNewsDeleteItem);
		NewsRequest::AddPath(&confirm, item->Path());
		if (item->IsBundle())
			question << "Delete the bundle " << Quoted(item->Text()) << " and all it holds?";
		else {
			question << "Delete the category " << Quoted(item->Text())
				<< " and all its articles?";
		}
	} else
		return;
	BAlert* alert = new BAlert("Delete", question.String(), "Cancel", "Delete");
	alert->SetShortcut(0, B_ESCAPE);
	// Go with an invoker returns at once, and the answer arrives later as kMsgConfirmDelete. The
	// target is already in the message, so it is the item named in the question that gets deleted,
	// whatever is selected by then.
	alert->Go(new BInvoker(new BMessage(confirm), BMessenger(this)));
}


void
NewsWindow::_UpdateButtons()
{
	NewsOutlineItem* item = _SelectedItem();
	// Both are needed, since reloading the threads can drop the selection and leave the ID.
	bool article = fArticleID != 0 && fArticles->CurrentSelection() >= 0;
	fPostBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kPostNews));
	fNewBundleBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kCreateBundles));
	fNewCategoryBtn->SetEnabled(fPrivileges.May(AccessPrivileges::kCreateCategories));
	fNewArticleBtn->SetEnabled(fHasCategory && fPrivileges.May(AccessPrivileges::kPostNews));
	fReplyBtn->SetEnabled(article && fPrivileges.May(AccessPrivileges::kPostNews));
	// Stays false when nothing is selected, so Delete is then disabled whatever the privileges.
	bool mayDelete = false;
	if (article)
		mayDelete = fPrivileges.May(AccessPrivileges::kDeleteArticles);
	else if (item != nullptr) {
		mayDelete = fPrivileges.May(item->IsBundle() ? AccessPrivileges::kDeleteBundles
			: AccessPrivileges::kDeleteCategories);
	}
	fDeleteBtn->SetEnabled(mayDelete);
}


void
NewsWindow::_SetStatus(BStringView* view, const char* text)
{
	view->SetText(text);
}
