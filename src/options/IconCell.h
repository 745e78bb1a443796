/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ICON_CELL_H
#define ICON_CELL_H

#include <String.h>
#include <View.h>

class BBitmap;

// One picture of the icon grid, with the picture and its id as its tooltip. A click asks the
// grid it lies in to select it; the selected cell is filled and framed.
class IconCell : public BView {
public:
	// Takes the bitmap, which may be null; the picture's file, which may be empty, is what
	// the tooltip shows.
	IconCell(BRect frame, int32 index, uint16 iconID, BBitmap* bitmap,
		const char* picturePath);
	virtual ~IconCell();

	uint16 IconID() const { return fIconID; }
	const BBitmap* Bitmap() const { return fBitmap; }
	const char* PicturePath() const { return fPicturePath.String(); }
	// Another picture in the cell; takes the bitmap, which may be null.
	void SetIcon(uint16 iconID, BBitmap* bitmap, const char* picturePath);
	bool IsSelected() const { return fSelected; }
	void SetSelected(bool selected);

	// A cell of the grid, named by its number, selected as it shows.
	accessible_role AccessibleRole() const override { return B_ACCESSIBLE_CELL; }
	BString AccessibleName() const override;
	bool IsAccessibleSelected() const override { return fSelected; }

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

private:
	void _UpdateToolTip();

	int32 fIndex;
	uint16 fIconID;
	BBitmap* fBitmap;
	BString fPicturePath;
	bool fSelected;
};

#endif // ICON_CELL_H
