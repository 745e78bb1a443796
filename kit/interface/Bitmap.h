/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _BITMAP_H
#define _BITMAP_H

#include <memory>

#include <GraphicsDefs.h>
#include <Rect.h>

class QImage;

enum {
	B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
	B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
	B_BITMAP_IS_AREA = 0x00000004,
	B_BITMAP_NO_SERVER_LINK = 0x00000200
};

// A picture in memory. B_RGBA32 and B_RGB32 keep their pixels as the platform does: four
// bytes per pixel in the order blue, green, red, alpha, not premultiplied. The bounds have
// inclusive edges: BRect(0, 0, 15, 15) is 16 x 16 pixels.
class BBitmap {
public:
	BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews = false,
		bool needsContiguous = false);
	BBitmap(BRect bounds, uint32 flags, color_space colorSpace);
	BBitmap(const BBitmap& source);
	BBitmap(const BBitmap* source, bool acceptsViews = false, bool needsContiguous = false);
	// Kit only: a bitmap holding a copy of the image.
	explicit BBitmap(const QImage& image);
	virtual ~BBitmap();

	BBitmap& operator=(const BBitmap& source) = delete;

	status_t InitCheck() const;
	bool IsValid() const;
	BRect Bounds() const;
	color_space ColorSpace() const { return fColorSpace; }
	void* Bits();
	const void* Bits() const;
	int32 BitsLength() const;
	int32 BytesPerRow() const;

	// Kit only: the image the bitmap keeps its pixels in.
	const QImage& Image() const;

private:
	void _Allocate(BRect bounds, color_space colorSpace, uint32 flags);

	std::unique_ptr<QImage> fImage;
	color_space fColorSpace;
};

#endif // _BITMAP_H
