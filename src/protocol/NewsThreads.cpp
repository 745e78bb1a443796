/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsThreads.h"

#include <unordered_map>


namespace {

const size_t kNone = (size_t)-1;

}	// namespace


std::vector<NewsThreads::Row>
NewsThreads::Build(const std::vector<uint32>& ids, const std::vector<uint32>& parents)
{
	size_t count = ids.size();
	std::unordered_map<uint32, size_t> byId;
	byId.reserve(count);
	for (size_t i = 0; i < count; i++)
		byId.emplace(ids[i], i);

	// Children as linked lists in list order: first child, next sibling.
	std::vector<size_t> firstChild(count, kNone);
	std::vector<size_t> lastChild(count, kNone);
	std::vector<size_t> nextSibling(count, kNone);
	std::vector<bool> hasParent(count, false);
	for (size_t i = 0; i < count; i++) {
		auto parent = parents[i] != 0 ? byId.find(parents[i]) : byId.end();
		if (parent == byId.end() || parent->second == i)
			continue;
		size_t p = parent->second;
		hasParent[i] = true;
		if (lastChild[p] == kNone)
			firstChild[p] = i;
		else
			nextSibling[lastChild[p]] = i;
		lastChild[p] = i;
	}

	std::vector<Row> rows;
	rows.reserve(count);
	std::vector<bool> placed(count, false);
	std::vector<Row> stack;
	auto walk = [&](size_t root) {
		stack.push_back(Row {root, 0});
		while (!stack.empty()) {
			Row row = stack.back();
			stack.pop_back();
			if (placed[row.index])
				continue;
			placed[row.index] = true;
			rows.push_back(row);
			// Pushed last first, so that the first child comes out next.
			std::vector<size_t> children;
			for (size_t c = firstChild[row.index]; c != kNone; c = nextSibling[c])
				children.push_back(c);
			for (auto c = children.rbegin(); c != children.rend(); ++c)
				stack.push_back(Row {*c, row.depth + 1});
		}
	};
	for (size_t i = 0; i < count; i++) {
		if (!hasParent[i])
			walk(i);
	}
	// What is left hangs from a loop of parents.
	for (size_t i = 0; i < count; i++) {
		if (!placed[i])
			walk(i);
	}
	return rows;
}
