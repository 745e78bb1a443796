/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <List.h>

#include <algorithm>

// Keeps untyped pointers in a vector and checks indexes before use, so a bad index gives false or
// null and changes nothing. Removal and insertion shift the later items, which changes their
// indexes. The count given here only reserves room; the list starts empty.
BList::BList(int32 count)
{
	fItems.reserve(count > 0 ? (size_t)count : 0);
}

bool
BList::AddItem(void* item)
{
	fItems.push_back(item);
	return true;
}

bool
BList::AddItem(void* item, int32 index)
{
	// An index equal to the count is allowed and appends.
	if (index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}

// Removes the first match only; duplicates further on stay.
bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	fItems.erase(fItems.begin() + index);
	return true;
}

void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	void* item = fItems[(size_t)index];
	fItems.erase(fItems.begin() + index);
	return item;
}

// A stored null pointer looks the same as a bad index here.
void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[(size_t)index];
}

int32
BList::IndexOf(void* item) const
{
	auto it = std::find(fItems.begin(), fItems.end(), item);
	return it == fItems.end() ? -1 : (int32)(it - fItems.begin());
}

void
BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	// Items that compare equal keep their order. The comparator gets the addresses of the lambda's
	// parameters, valid only during the call.
	std::stable_sort(fItems.begin(), fItems.end(), [compareFunc](void* a, void* b) {
		return compareFunc(&a, &b) < 0;
	});
}
