/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "Utf8Text.h"

#include <algorithm>

#include <QString>
#include <QTextBoundaryFinder>

namespace {

// Keeps a text's bytes together with the byte width of each unit Qt shows for them, and converts
// between the two by starting at a checkpoint and adding widths. Insert(), Remove() and
// ReplaceUnits() follow one order: turn the ends of the edit into byte offsets with the old
// widths, change fBytes, then let _Splice() rebuild strides, checkpoints and the unit count.
// Between the last two steps bytes and widths disagree, so no conversion may run there. The widths
// must add up to the length of fBytes.
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kZeroWidthSpace = 0x200B;

bool
IsContinuation(uint8 byte)
{
	return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at `bytes` and its code point, or 0.
int32
SequenceAt(const uint8* bytes, int32 available, char32_t* codePoint)
{
	uint8 lead = bytes[0];
	int32 length = 0;
	// These bounds apply to the second byte alone; the loop below holds the later ones to the
	// plain continuation range.
	uint8 low = 0x80;
	uint8 high = 0xBF;
	char32_t value = 0;
	// 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF;
	// both end in the 0 below, as does a stray continuation byte.
	if (lead >= 0xC2 && lead <= 0xDF) {
		length = 2;
		value = lead & 0x1F;
	} else if (lead >= 0xE0 && lead <= 0xEF) {
		length = 3;
		value = lead & 0x0F;
		// After 0xE0 a second byte under 0xA0 would be overlong; after 0xED one above 0x9F would
		// encode a surrogate.
		low = lead == 0xE0 ? 0xA0 : 0x80;
		high = lead == 0xED ? 0x9F : 0xBF;
	} else if (lead >= 0xF0 && lead <= 0xF4) {
		length = 4;
		value = lead & 0x07;
		low = lead == 0xF0 ? 0x90 : 0x80;
		high = lead == 0xF4 ? 0x8F : 0xBF;
	} else
		return 0;
	// The length is tested first, so a sequence cut off at the end of the input is not read past
	// it.
	if (available < length || bytes[1] < low || bytes[1] > high)
		return 0;
	for (int32 i = 1; i < length; i++) {
		if (!IsContinuation(bytes[i]))
			return 0;
		// Each byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
		value = (value << 6) | (bytes[i] & 0x3F);
	}
	*codePoint = value;
	return length;
}

void
AppendUtf8(std::string* bytes, char32_t value)
{
	if (value < 0x80) {
		bytes->push_back((char)value);
	} else if (value < 0x800) {
		bytes->push_back((char)(0xC0 | (value >> 6)));
		bytes->push_back((char)(0x80 | (value & 0x3F)));
	} else if (value < 0x10000) {
		bytes->push_back((char)(0xE0 | (value >> 12)));
		bytes->push_back((char)(0x80 | ((value >> 6) & 0x3F)));
		bytes->push_back((char)(0x80 | (value & 0x3F)));
	} else {
		bytes->push_back((char)(0xF0 | (value >> 18)));
		bytes->push_back((char)(0x80 | ((value >> 12) & 0x3F)));
		bytes->push_back((char)(0x80 | ((value >> 6) & 0x3F)));
		bytes->push_back((char)(0x80 | (value & 0x3F)));
	}
}

// Appends `run` to `text`, a zero-width space of width 0 between each two of its graphemes.
void
AppendBroken(QStringView run, const uint8* runWidths, QString* text, std::vector<uint8>* widths)
{
	QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run.data(), run.size());
	qsizetype from = 0;
	for (qsizetype to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
		// The break goes in front of each grapheme but the first, so three graphemes get two
		// breaks and none trails the run.
		if (from > 0) {
			text->append(QChar(kZeroWidthSpace));
			widths->push_back(0);
		}
		text->append(run.mid(from, to - from));
		widths->insert(widths->end(), runWidths + from, runWidths + to);
		from = to;
	}
}

} // namespace


// The single checkpoint 0 must exist even for an empty text: PositionOf() steps back one from
// upper_bound(), and _Splice() reads the last entry.
Utf8Text::Utf8Text()
	:
	fUnits(0),
	fCheckpoints{0},
	fBreaksLongRuns(false),
	fHadBreaks(false)
{
}


int32
Utf8Text::PositionOf(int32 offset) const
{
	offset = std::clamp(offset, (int32)0, Length());
	// The last checkpoint at or before the offset. For 3000 ASCII bytes, offset 1500 finds 1024 at
	// position 1024, and the plain stride then gives 1024 + 476 directly.
	auto checkpoint = std::upper_bound(fCheckpoints.begin(), fCheckpoints.end(), offset) - 1;
	int32 position = (int32)(checkpoint - fCheckpoints.begin()) * kStride;
	int32 byte = *checkpoint;
	int32 units = Units();
	if (position < units && fStrides[position / kStride].empty())
		return position + (offset - byte);
	// Stops at the unit whose bytes reach past the offset, so offset 1 inside a two-byte character
	// at 0 gives position 0. Units of width 0 are stepped over, which puts a boundary after a
	// break or a whole surrogate pair.
	while (position < units && byte + _Width(position) <= offset)
		byte += _Width(position++);
	return position;
}


int32
Utf8Text::OffsetOf(int32 position) const
{
	position = std::clamp(position, (int32)0, Units());
	int32 unit = position / kStride * kStride;
	int32 byte = fCheckpoints[position / kStride];
	if (unit < Units() && fStrides[position / kStride].empty())
		return byte + (position - unit);
	for (; unit < position; unit++)
		byte += _Width(unit);
	return byte;
}


QString
Utf8Text::Insert(int32 offset, const char* bytes, int32 length)
{
	QString text;
	std::vector<uint8> widths;
	_DecodeInto(bytes, length, &text, &widths);
	if (fBreaksLongRuns) {
		qsizetype unbroken = text.size();
		_BreakLongRuns(&text, &widths);
		fHadBreaks = fHadBreaks || text.size() != unbroken;
	}
	int32 position = PositionOf(offset);
	// Moves the offset back to the start of its character, so that the new bytes cannot split a
	// sequence.
	offset = OffsetOf(position);
	fBytes.insert((size_t)offset, bytes, (size_t)length);
	_Splice(position, 0, widths);
	return text;
}


void
Utf8Text::Remove(int32 start, int32 end)
{
	int32 first = PositionOf(start);
	int32 last = PositionOf(end);
	// Both ends move back to character starts, so the character holding `end` stays, and a range
	// inside one character removes nothing.
	if (last <= first)
		return;
	start = OffsetOf(first);
	end = OffsetOf(last);
	fBytes.erase((size_t)start, (size_t)(end - start));
	_Splice(first, last - first, {});
}


void
Utf8Text::ReplaceUnits(int32 position, int32 removed, const QString& added)
{
	position = std::clamp(position, (int32)0, Units());
	removed = std::clamp(removed, (int32)0, Units() - position);
	std::string bytes;
	std::vector<uint8> widths;
	for (qsizetype i = 0; i < added.size(); i++) {
		char16_t unit = added[i].unicode();
		size_t before = bytes.size();
		if (QChar::isHighSurrogate(unit) && i + 1 < added.size()
			&& added[i + 1].isLowSurrogate()) {
			AppendUtf8(&bytes, QChar::surrogateToUcs4(unit, added[i + 1].unicode()));
			widths.push_back(4);
			widths.push_back(0);
			i++;
			continue;
		}
		// A surrogate without its partner has no UTF-8 form; it is stored as U+FFFD, three bytes
		// wide.
		if (QChar::isSurrogate(unit))
			unit = kReplacement;
		AppendUtf8(&bytes, unit == QChar::ParagraphSeparator ? U'\n' : unit);
		widths.push_back((uint8)(bytes.size() - before));
	}
	int32 start = OffsetOf(position);
	int32 end = OffsetOf(position + removed);
	fBytes.replace((size_t)start, (size_t)(end - start), bytes);
	_Splice(position, removed, widths);
}


void
Utf8Text::Clear()
{
	fBytes.clear();
	fUnits = 0;
	fStrides.clear();
	fCheckpoints.assign(1, 0);
	fHadBreaks = false;
}


QString
Utf8Text::WithoutBreaks(int32 position, const QString& shown) const
{
	position = std::clamp(position, (int32)0, Units());
	qsizetype known = std::min(shown.size(), (qsizetype)(Units() - position));
	QString text;
	text.reserve(shown.size());
	for (qsizetype i = 0; i < known; i++) {
		// Both tests are needed: the second half of a surrogate pair also has width 0, and a
		// zero-width space from the text's own bytes has width 3. Both stay.
		if (_Width((int32)(position + i)) != 0 || shown[i] != QChar(kZeroWidthSpace))
			text.append(shown[i]);
	}
	text.append(QStringView(shown).mid(known));
	return text;
}


void
Utf8Text::_DecodeInto(const char* bytes, int32 length, QString* text,
	std::vector<uint8>* widths) const
{
	const uint8* data = (const uint8*)bytes;
	text->reserve(length);
	widths->reserve(length);
	for (int32 i = 0; i < length;) {
		// Qt keeps a CR LF pair as one paragraph break: one unit for both bytes.
		if (data[i] == '\r' && i + 1 < length && data[i + 1] == '\n') {
			text->append(QChar(u'\n'));
			widths->push_back(2);
			i += 2;
			continue;
		}
		if (data[i] < 0x80) {
			text->append(QChar(data[i]));
			widths->push_back(1);
			i++;
			continue;
		}
		char32_t value = 0;
		int32 sequence = SequenceAt(data + i, length - i, &value);
		// One byte is consumed and decoding resumes at the next: E2 82 41 gives two U+FFFD and
		// then "A".
		if (sequence == 0) {
			text->append(QChar(kReplacement));
			widths->push_back(1);
			i++;
			continue;
		}
		if (value >= 0x10000) {
			text->append(QChar(QChar::highSurrogate(value)));
			text->append(QChar(QChar::lowSurrogate(value)));
			widths->push_back(4);
			widths->push_back(0);
		} else {
			text->append(QChar((char16_t)value));
			widths->push_back((uint8)sequence);
		}
		i += sequence;
	}
}


uint8
Utf8Text::_Width(int32 unit) const
{
	const std::vector<uint8>& stride = fStrides[unit / kStride];
	return stride.empty() ? 1 : stride[unit % kStride];
}


// The strides from the one holding `position` on are taken apart, edited and put together
// again; those before it and their checkpoints stay as they are.
void
Utf8Text::_Splice(int32 position, int32 removed, const std::vector<uint8>& added)
{
	size_t first = (size_t)(position / kStride);
	int32 base = (int32)first * kStride;
	std::vector<uint8> tail;
	tail.reserve((size_t)(fUnits - base - removed) + added.size());
	for (int32 unit = base; unit < position; unit++)
		tail.push_back(_Width(unit));
	tail.insert(tail.end(), added.begin(), added.end());
	for (int32 unit = position + removed; unit < fUnits; unit++)
		tail.push_back(_Width(unit));

	fStrides.resize(first);
	// Keeps the checkpoint where the first rebuilt stride starts, since the byte count continues
	// from it.
	fCheckpoints.resize(first + 1);
	int32 byte = fCheckpoints.back();
	for (size_t start = 0; start < tail.size(); start += kStride) {
		size_t end = std::min(start + kStride, tail.size());
		// A partial stride keeps its widths even if all are 1, because an empty one stands for a
		// full plain stride. It gets no checkpoint after it: 2500 units have three strides and
		// checkpoints for units 0, 1024 and 2048.
		bool whole = end - start == (size_t)kStride;
		bool plain = whole && std::all_of(tail.begin() + start, tail.begin() + end,
			[](uint8 width) { return width == 1; });
		fStrides.emplace_back(plain ? std::vector<uint8>()
			: std::vector<uint8>(tail.begin() + start, tail.begin() + end));
		if (!whole)
			break;
		for (size_t i = start; i < end; i++)
			byte += tail[i];
		fCheckpoints.push_back(byte);
	}
	fUnits = base + (int32)tail.size();
}


void
Utf8Text::_BreakLongRuns(QString* text, std::vector<uint8>* widths)
{
	QString broken;
	std::vector<uint8> brokenWidths;
	qsizetype done = 0;
	qsizetype runStart = 0;
	qsizetype size = text->size();
	// Runs one step past the text so that a run reaching its end is closed as well. A run of 256
	// units stays whole, one of 257 is broken.
	for (qsizetype i = 0; i <= size; i++) {
		if (i < size && !text->at(i).isSpace())
			continue;
		if (i - runStart > kLongRun) {
			broken.append(QStringView(*text).mid(done, runStart - done));
			brokenWidths.insert(brokenWidths.end(), widths->begin() + done,
				widths->begin() + runStart);
			AppendBroken(QStringView(*text).mid(runStart, i - runStart),
				widths->data() + runStart, &broken, &brokenWidths);
			done = i;
		}
		runStart = i + 1;
	}
	// A broken run ends beyond index 256, so 0 here means that none was found and the text can
	// stay as it is.
	if (done == 0)
		return;
	broken.append(QStringView(*text).mid(done));
	brokenWidths.insert(brokenWidths.end(), widths->begin() + done, widths->end());
	text->swap(broken);
	widths->swap(brokenWidths);
}
