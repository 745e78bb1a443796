/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _UTF8_TEXT_H
#define _UTF8_TEXT_H

#include <string>
#include <vector>

#include <SupportDefs.h>

class QString;

// The bytes of a text view exactly as they were given, and the map between byte offsets and
// the UTF-16 positions of the text shown by Qt. Every UTF-16 unit records how many bytes it
// stands for: a well-formed sequence gives 1 to 3 bytes to its unit (4 to the first unit of a
// surrogate pair, 0 to the second), each byte of a malformed sequence becomes one U+FFFD of
// width 1, and a CR LF pair, which Qt keeps as one paragraph break, is one unit of width 2.
// Checkpoints every kStride units keep both conversions short; appending at the end only
// extends them. A whole stride of one-byte units (plain ASCII, the bulk of most chat) keeps
// no widths at all.
//
// Qt lays out a paragraph in time that grows with the square of its longest stretch without
// a break opportunity (65,000 characters take over a second). When long runs are broken, a
// stretch of more than kLongRun units without a space gets a zero-width space of width 0
// after each of its graphemes but the last: Qt then wraps it at the view's edge as it would
// anywhere, in linear time, and the bytes, the offsets and a copy (WithoutBreaks()) stay
// exactly those of the text.
class Utf8Text {
public:
	Utf8Text();

	const std::string& Bytes() const { return fBytes; }
	int32 Length() const { return (int32)fBytes.size(); }
	int32 Units() const { return fUnits; }

	// The position of the character holding byte `offset` (clamped to the text).
	int32 PositionOf(int32 offset) const;
	// The byte offset where the unit at `position` starts (clamped to the text).
	int32 OffsetOf(int32 position) const;
	// `offset` clamped and moved back to the first byte of its character.
	int32 CharStart(int32 offset) const { return OffsetOf(PositionOf(offset)); }

	// Inserts bytes at the character start at or before `offset`; returns the text Qt is to
	// show for them.
	QString Insert(int32 offset, const char* bytes, int32 length);
	void Remove(int32 start, int32 end);
	// Mirrors an edit made in Qt: `removed` units at `position` gave way to `added`.
	void ReplaceUnits(int32 position, int32 removed, const QString& added);
	void Clear();

	// Whether inserted text gets the zero-width breaks described above.
	void SetBreaksLongRuns(bool breaks) { fBreaksLongRuns = breaks; }
	// Whether a break was added since the text was made or cleared: without one, positions and
	// what WithoutBreaks() returns are those of the text as shown.
	bool HadBreaks() const { return fHadBreaks; }
	// `shown`, the text Qt shows from `position` on, without the breaks this text added.
	QString WithoutBreaks(int32 position, const QString& shown) const;

private:
	static constexpr int32 kStride = 1024;
	static constexpr int32 kLongRun = 256;

	void _DecodeInto(const char* bytes, int32 length, QString* text,
		std::vector<uint8>* widths) const;
	uint8 _Width(int32 unit) const;
	// `removed` units at `position` give way to units of the `added` widths.
	void _Splice(int32 position, int32 removed, const std::vector<uint8>& added);
	static void _BreakLongRuns(QString* text, std::vector<uint8>* widths);

	std::string fBytes;
	int32 fUnits;
	// The widths of the units of stride k; empty for a whole stride of one-byte units.
	std::vector<std::vector<uint8>> fStrides;
	// Byte offset of unit k * kStride.
	std::vector<int32> fCheckpoints;
	bool fBreaksLongRuns;
	bool fHadBreaks;
};

#endif // _UTF8_TEXT_H
