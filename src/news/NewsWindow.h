/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The news of one connection: the message board in one tab, threaded news in the other
 * (the bundles and categories as an outline, each level asked for when it is opened; the
 * selected category's threads; the selected article). The window asks for nothing itself:
 * it sends kMsgNewsAsk to its controller, with a token of its own, and gets each reply back
 * with that token, so that it knows what the reply is about. Closing hides the window; it
 * goes with its connection. New board posts are counted in the title while the window is
 * not the active one.
 */
#ifndef NEWS_WINDOW_H
#define NEWS_WINDOW_H

#include <map>

#include <Messenger.h>
#include <String.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "NewsPath.h"
#include "UnreadTitle.h"
#include "WindowMessages.h"

class BButton;
class BListView;
class BStringView;
class BTabView;
class BTextView;
class NewsOutlineItem;

class NewsWindow : public BWindow {
public:
	NewsWindow(BRect frame, const BMessenger& controller);
	virtual ~NewsWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void WindowActivated(bool active) override;
	// Shows the window, asking for the board and the root the first time.
	void Open();

private:
	enum {
		kMsgPost = 'nwpt',
		kMsgOutlineSelected = 'nwos',
		kMsgOutlineInvoked = 'nwoi',
		kMsgArticleSelected = 'nwas',
		kMsgNewArticle = 'nwna',
		kMsgReply = 'nwre',
		kMsgDelete = 'nwde',
		kMsgNewBundle = 'nwnb',
		kMsgNewCategory = 'nwnc',
		kMsgConfirmDelete = 'nwcd',
		kMsgSendAsk = 'nwsa'
	};

	struct Pending {
		uint32 command;
		NewsPath path;
		uint32 id;
	};

	void _BuildBoardTab(BTabView* tabs);
	void _BuildArticlesTab(BTabView* tabs);

	int32 _Ask(BMessage* ask);
	void _AskListing(const NewsPath& path);
	void _AskArticles(const NewsPath& path);

	void _Reply(BMessage* message);
	void _ShowBoard(BMessage* message);
	void _AddPost(BMessage* message);
	void _ShowListing(BMessage* message, const Pending& pending);
	void _ShowArticles(BMessage* message, const Pending& pending);
	void _ShowArticle(BMessage* message, const Pending& pending);
	void _Done(const Pending& pending);
	void _Refused(BMessage* message, const Pending& pending);

	void _OutlineSelected();
	void _OutlineInvoked();
	void _Close(int32 index);
	int32 _OutlineIndex(const NewsPath& path) const;
	NewsOutlineItem* _SelectedItem() const;
	// The bundle new bundles and categories go into: the selected one, the selected
	// category's, or the root.
	NewsPath _TargetBundle() const;
	void _ArticleSelected();
	void _OpenPostWindow(const char* title, uint32 command, uint32 parent, const char* subject);
	void _OpenNameWindow(const char* title, uint32 command);
	void _AskDelete();
	void _UpdateButtons();
	void _SetStatus(BStringView* view, const char* text);

	BMessenger fController;
	UnreadTitle fUnread;
	AccessPrivileges fPrivileges;
	bool fOpened;
	BTabView* fTabs;
	BTextView* fBoard;
	BStringView* fBoardStatus;
	BButton* fPostBtn;
	BListView* fOutline;
	BListView* fArticles;
	BStringView* fArticleHeader;
	BTextView* fArticle;
	BStringView* fArticleStatus;
	BButton* fNewBundleBtn;
	BButton* fNewCategoryBtn;
	BButton* fNewArticleBtn;
	BButton* fReplyBtn;
	BButton* fDeleteBtn;
	// The category whose articles are shown, and the article.
	NewsPath fCategory;
	bool fHasCategory;
	uint32 fArticleID;
	std::map<int32, Pending> fPending;
	int32 fNextToken;
};

#endif // NEWS_WINDOW_H
