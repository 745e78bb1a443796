/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A name from a server, as the program saves it and shows it. The saved name is one entry of
// the downloads folder (no separator, no leading dot, no controls, room for a copy's number,
// never empty), well-formed UTF-8 with no bidirectional control or other format character, and has
// something visible; the shown name is well-formed UTF-8, never blank, and its only
// bidirectional controls are the isolate around it.

#include <cstdlib>
#include <string>
#include <vector>

#include "FileTransfer.h"
#include "ServerName.h"
#include "Utf8Check.h"

namespace {

const uint32_t kFirstStrongIsolate = 0x2068;
const uint32_t kPopDirectionalIsolate = 0x2069;

void
Check(bool condition)
{
	if (!condition)
		abort();
}

bool
IsBidiControl(uint32_t code)
{
	return code == 0x061C || code == 0x200E || code == 0x200F
		|| (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool
IsHidden(uint32_t code)
{
	return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x00AD
		|| (code >= 0x200B && code <= 0x200D) || (code >= 0x2060 && code <= 0x2064)
		|| code == 0xFEFF || code == 0x2028 || code == 0x2029;
}

void
CheckSaved(const BString& saved)
{
	// Room for a copy's " 999" within the 255 bytes of a name.
	Check(saved.Length() > 0 && saved.Length() + 4 <= 255);
	Check(saved.String()[0] != '.');
	Check(saved.FindFirst('/') < 0 && saved.FindFirst('\\') < 0 && saved.FindFirst(':') < 0);
	std::vector<uint32_t> codes;
	Check(DecodeUtf8(saved.String(), (size_t)saved.Length(), &codes));
	for (uint32_t code : codes)
		Check(!IsBidiControl(code) && !IsHidden(code));
	Check(!ServerName::IsBlank(saved.String()));
	Check(ServerName::Saved(saved.String()) == saved);
}

void
CheckShown(const BString& shown)
{
	std::vector<uint32_t> codes;
	Check(DecodeUtf8(shown.String(), (size_t)shown.Length(), &codes));
	Check(!ServerName::IsBlank(shown.String()));
	bool isolated = codes.size() >= 2 && codes.front() == kFirstStrongIsolate
		&& codes.back() == kPopDirectionalIsolate;
	for (size_t i = 0; i < codes.size(); i++) {
		bool edge = isolated && (i == 0 || i + 1 == codes.size());
		Check(edge || !IsBidiControl(codes[i]));
		Check(codes[i] >= 0x20 && !(codes[i] >= 0x7F && codes[i] <= 0x9F));
	}
}

} // namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string name((const char*)data, size);
	name = name.substr(0, name.find('\0'));
	CheckSaved(FileTransfer::SafeFileName(name.c_str()));
	CheckShown(ServerName::Shown(name.c_str()));
	return 0;
}
