/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_ITEM_H
#define FILE_ITEM_H

#include <StringItem.h>
#include <String.h>
#include <SupportDefs.h>

class BBitmap;

// One folder entry: a small picture for its kind, the name, and its size
// (or "folder") at the right. The name shown is decoded; requests for the
// entry carry the server's own bytes for it (the raw name, the shown one
// when none is given).
class FileItem : public BStringItem {
public:
	FileItem(const char* name, const char* type, int32 size, BBitmap* folderIcon,
		BBitmap* stuffitIcon, BBitmap* imageIcon, const char* rawName = nullptr,
		BBitmap* textIcon = nullptr);

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// As tall as a string row and as wide as the list: the size column sits at the row's
	// right edge and the list never scrolls sideways, so the name is not measured.
	void Update(BView* owner, const BFont* font) override;
	// "name, size, kind", as the row shows them.
	BString AccessibleName() const override;

	const char* FileName() const { return Text(); }
	const char* RawName() const { return fRawName.String(); }
	const char* FileType() const { return fType; }
	int32 FileSize() const { return fSize; }
	bool IsFolder() const;

	// The size column's text for a file of this many bytes, in units of 1,024.
	static BString FormatSize(int32 size);
	// The kind column's text: "Folder", or the type code.
	BString KindText() const;

	// Where the kind column starts and the size column ends in a row of this width; the
	// column headers line up with them.
	static float KindColumnLeft(float width);
	static float SizeColumnRight(float width);

private:
	bool _IsStuffIt() const;
	bool _IsImage() const;
	bool _IsText() const;
	bool _HasExtension(const char* extension) const;
	// Draws the picture or marker; returns where the name starts.
	float _DrawPicture(BView* owner, BRect frame);

	BString fRawName;
	char fType[5];
	int32 fSize;
	BBitmap* fFolderIcon;
	BBitmap* fStuffItIcon;
	BBitmap* fImageIcon;
	BBitmap* fTextIcon;
};

#endif // FILE_ITEM_H
