/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A category's articles as threads, built from each article's parent alone:
 * a server's previous and next links may follow its directory rather than
 * the thread. Threads keep the order of their first article in the list, and
 * replies the order they were listed in, each under its parent. An article
 * whose parent is not listed (deleted without its replies), is itself, or
 * lies on a loop of parents starts a thread of its own.
 */
#ifndef NEWS_THREADS_H
#define NEWS_THREADS_H

#include <cstddef>
#include <vector>

#include <SupportDefs.h>

class NewsThreads {
public:
	struct Row {
		// Into the list given.
		size_t index;
		// 0 for the first article of a thread.
		uint32 depth;
	};

	// ids[i] and parents[i] are the list's i-th article; one row per article.
	static std::vector<Row> Build(const std::vector<uint32>& ids,
		const std::vector<uint32>& parents);
};

#endif // NEWS_THREADS_H
