/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsRequest.h"

#include <algorithm>
#include <vector>

#include <Message.h>
#include <TypeConstants.h>

#include "HotlineProtocol.h"
#include "TextEncoding.h"
#include "TransactionWriter.h"


namespace {

// Writes the fields of the news requests to a TransactionWriter and carries paths through
// messages. The builders that name a place begin with _AddPath() and then add IDs and texts;
// _AddText() and _AddPath() keep every field within what its 16-bit length can say. _AddPath()
// stops at the first name that does not fit and reports nothing, and the builders do not call
// FitsPath(), so a caller has to ask it beforehand. FitsPath() and _AddPath() must go on counting
// sizes in the same way.
const size_t kMaxNameLength = 255;
const size_t kMaxFieldSize = 65535;
const char kFlavour[] = "text/plain";

}	// namespace


void
NewsRequest::PostBoard(TransactionWriter* writer, const std::string& text)
{
	_AddText(writer, kFieldData, text);
}


void
NewsRequest::ListBundle(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& path)
{
	_AddPath(writer, encoding, path);
}


void
NewsRequest::ListArticles(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& category)
{
	_AddPath(writer, encoding, category);
}


void
NewsRequest::GetArticle(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& category, uint32 id)
{
	_AddPath(writer, encoding, category);
	writer->AddInt32(kFieldNewsArticleID, id);
	// The array becomes a std::string here, which ends at the zero byte, so that byte is not sent.
	_AddText(writer, kFieldNewsFlavour, kFlavour);
}


void
NewsRequest::PostArticle(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& category, uint32 parent, const std::string& title,
	const std::string& text)
{
	_AddPath(writer, encoding, category);
	// The article ID field carries the parent here, not an ID for the new article.
	writer->AddInt32(kFieldNewsArticleID, parent);
	_AddText(writer, kFieldNewsTitle, title.substr(0, kMaxNameLength));
	writer->AddInt32(kFieldNewsFlags, 0);
	_AddText(writer, kFieldNewsFlavour, kFlavour);
	_AddText(writer, kFieldNewsText, text);
}


void
NewsRequest::DeleteArticle(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& category, uint32 id)
{
	_AddPath(writer, encoding, category);
	writer->AddInt32(kFieldNewsArticleID, id);
	writer->AddInt16(kFieldNewsDeleteReplies, 1);
}


void
NewsRequest::DeleteItem(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& path)
{
	_AddPath(writer, encoding, path);
}


void
NewsRequest::NewBundle(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& parent, const std::string& name, bool terminated)
{
	_AddPath(writer, encoding, parent);
	// Cut before the zero byte is added, so that the byte survives: a name of 300 bytes goes out
	// as 255 and the zero, 256 in all.
	std::string sent = name.substr(0, kMaxNameLength);
	if (terminated)
		sent.push_back('\0');
	_AddText(writer, kFieldNewsBundleName, sent);
}


void
NewsRequest::NewCategory(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& parent, const std::string& name)
{
	_AddPath(writer, encoding, parent);
	_AddText(writer, kFieldNewsCategoryName, name.substr(0, kMaxNameLength));
}


bool
NewsRequest::FitsPath(const NewsPath& path, const TextEncoding& encoding)
{
	if (path.size() > 0xFFFF)
		return false;
	// Two bytes for the count, then three and the cut name for each: names of 5 and 300 bytes take
	// at most 2 + 8 + 258 = 268. An empty path gives 2 and fits, though _AddPath() then sends no
	// field.
	size_t size = 2;
	for (const std::string& name : path)
		size += 3 + encoding.CutLength(name.data(), name.size(), kMaxNameLength);
	return size <= kMaxFieldSize;
}


void
NewsRequest::AddPath(BMessage* message, const NewsPath& path)
{
	for (const std::string& name : path)
		message->AddData("path", B_RAW_TYPE, name.data(), (ssize_t)name.size(), false);
}


NewsPath
NewsRequest::PathOf(const BMessage& message)
{
	NewsPath path;
	const void* data;
	ssize_t size;
	// Ends at the first index without an entry, which gives the names in the order AddPath() added
	// them. Each is built with its size, so a zero byte inside a name is kept.
	for (int32 i = 0; message.FindData("path", B_RAW_TYPE, i, &data, &size) == B_OK; i++)
		path.emplace_back((const char*)data, (size_t)size);
	return path;
}


void
NewsRequest::_AddPath(TransactionWriter* writer, const TextEncoding& encoding,
	const NewsPath& path)
{
	if (path.empty())
		return;
	// Holds the place of the count, which is known only after the loop, as that may stop early.
	std::vector<uint8> field(2);
	uint16 count = 0;
	for (const std::string& name : path) {
		size_t length = encoding.CutLength(name.data(), name.size(), kMaxNameLength);
		// Checked before anything is appended, so the field ends on a whole name and its size
		// still fits the uint16 below.
		if (field.size() + 3 + length > kMaxFieldSize || count == 0xFFFF)
			break;
		// Each name is two zero bytes, a length byte and the name: "ab" becomes 0, 0, 2, 'a', 'b'.
		field.push_back(0);
		field.push_back(0);
		field.push_back((uint8)length);
		field.insert(field.end(), name.begin(), name.begin() + length);
		count++;
	}
	HotlineWrite16(field.data(), count);
	writer->AddParam(kFieldNewsPath, field.data(), (uint16)field.size());
}


void
NewsRequest::_AddText(TransactionWriter* writer, uint16 field, const std::string& text)
{
	// Without the limit the cast would wrap, and a text of 65536 bytes would be sent with length
	// 0.
	size_t length = std::min(text.size(), kMaxFieldSize);
	writer->AddParam(field, text.data(), (uint16)length);
}
