/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// What every hostile case checks, whatever the server did: the process's memory, the files
// written outside the folder a download may use, and the program still answering.
#ifndef HOSTILE_SUPPORT_H
#define HOSTILE_SUPPORT_H

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

// The resident memory of this process, in bytes; 0 when /proc cannot be read.
size_t ResidentBytes();

// Every regular file and folder below the root, as paths relative to it.
std::set<std::string> TreeBelow(const std::filesystem::path& root);

#endif // HOSTILE_SUPPORT_H
