/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The hostile cases bound the program's resident memory. Under AddressSanitizer, freed memory
// waits in a quarantine of 256 MiB by default, which a flood fills and which would count as
// the program's own; a smaller one keeps the bounds about the program. (ASAN_OPTIONS, when
// set, still wins; builds without the sanitizer never call this.)

extern "C" const char*
__asan_default_options()
{
	return "quarantine_size_mb=16";
}
