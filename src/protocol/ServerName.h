/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef SERVER_NAME_H
#define SERVER_NAME_H

#include <String.h>

// A name a server gives something (a file, a user, a server, a folder), decoded to UTF-8, and
// the two forms the program may use of it. Such a name can deceive: bidirectional controls
// (U+202E and the others) reorder it and what follows it on the line, other format characters
// hide inside it, and a name of only combining marks, no-break or zero-width spaces shows as
// nothing at all.
class ServerName {
public:
	// For a saved file: without bidirectional controls and other format characters, line and
	// paragraph separators and C1 controls as "_" (as C0 controls are elsewhere), malformed
	// UTF-8 as "_"; "" when nothing visible is left.
	static BString Saved(const char* name);
	// For the screen: every format character and control as U+FFFD, which shows, and the name
	// in a first-strong isolate (U+2068 ... U+2069) when it has right-to-left letters or had
	// bidirectional controls, so that it cannot reorder what follows it; kBlankSubstitute for
	// a name with nothing visible. A plain left-to-right name comes back unchanged.
	static BString Shown(const char* name);
	// True when the name shows nothing: empty, or only spaces, marks and format characters.
	static bool IsBlank(const char* name);

	static constexpr const char* kBlankSubstitute = "(unnamed)";

private:
	// Decodes one character at *cursor and moves past it; -1 for a malformed byte.
	static int32 _Next(const char** cursor);
	static bool _IsBidiControl(int32 code);
	static bool _IsFormat(int32 code);
	static bool _IsControl(int32 code);
	static bool _ShowsNothing(int32 code);
	static bool _IsRightToLeft(int32 code);
	static void _Append(BString* text, int32 code);
};

#endif // SERVER_NAME_H
