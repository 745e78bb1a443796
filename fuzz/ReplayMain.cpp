/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A fuzz target's main() where libFuzzer is not linked: every file named, or every file of
// every folder named, is fed to the target once, in name order. A crash, an abort or a
// sanitizer's report ends the program as it would end a fuzzing run; no input at all fails.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Called once before the first input, as libFuzzer does, by the targets that have it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

void
Feed(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary);
	std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
		std::istreambuf_iterator<char>());
	// A copy of its own size, so that a read past the end is a sanitizer's to see.
	uint8_t* data = new uint8_t[std::max<size_t>(bytes.size(), 1)];
	std::copy(bytes.begin(), bytes.end(), data);
	LLVMFuzzerTestOneInput(data, bytes.size());
	delete[] data;
}

} // namespace


int
main(int argc, char** argv)
{
	if (LLVMFuzzerInitialize != nullptr)
		LLVMFuzzerInitialize(&argc, &argv);
	std::vector<std::filesystem::path> inputs;
	for (int i = 1; i < argc; i++) {
		std::filesystem::path path(argv[i]);
		if (!std::filesystem::is_directory(path)) {
			inputs.push_back(path);
			continue;
		}
		for (const auto& entry : std::filesystem::directory_iterator(path)) {
			if (entry.is_regular_file())
				inputs.push_back(entry.path());
		}
	}
	std::sort(inputs.begin(), inputs.end());
	for (const std::filesystem::path& input : inputs)
		Feed(input);
	printf("replayed %zu inputs\n", inputs.size());
	return inputs.empty() ? 1 : 0;
}
