/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Bitmap.h>

#include <cmath>
#include <cstring>

#include <QImage>

namespace {

// Four bytes a pixel in memory order blue, green, red, alpha: on a little-endian machine
// that is Qt's ARGB32 (not premultiplied).
QImage::Format
FormatFor(color_space colorSpace)
{
	switch (colorSpace) {
		case B_RGBA32:
			return QImage::Format_ARGB32;
		case B_RGB32:
			return QImage::Format_RGB32;
		case B_GRAY8:
			return QImage::Format_Grayscale8;
		// BGR888 has blue in the first byte, the same order as the 32-bit formats above.
		case B_RGB24:
			return QImage::Format_BGR888;
		// Any other colour space, such as B_CMAP8, makes _Allocate() leave the image null, and
		// InitCheck() then reports B_BAD_VALUE.
		default:
			return QImage::Format_Invalid;
	}
}

} // namespace

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool, bool)
	:
	fImage(std::make_unique<QImage>()),
	fColorSpace(colorSpace)
{
	_Allocate(bounds, colorSpace, 0);
}

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace)
	:
	fImage(std::make_unique<QImage>()),
	fColorSpace(colorSpace)
{
	_Allocate(bounds, colorSpace, flags);
}

// QImage::copy() duplicates the pixels, so drawing into one bitmap does not show in the other.
BBitmap::BBitmap(const BBitmap& source)
	:
	fImage(std::make_unique<QImage>(source.fImage->copy())),
	fColorSpace(source.fColorSpace)
{
}

BBitmap::BBitmap(const BBitmap* source, bool, bool)
	:
	fImage(std::make_unique<QImage>()),
	fColorSpace(B_NO_COLOR_SPACE)
{
	if (source == nullptr)
		return;
	*fImage = source->fImage->copy();
	fColorSpace = source->fColorSpace;
}

// Whatever format the image comes in, it is converted, so that B_RGBA32 describes the bytes truly.
BBitmap::BBitmap(const QImage& image)
	:
	fImage(std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32))),
	fColorSpace(B_RGBA32)
{
}

BBitmap::~BBitmap() = default;

void
BBitmap::_Allocate(BRect bounds, color_space colorSpace, uint32 flags)
{
	QImage::Format format = FormatFor(colorSpace);
	if (format == QImage::Format_Invalid || !bounds.IsValid())
		return;
	// The width is rounded before the inclusive edge is added: 99.6 becomes 100, which gives 101
	// pixels.
	int width = (int)std::lround(bounds.Width()) + 1;
	int height = (int)std::lround(bounds.Height()) + 1;
	*fImage = QImage(width, height, format);
	// A new QImage has uninitialized pixels, hence the fill. B_BITMAP_CLEAR_TO_WHITE is the one
	// flag looked at.
	fImage->fill((flags & B_BITMAP_CLEAR_TO_WHITE) != 0 ? Qt::white : Qt::transparent);
}

status_t
BBitmap::InitCheck() const
{
	return fImage->isNull() ? B_BAD_VALUE : B_OK;
}

bool
BBitmap::IsValid() const
{
	return !fImage->isNull();
}

BRect
BBitmap::Bounds() const
{
	if (fImage->isNull())
		return BRect();
	// The origin given at construction is not kept: a bitmap made with BRect(10, 10, 19, 19)
	// answers BRect(0, 0, 9, 9).
	return BRect(0, 0, fImage->width() - 1, fImage->height() - 1);
}

void*
BBitmap::Bits()
{
	return fImage->isNull() ? nullptr : fImage->bits();
}

const void*
BBitmap::Bits() const
{
	return fImage->isNull() ? nullptr : fImage->constBits();
}

int32
BBitmap::BitsLength() const
{
	return (int32)fImage->sizeInBytes();
}

int32
BBitmap::BytesPerRow() const
{
	// QImage pads its rows to four bytes, so step by this and not by the width: a B_GRAY8 row of 5
	// pixels takes 8 bytes.
	return (int32)fImage->bytesPerLine();
}

const QImage&
BBitmap::Image() const
{
	return *fImage;
}
