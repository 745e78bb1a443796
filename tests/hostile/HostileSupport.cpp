/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HostileSupport.h"

#include <fstream>
#include <system_error>

#include <unistd.h>


size_t
ResidentBytes()
{
	std::ifstream statm("/proc/self/statm");
	size_t pages = 0;
	size_t resident = 0;
	if (!(statm >> pages >> resident))
		return 0;
	return resident * (size_t)sysconf(_SC_PAGESIZE);
}


std::set<std::string>
TreeBelow(const std::filesystem::path& root)
{
	std::set<std::string> paths;
	std::error_code error;
	std::filesystem::recursive_directory_iterator it(root, error);
	for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
		paths.insert(std::filesystem::relative(it->path(), root, error).string());
	return paths;
}
