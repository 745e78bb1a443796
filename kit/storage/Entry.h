#ifndef _ENTRY_H
#define _ENTRY_H

#include <string>

#include <SupportDefs.h>

// Names a file system entry. Here it carries the entry's absolute path in place of the
// platform's device, directory and leaf triple.
struct entry_ref {
	entry_ref() = default;
	explicit entry_ref(const char* path) : path(path != nullptr ? path : "") {}

	bool operator==(const entry_ref& other) const { return path == other.path; }
	bool operator!=(const entry_ref& other) const { return path != other.path; }

	std::string path;
};

#endif // _ENTRY_H
