/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef INPUT_HISTORY_H
#define INPUT_HISTORY_H

#include <deque>

#include <String.h>
#include <SupportDefs.h>

class BMessage;
class BTextControl;

// What was sent from one input line in this run, for Up and Down to bring back: Up goes to
// the line before, Down back towards the newest and then to what was being typed.
class InputHistory {
public:
	static constexpr int32 kMaxLines = 100;

	InputHistory();

	// A line sent; the same line twice in a row is kept once.
	void Add(const char* line);
	// The line before the one shown; current, what the input holds, is kept for Down to
	// bring back when the browsing starts. False at the oldest.
	bool Older(const char* current, BString* line);
	// False past the newest.
	bool Newer(BString* line);

	// For a window's B_KEY_DOWN: Up and Down while the input has the focus put the line
	// into it; false for any other key.
	bool HandleKey(BMessage* keyDown, BTextControl* input);

private:
	std::deque<BString> fLines;
	// The line shown: fLines.size() while none of them is.
	size_t fPosition;
	BString fTyped;
};

#endif // INPUT_HISTORY_H
