/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TEXT_ENCODING_H
#define TEXT_ENCODING_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <String.h>
#include <SupportDefs.h>

// The encoding of a server's texts. Hotline texts are raw bytes: older servers and clients
// write Mac Roman (Japanese ones Shift JIS), newer ones UTF-8.
//
// Automatic reads each text as UTF-8 when it is valid UTF-8, and otherwise as Shift JIS or
// Mac Roman as ShiftJisDetector tells them apart; it writes in the encoding the server was
// last seen to use: UTF-8 until it sends a text that is not UTF-8, then the encoding that
// text was read in, UTF-8 again after a text with UTF-8 characters.
// Decoding runs on one thread and encoding on another: the choice and what the server was
// seen to use are atomic.
class TextEncoding {
public:
	// Posted to the windows that show names when the user picks another encoding: "encoding"
	// int32, a Choice. They read the names again from the bytes the names came as.
	enum {
		kMsgChoiceChanged = 'txch'
	};

	enum Choice {
		kAutomatic = 0,
		kUtf8,
		kMacRoman,
		kShiftJis,
		kLatin1,
		kChoiceCount
	};

	explicit TextEncoding(Choice choice = kAutomatic);

	void SetChoice(Choice choice);
	Choice GetChoice() const { return (Choice)fChoice.load(); }

	// The server's bytes as UTF-8, ending at a NUL. At most maxLength of the server's bytes
	// are read, and a character they would cut is left out; bytes that are not valid in the
	// encoding become U+FFFD.
	BString Decode(const void* data, size_t length, size_t maxLength = SIZE_MAX);
	// Our UTF-8 text in the server's encoding, at most maxLength bytes and never a character
	// cut in two; a character the encoding does not have becomes '?'.
	BString Encode(const char* text, size_t maxLength = SIZE_MAX) const;
	// How many of the server's bytes are kept when they are cut to at most maxLength: the
	// cut falls between two characters as Decode() reads the bytes, nothing remembered.
	size_t CutLength(const void* data, size_t length, size_t maxLength) const;

	// Automatic's reading of one text, with nothing remembered.
	static BString DecodeAutomatic(const void* data, size_t length);
	// What menus call the choice ("Automatic", "UTF-8", ...); nullptr past the last.
	static const char* Label(Choice choice);

private:
	Choice _Writing() const;
	void _SawServerWrite(Choice encoding);

	std::atomic<int32> fChoice;
	// A Choice: kUtf8, kMacRoman or kShiftJis.
	std::atomic<int32> fServerWrites;
};

#endif // TEXT_ENCODING_H
