/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ICON_GRID_H
#define ICON_GRID_H

#include <vector>

#include <View.h>

class BBitmap;
class BMessage;
class IconCell;

// The icon pictures in rows of kColumns cells, the first at the top left. One cell at a time
// is selected, by a click or with the arrow, Home and End keys; each change sends the
// selection message to the window.
class IconGrid : public BView {
public:
	static constexpr int32 kColumns = 10;
	static constexpr float kCellSize = 28;

	explicit IconGrid(const char* name);
	virtual ~IconGrid();

	// Adds a cell at the end; takes the bitmap, read from the file at the path.
	void AddIcon(uint16 iconID, BBitmap* bitmap, const char* picturePath);
	int32 CountIcons() const { return (int32)fCells.size(); }
	IconCell* CellAt(int32 index) const;
	// The index of the first cell with the id, or -1.
	int32 IndexOf(uint16 iconID) const;
	// Cells lie kCellSize apart, row by row.
	BRect CellFrame(int32 index) const;

	int32 CurrentSelection() const { return fSelection; }
	void Select(int32 index);
	// Takes the message.
	void SetSelectionMessage(BMessage* message);

	BString AccessibleName() const override { return BString("User icons"); }

	void KeyDown(const char* bytes, int32 numBytes) override;
	BSize MinSize() override;
	BSize PreferredSize() override;

private:
	int32 _Rows() const;

	std::vector<IconCell*> fCells;
	int32 fSelection;
	BMessage* fSelectionMessage;
};

#endif // ICON_GRID_H
