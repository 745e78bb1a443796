/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "BannerView.h"

#include <cmath>

#include <Bitmap.h>
#include <InterfaceDefs.h>


BannerView::BannerView()
	:
	BView("banner", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	fBitmap(nullptr)
{
	SetViewUIColor(B_PANEL_BACKGROUND_COLOR);
}


BannerView::~BannerView()
{
	delete fBitmap;
}


void
BannerView::Draw(BRect updateRect)
{
	(void)updateRect;
	if (fBitmap == nullptr)
		return;

	float x = std::floor((Bounds().Width() - fBitmap->Bounds().Width()) / 2);
	if (x < 0)
		x = 0;
	SetDrawingMode(B_OP_COPY);
	DrawBitmap(fBitmap, BPoint(x, 0));
}


BSize
BannerView::MinSize()
{
	return _PictureSize();
}


BSize
BannerView::MaxSize()
{
	return BSize(B_SIZE_UNLIMITED, _PictureSize().Height());
}


BSize
BannerView::PreferredSize()
{
	return MinSize();
}


void
BannerView::SetBitmap(BBitmap* bitmap)
{
	delete fBitmap;
	fBitmap = bitmap;
	InvalidateLayout();
	Invalidate();
}


// A picture's pixel size is its bounds' size plus one in each direction.
BSize
BannerView::_PictureSize() const
{
	if (fBitmap == nullptr)
		return BSize(0, 0);
	BRect bounds = fBitmap->Bounds();
	return BSize(bounds.Width() + 1, bounds.Height() + 1);
}
