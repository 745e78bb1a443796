/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A category's list of articles (the one field 321 of a 371 reply): u32 0,
 * u32 article count, the list's name and description (a length byte and the
 * bytes each), then for each article u32 ID, the 8-byte date, u32 parent ID,
 * u32 flags, u16 flavour count, a length byte and the title, a length byte
 * and the poster, and per flavour a length byte, its name and a u16 size.
 *
 * Every length is checked against what is left before it is read, and the
 * count is believed only as far as the bytes bear it out.
 */
#ifndef NEWS_ARTICLE_LIST_H
#define NEWS_ARTICLE_LIST_H

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include <SupportDefs.h>

class NewsArticleList {
public:
	struct Article {
		uint32 id = 0;
		uint32 parent = 0;
		// Valid only with hasDate.
		time_t date = 0;
		bool hasDate = false;
		// The first flavour's size: the text's length in bytes.
		uint16 size = 0;
		// The server's bytes.
		std::string title;
		std::string poster;
	};

	// False when the field is too short for its own header, or runs out
	// before the articles its count announces; the articles read whole
	// until then are kept either way.
	bool Parse(const uint8* data, size_t length);

	std::vector<Article> articles;

private:
	class Cursor;
	static bool _ReadArticle(Cursor* cursor, Article* article);
};

#endif // NEWS_ARTICLE_LIST_H
