/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Arbitrary bytes as a category's article list (the field 321): counts, lengths and flavour
// counts that may lie, parents that may loop. What is read is built into threads, as the
// News window does with a listing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NewsArticleList.h"
#include "NewsThreads.h"


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 65535)
		return 0;
	NewsArticleList list;
	list.Parse(data, size);
	std::vector<uint32> ids;
	std::vector<uint32> parents;
	for (const NewsArticleList::Article& article : list.articles) {
		ids.push_back(article.id);
		parents.push_back(article.parent);
	}
	std::vector<NewsThreads::Row> rows = NewsThreads::Build(ids, parents);
	return rows.size() == ids.size() ? 0 : 1;
}
