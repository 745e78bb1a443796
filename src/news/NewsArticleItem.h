/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef NEWS_ARTICLE_ITEM_H
#define NEWS_ARTICLE_ITEM_H

#include <ctime>

#include <ListItem.h>
#include <String.h>
#include <SupportDefs.h>

// One article of a category's threads: its title indented by its depth in the thread, the
// poster and the date in columns at the right.
class NewsArticleItem : public BListItem {
public:
	NewsArticleItem(uint32 id, uint32 depth, const char* title, const char* poster,
		time_t date);

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;
	// Title, poster and date, and whether it is a reply.
	BString AccessibleName() const override;

	uint32 ID() const { return fID; }
	uint32 Depth() const { return fDepth; }
	const char* Title() const { return fTitle.String(); }
	const char* Poster() const { return fPoster.String(); }

	// The date as the window shows it, in local time; "" for none.
	static BString FormatDate(time_t date);

private:
	uint32 fID;
	uint32 fDepth;
	BString fTitle;
	BString fPoster;
	time_t fDate;
};

#endif // NEWS_ARTICLE_ITEM_H
