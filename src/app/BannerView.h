/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The banner area of the main window: the picture a server offers as its
 * banner, centred, and no height at all while there is none.
 */
#ifndef BANNER_VIEW_H
#define BANNER_VIEW_H

#include <View.h>

class BBitmap;

class BannerView : public BView {
public:
	BannerView();
	virtual ~BannerView();

	accessible_role AccessibleRole() const override { return B_ACCESSIBLE_PICTURE; }
	BString AccessibleName() const override { return BString("Server banner"); }

	void Draw(BRect updateRect) override;
	BSize MinSize() override;
	BSize MaxSize() override;
	BSize PreferredSize() override;

	// Takes ownership of bitmap; null removes the banner.
	void SetBitmap(BBitmap* bitmap);
	bool HasBitmap() const { return fBitmap != nullptr; }

private:
	BSize _PictureSize() const;

	BBitmap* fBitmap;
};

#endif // BANNER_VIEW_H
