/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A banner's bytes, as a server sends them, decoded through the kit as the main window does:
// a memory stream handed to the translation kit. Whatever the bytes claim, the result is a
// valid bitmap of a bounded size or none.

#include <cstdlib>

#include <Bitmap.h>
#include <MemoryIO.h>
#include <TranslationUtils.h>


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMemoryIO stream(data, size);
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	if (bitmap == nullptr)
		return 0;
	BRect bounds = bitmap->Bounds();
	if (!bitmap->IsValid() || (bounds.Width() + 1) * (bounds.Height() + 1) > 4096.0 * 4096.0)
		abort();
	delete bitmap;
	return 0;
}
