/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "BitmapLoader.h"

#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <File.h>
#include <MemoryIO.h>
#include <String.h>
#include <TranslationUtils.h>

#include "HotlineProtocol.h"

namespace {

// A user icon is a small picture; larger files, or pictures with a side beyond this, are
// not icons.
const off_t kMaxIconFileBytes = 64 * 1024;
const uint32 kMaxIconSide = 128;

const uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Signature, IHDR length and type, width and height.
const size_t kPngHeaderBytes = 24;

// The classic banner is 468 x 60.
const float kMaxBannerWidth = 2048;
const float kMaxBannerHeight = 400;

// Whether the bytes begin like a PNG picture of icon size.
bool
LooksLikeIcon(const uint8* header)
{
	if (memcmp(header, kPngSignature, sizeof(kPngSignature)) != 0
		|| memcmp(header + 12, "IHDR", 4) != 0)
		return false;
	uint32 width = HotlineRead32(header + 16);
	uint32 height = HotlineRead32(header + 20);
	return width >= 1 && width <= kMaxIconSide && height >= 1 && height <= kMaxIconSide;
}

} // namespace


BBitmap*
BitmapLoader::Asset(const char* assetsPath, const char* file)
{
	if (assetsPath == nullptr || assetsPath[0] == '\0')
		return nullptr;
	BString path;
	path.SetToFormat("%s/%s", assetsPath, file);
	return BTranslationUtils::GetBitmapFile(path.String());
}


BBitmap*
BitmapLoader::UserIcon(const char* assetsPath, uint16 id)
{
	BString file;
	file.SetToFormat("%u.png", (unsigned)id);
	return Asset(assetsPath, file.String());
}


BBitmap*
BitmapLoader::Logo(const char* appRootPath)
{
	return Asset(appRootPath, "logo.png");
}


BBitmap*
BitmapLoader::IconFile(const char* path)
{
	BFile file(path, B_READ_ONLY);
	off_t size = 0;
	if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK
		|| size < (off_t)kPngHeaderBytes || size > kMaxIconFileBytes)
		return nullptr;

	std::vector<uint8> data((size_t)size);
	if (file.Read(data.data(), kPngHeaderBytes) != (ssize_t)kPngHeaderBytes
		|| !LooksLikeIcon(data.data()))
		return nullptr;
	size_t rest = data.size() - kPngHeaderBytes;
	if (file.Read(data.data() + kPngHeaderBytes, rest) != (ssize_t)rest)
		return nullptr;

	BMemoryIO stream(data.data(), data.size());
	return BTranslationUtils::GetBitmap(&stream);
}


BBitmap*
BitmapLoader::Banner(const void* data, size_t length)
{
	if (data == nullptr || length == 0)
		return nullptr;
	BMemoryIO stream(data, length);
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	if (bitmap == nullptr || !bitmap->IsValid()
		|| bitmap->Bounds().Width() + 1 > kMaxBannerWidth
		|| bitmap->Bounds().Height() + 1 > kMaxBannerHeight) {
		delete bitmap;
		return nullptr;
	}
	return bitmap;
}
