/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The fields of the message board's and the threaded news' requests. Each
 * builder adds exactly the fields its request carries, so that the parameter
 * count and the lengths agree with what is sent: some servers close the
 * connection otherwise. Texts are given in the server's encoding already.
 */
#ifndef NEWS_REQUEST_H
#define NEWS_REQUEST_H

#include <string>

#include <SupportDefs.h>

#include "NewsPath.h"

class BMessage;
class TextEncoding;
class TransactionWriter;

enum NewsCommand : uint32 {
	kCmdNewsListBundle = 370,
	kCmdNewsListArticles = 371,
	kCmdNewsDeleteItem = 380,
	kCmdNewsNewBundle = 381,
	kCmdNewsNewCategory = 382,
	kCmdNewsGetArticle = 400,
	kCmdNewsPostArticle = 410,
	kCmdNewsDeleteArticle = 411
};

enum NewsField : uint16 {
	kFieldNewsBundleName = 201,
	kFieldNewsCategoryName = 322,
	kFieldNewsListEntry = 323,
	kFieldNewsArticleList = 321,
	kFieldNewsPath = 325,
	kFieldNewsArticleID = 326,
	kFieldNewsFlavour = 327,
	kFieldNewsTitle = 328,
	kFieldNewsPoster = 329,
	kFieldNewsDate = 330,
	kFieldNewsText = 333,
	kFieldNewsFlags = 334,
	kFieldNewsParent = 335,
	kFieldNewsDeleteReplies = 337
};

class NewsRequest {
public:
	// 103: the text, cut to what one field holds.
	static void PostBoard(TransactionWriter* writer, const std::string& text);
	// 370: no path lists the root.
	static void ListBundle(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& path);
	// 371: the path always goes, as a server may never answer without it.
	static void ListArticles(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& category);
	// 400.
	static void GetArticle(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& category, uint32 id);
	// 410: parent 0 starts a thread.
	static void PostArticle(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& category, uint32 parent, const std::string& title,
		const std::string& text);
	// 411, the replies with it.
	static void DeleteArticle(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& category, uint32 id);
	// 380: a bundle or a category.
	static void DeleteItem(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& path);
	// 381: terminated adds the zero byte a server that does not end the name
	// itself needs; another keeps that byte as part of the name.
	static void NewBundle(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& parent, const std::string& name, bool terminated);
	// 382.
	static void NewCategory(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& parent, const std::string& name);

	// Whether the path's names, each cut as a request cuts it, all fit the path field: a
	// request that left some out would name another bundle or category.
	static bool FitsPath(const NewsPath& path, const TextEncoding& encoding);
	// A path in a message as "path", one B_RAW_TYPE entry per name, and back.
	static void AddPath(BMessage* message, const NewsPath& path);
	static NewsPath PathOf(const BMessage& message);

private:
	// Nothing for an empty path. A name is cut to what its length byte can
	// say, between two characters of the encoding, and the field to what its
	// length can.
	static void _AddPath(TransactionWriter* writer, const TextEncoding& encoding,
		const NewsPath& path);
	static void _AddText(TransactionWriter* writer, uint16 field, const std::string& text);
};

#endif // NEWS_REQUEST_H
