/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef NEWS_OUTLINE_ITEM_H
#define NEWS_OUTLINE_ITEM_H

#include <StringItem.h>
#include <String.h>
#include <SupportDefs.h>

#include "NewsPath.h"

// A bundle or a category in the News window's outline, indented by its level; a bundle has
// a triangle that points down while it is open. The path holds the server's bytes of each
// name down to this one, for the requests that name it.
class NewsOutlineItem : public BStringItem {
public:
	NewsOutlineItem(const char* name, const NewsPath& path, bool bundle, int32 count);

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// The name, and whether it is an open or closed bundle or a category of how many.
	BString AccessibleName() const override;

	const NewsPath& Path() const { return fPath; }
	bool IsBundle() const { return fBundle; }
	// Bundles and categories inside a bundle, articles in a category.
	int32 Count() const { return fCount; }
	uint32 Level() const { return (uint32)fPath.size() - 1; }
	bool IsOpen() const { return fOpen; }
	void SetOpen(bool open) { fOpen = open; }

private:
	NewsPath fPath;
	bool fBundle;
	int32 fCount;
	bool fOpen;
};

#endif // NEWS_OUTLINE_ITEM_H
