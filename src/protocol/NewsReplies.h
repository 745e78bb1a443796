/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The news replies and notices read into the fields of their notifications
 * (listed in HotlineProtocol.h beside each). Texts are decoded in the
 * connection's encoding; raw names are kept beside the decoded ones, as the
 * requests that name a bundle or a category send the server's bytes back.
 * A field whose lengths lie is counted in "unreadable", never read past.
 */
#ifndef NEWS_REPLIES_H
#define NEWS_REPLIES_H

#include <cstddef>

#include <SupportDefs.h>

#include "TransactionReader.h"

class BMessage;
class BString;
class TextEncoding;

// What a session posts about news; each reply carries "request", its request's number.
enum NewsNotification : uint32 {
	kHLNewsBoard = 'HLnb',		// "text": the board (101)
	kHLNewsPosted = 'HLnp',		// "text": a new post on the board (102), unasked
	kHLNewsListing = 'HLnl',	// a bundle's listing (370); see ReadListing()
	kHLNewsArticles = 'HLnt',	// a category's articles (371); see ReadArticles()
	kHLNewsArticle = 'HLnr',	// an article (400); see ReadArticle()
	kHLNewsDone = 'HLnd'		// an empty success: a post, a deletion, a new item
};

class NewsReplies {
public:
	// 101 reply and 102: "text".
	static void ReadBoard(const TransactionReader::Transaction& transaction,
		TextEncoding* encoding, BMessage* message);
	// 370 reply: per entry "name", "rawname" (B_RAW_TYPE), "kind", "count";
	// "unreadable".
	static void ReadListing(const TransactionReader::Transaction& transaction,
		TextEncoding* encoding, BMessage* message);
	// 371 reply: per article "id", "parent", "title", "poster", "date"
	// (int64, 0 for none), "size"; "unreadable".
	static void ReadArticles(const TransactionReader::Transaction& transaction,
		TextEncoding* encoding, BMessage* message);
	// 400 reply: "title", "poster", "date", "parent", "text"; "missing" for
	// an empty success, as one server answers for an article that is gone.
	static void ReadArticle(const TransactionReader::Transaction& transaction,
		TextEncoding* encoding, BMessage* message);

	// The text decoded, each CR LF, CR or LF made one line feed.
	static BString Lines(TextEncoding* encoding, const uint8* data, size_t length);
};

#endif // NEWS_REPLIES_H
