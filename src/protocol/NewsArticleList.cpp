/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "NewsArticleList.h"

#include <algorithm>

#include "HotlineDate.h"
#include "HotlineProtocol.h"


namespace {

// ID, date, parent, flags, flavour count, and the title's and poster's
// length bytes.
const size_t kSmallestArticle = 4 + 8 + 4 + 4 + 2 + 1 + 1;

}	// namespace


// Reads forward through a field, every read checked against the bytes left.
class NewsArticleList::Cursor {
public:
	Cursor(const uint8* data, size_t length) : fData(data), fLeft(length) {}

	size_t Left() const { return fLeft; }

	bool Read8(uint8* value)
	{
		const uint8* at = _Take(1);
		if (at != nullptr)
			*value = *at;
		return at != nullptr;
	}

	bool Read16(uint16* value)
	{
		const uint8* at = _Take(2);
		if (at != nullptr)
			*value = HotlineRead16(at);
		return at != nullptr;
	}

	bool Read32(uint32* value)
	{
		const uint8* at = _Take(4);
		if (at != nullptr)
			*value = HotlineRead32(at);
		return at != nullptr;
	}

	bool ReadBytes(size_t count, const uint8** bytes)
	{
		*bytes = _Take(count);
		return *bytes != nullptr;
	}

	// A length byte and that many bytes.
	bool ReadShortText(std::string* text)
	{
		uint8 length;
		const uint8* bytes;
		// The length byte is taken before the text is checked, so a failure can leave the cursor
		// between the two. That does no harm here, as Parse() gives up at the first failed read.
		// With nullptr the text is stepped over and not stored.
		if (!Read8(&length) || !ReadBytes(length, &bytes))
			return false;
		if (text != nullptr)
			text->assign((const char*)bytes, length);
		return true;
	}

private:
	// The one place that moves the cursor. fData and fLeft change together, and a request for more
	// than fLeft changes neither. Comparing first also keeps the unsigned subtraction from
	// wrapping.
	const uint8* _Take(size_t count)
	{
		if (fLeft < count)
			return nullptr;
		const uint8* at = fData;
		fData += count;
		fLeft -= count;
		return at;
	}

	const uint8* fData;
	size_t fLeft;
};


bool
NewsArticleList::Parse(const uint8* data, size_t length)
{
	// Emptied before the first read, so a list used again holds nothing of the last field even
	// when the header fails.
	articles.clear();
	Cursor cursor(data, length);
	uint32 reserved;
	uint32 count;
	if (!cursor.Read32(&reserved) || !cursor.Read32(&count)
		|| !cursor.ReadShortText(nullptr) || !cursor.ReadShortText(nullptr))
		return false;
	// The count is the sender's word, so the reservation is capped by what the rest could hold:
	// with 240 bytes left and a count of a million, it is 240 / 24 = 10.
	articles.reserve(std::min<size_t>(count, cursor.Left() / kSmallestArticle));
	for (uint32 i = 0; i < count; i++) {
		Article article;
		if (!_ReadArticle(&cursor, &article))
			return false;
		articles.push_back(std::move(article));
	}
	return true;
}


bool
NewsArticleList::_ReadArticle(Cursor* cursor, Article* article)
{
	const uint8* date;
	uint32 flags;
	uint16 flavours;
	if (!cursor->Read32(&article->id) || !cursor->ReadBytes(kHotlineDateSize, &date)
		|| !cursor->Read32(&article->parent) || !cursor->Read32(&flags)
		|| !cursor->Read16(&flavours) || !cursor->ReadShortText(&article->title)
		|| !cursor->ReadShortText(&article->poster))
		return false;
	// A date that does not decode does not fail the article: its bytes are already taken, so the
	// fields after it still line up.
	article->hasDate = HotlineDate::Decode(date, kHotlineDateSize, &article->date);
	// Every flavour is read though only the first one's size is kept, as the next article begins
	// right after the last flavour.
	for (uint16 i = 0; i < flavours; i++) {
		uint16 size;
		if (!cursor->ReadShortText(nullptr) || !cursor->Read16(&size))
			return false;
		if (i == 0)
			article->size = size;
	}
	return true;
}
