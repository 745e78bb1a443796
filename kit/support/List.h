/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _BE_LIST_H
#define _BE_LIST_H

#include <vector>

#include <SupportDefs.h>

// An ordered list of untyped pointers; it never owns what they point to.
class BList {
public:
	BList(int32 count = 20);

	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool RemoveItem(void* item);
	void* RemoveItem(int32 index);
	void MakeEmpty() { fItems.clear(); }

	void* ItemAt(int32 index) const;
	void* FirstItem() const { return ItemAt(0); }
	void* LastItem() const { return ItemAt(CountItems() - 1); }
	int32 IndexOf(void* item) const;
	bool HasItem(void* item) const { return IndexOf(item) >= 0; }
	int32 CountItems() const { return (int32)fItems.size(); }
	bool IsEmpty() const { return fItems.empty(); }

	// The comparator gets pointers to two elements (void**), as qsort would.
	void SortItems(int (*compareFunc)(const void*, const void*));

private:
	std::vector<void*> fItems;
};

#endif // _BE_LIST_H
