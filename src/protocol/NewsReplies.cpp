/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsReplies.h"

#include <string>

#include <Message.h>
#include <String.h>
#include <TypeConstants.h>

#include "HotlineDate.h"
#include "HotlineProtocol.h"
#include "NewsArticleList.h"
#include "NewsListEntry.h"
#include "NewsRequest.h"
#include "TextEncoding.h"


// Turns the fields of a news reply into fields of a BMessage. Each reader walks the transaction's
// parameters with a lambda that returns true for every field, used or not. Listings and article
// lists are first parsed by NewsListEntry and NewsArticleList and become repeated fields, while
// the text of the board or of an article goes through Lines(). The readers only add to the message
// and leave its what alone, so the caller sets that and passes a message without these fields.
void
NewsReplies::ReadBoard(const TransactionReader::Transaction& transaction,
	TextEncoding* encoding, BMessage* message)
{
	BString text;
	transaction.IterateParams([&](uint16 type, const uint8* data, uint16 length) {
		if (type == kFieldData)
			text = Lines(encoding, data, length);
		return true;
	});
	message->AddString("text", text);
}


void
NewsReplies::ReadListing(const TransactionReader::Transaction& transaction,
	TextEncoding* encoding, BMessage* message)
{
	int32 unreadable = 0;
	transaction.IterateParams([&](uint16 type, const uint8* data, uint16 length) {
		if (type != kFieldNewsListEntry)
			return true;
		NewsListEntry entry;
		if (!entry.Parse(data, length)) {
			// A refused entry adds nothing but this count, and the walk goes on to the next field.
			unreadable++;
			return true;
		}
		message->AddString("name", encoding->Decode(entry.name.data(), entry.name.size()));
		// The last argument says that the items are not of one fixed size, as names differ in
		// length.
		message->AddData("rawname", B_RAW_TYPE, entry.name.data(), (ssize_t)entry.name.size(),
			false);
		message->AddInt32("kind", entry.kind);
		message->AddInt32("count", entry.count);
		return true;
	});
	message->AddInt32("unreadable", unreadable);
}


void
NewsReplies::ReadArticles(const TransactionReader::Transaction& transaction,
	TextEncoding* encoding, BMessage* message)
{
	int32 unreadable = 0;
	transaction.IterateParams([&](uint16 type, const uint8* data, uint16 length) {
		if (type != kFieldNewsArticleList)
			return true;
		NewsArticleList list;
		// No return here: the articles read before the field broke off are still reported.
		// "unreadable" counts such fields, not the articles lost in them.
		if (!list.Parse(data, length))
			unreadable++;
		for (const NewsArticleList::Article& article : list.articles) {
			message->AddInt32("id", (int32)article.id);
			message->AddInt32("parent", (int32)article.parent);
			message->AddString("title", encoding->Decode(article.title.data(),
				article.title.size()));
			message->AddString("poster", encoding->Decode(article.poster.data(),
				article.poster.size()));
			// An article without a date still adds a 0, so that the i-th "date" belongs to the
			// i-th "id".
			message->AddInt64("date", article.hasDate ? (int64)article.date : 0);
			message->AddInt32("size", article.size);
		}
		return true;
	});
	message->AddInt32("unreadable", unreadable);
}


void
NewsReplies::ReadArticle(const TransactionReader::Transaction& transaction,
	TextEncoding* encoding, BMessage* message)
{
	bool any = false;
	transaction.IterateParams([&](uint16 type, const uint8* data, uint16 length) {
		time_t date;
		switch (type) {
			case kFieldNewsTitle:
				message->AddString("title", encoding->Decode(data, length));
				break;
			case kFieldNewsPoster:
				message->AddString("poster", encoding->Decode(data, length));
				break;
			case kFieldNewsDate:
				// A date that does not decode adds no "date", but the article still counts as
				// present.
				if (HotlineDate::Decode(data, length, &date))
					message->AddInt64("date", (int64)date);
				break;
			case kFieldNewsParent:
				// The parent is taken in 2 or 4 bytes; with any other length "parent" is left out.
				if (length == 2 || length == 4) {
					message->AddInt32("parent", (int32)(length == 2 ? HotlineRead16(data)
						: HotlineRead32(data)));
				}
				break;
			case kFieldNewsText:
				message->AddString("text", Lines(encoding, data, length));
				break;
			default:
				// Returns before any is set, so a reply holding only fields not listed above is
				// reported as missing.
				return true;
		}
		any = true;
		return true;
	});
	if (!any)
		message->AddBool("missing", true);
}


BString
NewsReplies::Lines(TextEncoding* encoding, const uint8* data, size_t length)
{
	std::string text;
	// Line ends are only replaced or shortened, so the result never outgrows the input.
	text.reserve(length);
	for (size_t i = 0; i < length; i++) {
		if (data[i] != '\r') {
			text.push_back((char)data[i]);
			continue;
		}
		text.push_back('\n');
		// Skips the LF of a CR LF, so that "a\r\nb\r\rc" becomes "a\nb\n\nc". The bound comes
		// first, as a CR may be the last byte.
		if (i + 1 < length && data[i + 1] == '\n')
			i++;
	}
	return encoding->Decode(text.data(), text.size());
}
