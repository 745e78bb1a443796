/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_COLUMN_HEADER_H
#define FILE_COLUMN_HEADER_H

#include <View.h>

// The Name, Kind and Size headers above a folder window's rows, lined up with the rows'
// columns. A click on a header posts the sort command to the window with "column" (int32);
// the column the rows are sorted by shows an arrow that points the way they go.
class FileColumnHeader : public BView {
public:
	enum Column {
		kColumnName = 0,
		kColumnKind = 1,
		kColumnSize = 2,
		kColumnNone = -1
	};

	// The columns line up with those of the rows view's rows.
	FileColumnHeader(const char* name, uint32 sortCommand, BView* rows);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void FrameResized(float newWidth, float newHeight) override;
	BSize MinSize() override;
	BSize MaxSize() override;
	BSize PreferredSize() override;

	void SetSorting(int32 column, bool reversed);
	// The column under a point of the header, or kColumnNone.
	int32 ColumnAt(BPoint where) const;

private:
	float _RowWidth() const;
	float _Height() const;
	void _DrawLabel(const char* label, float left, float right, int32 column, bool alignRight);

	uint32 fSortCommand;
	BView* fRows;
	int32 fSortColumn;
	bool fReversed;
};

#endif // FILE_COLUMN_HEADER_H
