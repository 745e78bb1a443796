/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "InputHistory.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <TextControl.h>
#include <TextView.h>


// Keeps sent lines oldest first and walks them with fPosition, which Add() resets, Older() lowers
// and Newer() raises; HandleKey() turns the arrow keys into these moves.
InputHistory::InputHistory()
	:
	fPosition(0)
{
}


void
InputHistory::Add(const char* line)
{
	if (line == nullptr || line[0] == '\0')
		return;
	if (fLines.empty() || fLines.back() != line)
		fLines.push_back(line);
	if ((int32)fLines.size() > kMaxLines)
		fLines.pop_front();
	// Set after the oldest line may have been dropped, so that it matches the final size.
	fPosition = fLines.size();
	fTyped = "";
}


bool
InputHistory::Older(const char* current, BString* line)
{
	if (fPosition == 0)
		return false;
	// Saves the unsent text only on the first step back; edits to a recalled line are not kept.
	if (fPosition == fLines.size())
		fTyped = current;
	*line = fLines[--fPosition];
	return true;
}


bool
InputHistory::Newer(BString* line)
{
	if (fPosition >= fLines.size())
		return false;
	fPosition++;
	*line = fPosition == fLines.size() ? fTyped : fLines[fPosition];
	return true;
}


bool
InputHistory::HandleKey(BMessage* keyDown, BTextControl* input)
{
	int32 key = keyDown->GetInt32("raw_char", 0);
	if ((key != B_UP_ARROW && key != B_DOWN_ARROW) || !input->TextView()->IsFocus())
		return false;
	BString line;
	bool moved = key == B_UP_ARROW ? Older(input->Text(), &line) : Newer(&line);
	if (moved) {
		input->SetText(line.String());
		input->TextView()->Select(line.Length(), line.Length());
	}
	// Also true when nothing moved, so an arrow at either end still counts as handled.
	return true;
}
