/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileItem.h"

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <strings.h>

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "ReadableColor.h"
#include "RowBackground.h"
#include "ServerName.h"
#include "UnitText.h"

namespace {

// Lays out and paints one row of a folder list and answers what kind of entry it is. DrawItem goes
// in order through background, font, picture, name and the right-hand columns, and later steps
// rely on the font and colours set before them. The column edges come from static functions of the
// row's width, which the column headers share. The type code or the name's ending picks the
// picture and the kind given in the accessible name.
const float kPictureSize = 16;
const float kPictureLeft = 4;
const float kPictureGap = 6;
const float kMarkerSize = 10;
const float kMarkerGap = 8;
const float kRightMargin = 6;
const float kSizeColumnWidth = 80;
const float kKindColumnWidth = 80;
const float kOutlineTint = 1.295f;

const rgb_color kFolderYellow = {220, 180, 50, 255};
const rgb_color kFileBlue = {120, 150, 200, 255};

const char* const kStuffItExtensions[] = {".sit", ".sea", ".hqx"};
const char* const kTextExtensions[] = {".txt", ".text", ".nfo", ".md", ".log"};
const char* const kImageExtensions[] = {".jpg", ".png", ".gif", ".bmp", ".tif", ".psd",
	".pcx", ".jpeg", ".tiff"};


// code must hold five chars: up to four from source, zero-padded when shorter, and the final null
// that strncpy leaves out after four. A null source gives an empty code.
void
CopyCode(char* code, const char* source)
{
	strncpy(code, source != nullptr ? source : "", 4);
	code[4] = '\0';
}

}	// namespace


// The icons are borrowed: rows can share them, nothing here deletes them, and they must outlive
// the item. Each may be null.
FileItem::FileItem(const char* name, const char* type, int32 size, BBitmap* folderIcon,
	BBitmap* stuffitIcon, BBitmap* imageIcon, const char* rawName, BBitmap* textIcon)
	:
	BStringItem(name),
	fRawName(rawName != nullptr ? rawName : name),
	fSize(size),
	fFolderIcon(folderIcon),
	fStuffItIcon(stuffitIcon),
	fImageIcon(imageIcon),
	fTextIcon(textIcon)
{
	CopyCode(fType, type);
}


bool
FileItem::IsFolder() const
{
	return strcmp(fType, "fldr") == 0;
}


// Sizes of 2 GiB and more arrive as negative 32-bit values; they are shown
// as the unsigned sizes they are.
BString
FileItem::FormatSize(int32 size)
{
	// -2147483648 becomes 2147483648, exactly 2 GiB.
	return UnitText::Size((uint32)size);
}


BString
FileItem::KindText() const
{
	return IsFolder() ? BString("Folder") : BString(fType);
}


float
FileItem::KindColumnLeft(float width)
{
	// For a row 400 wide this is 400 - 6 - 80 - 80 = 234; the size column ends at 394.
	return width - kRightMargin - kSizeColumnWidth - kKindColumnWidth;
}


float
FileItem::SizeColumnRight(float width)
{
	return width - kRightMargin;
}


void
FileItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	SetWidth(owner->Bounds().Width());
	SetHeight(std::ceil(height.ascent) + std::ceil(height.descent) + std::ceil(height.leading)
		+ 4);
}


void
FileItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	RowBackground::Draw(owner, frame, IsSelected(), complete);

	BFont font(be_plain_font);
	// The font must be set before TruncateString and StringWidth, which measure with the view's
	// font.
	owner->SetFont(&font, B_FONT_ALL);
	font_height height;
	font.GetHeight(&height);
	float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;

	// The picture comes before the text colour is set, since a drawn marker changes the high
	// colour.
	float textLeft = _DrawPicture(owner, frame);
	rgb_color textColor = ui_color(IsSelected() ? B_LIST_SELECTED_ITEM_TEXT_COLOR
		: B_LIST_ITEM_TEXT_COLOR);
	owner->SetHighColor(textColor);
	BString name = ServerName::Shown(Text());
	// With an icon in a row 400 wide the name starts at 26 and gets 234 - 6 - 26 = 202, so it
	// stops short of the kind column.
	owner->TruncateString(&name, B_TRUNCATE_END, frame.left + KindColumnLeft(frame.Width())
		- kPictureGap - textLeft);
	owner->DrawString(name.String(), BPoint(textLeft, baseline));

	BString right = IsFolder() ? BString("folder") : FormatSize(fSize);
	owner->SetHighColor(IsSelected() ? textColor
		: ReadableColor::Dimmed(textColor, owner->LowColor()));
	float width = owner->StringWidth(right.String());
	owner->DrawString(right.String(), BPoint(frame.left + SizeColumnRight(frame.Width())
		- width, baseline));
	owner->DrawString(KindText().String(), BPoint(frame.left
		+ KindColumnLeft(frame.Width()), baseline));
}


BString
FileItem::AccessibleName() const
{
	BString name(ServerName::Shown(Text()));
	if (IsFolder())
		return name << ", folder";
	const char* kind = "file";
	if (_IsStuffIt())
		kind = "StuffIt archive";
	else if (_IsImage())
		kind = "image";
	else if (_IsText())
		kind = "text file";
	return name << ", " << FormatSize(fSize) << ", " << kind;
}


float
FileItem::_DrawPicture(BView* owner, BRect frame)
{
	float x = frame.left + kPictureLeft;
	float y = frame.top + (frame.Height() - kPictureSize) / 2;
	BRect marker(x, frame.top + (frame.Height() - kMarkerSize) / 2, x + kMarkerSize,
		frame.top + (frame.Height() + kMarkerSize) / 2);

	// A StuffIt file without its icon falls through to the later tests; a picture still null at
	// the end is replaced by a drawn marker.
	BBitmap* picture = nullptr;
	if (IsFolder())
		picture = fFolderIcon;
	else if (_IsStuffIt() && fStuffItIcon != nullptr)
		picture = fStuffItIcon;
	else if (_IsImage())
		picture = fImageIcon;
	else if (_IsText())
		picture = fTextIcon;

	if (picture != nullptr) {
		owner->SetDrawingMode(B_OP_ALPHA);
		// BRect includes both edges, so the -1 gives 16 pixels, not 17.
		owner->DrawBitmap(picture, picture->Bounds(),
			BRect(x, y, x + kPictureSize - 1, y + kPictureSize - 1));
		// Set back so that later drawing in the view is not blended.
		owner->SetDrawingMode(B_OP_COPY);
		return x + kPictureSize + kPictureGap;
	}

	rgb_color color = IsFolder() ? kFolderYellow : kFileBlue;
	owner->SetHighColor(color);
	if (IsFolder())
		owner->FillRect(marker);
	else
		owner->FillEllipse(marker);
	owner->SetHighColor(tint_color(color, kOutlineTint));
	if (IsFolder())
		owner->StrokeRect(marker);
	else
		owner->StrokeEllipse(marker);
	return marker.right + kMarkerGap;
}


bool
FileItem::_HasExtension(const char* extension) const
{
	size_t length = strlen(Text());
	size_t extensionLength = strlen(extension);
	// The length test keeps the pointer from starting before the name. Case is ignored: "a.MD"
	// matches ".md", but a bare ".md" is under four characters and does not.
	return length >= 4 && length >= extensionLength
		&& strcasecmp(Text() + length - extensionLength, extension) == 0;
}


bool
FileItem::_IsStuffIt() const
{
	for (const char* extension : kStuffItExtensions) {
		if (_HasExtension(extension))
			return true;
	}
	return false;
}


// A Mac text file by its type code, or a text by its name.
bool
FileItem::_IsText() const
{
	if (strcmp(fType, "TEXT") == 0)
		return true;
	for (const char* extension : kTextExtensions) {
		if (_HasExtension(extension))
			return true;
	}
	return false;
}


bool
FileItem::_IsImage() const
{
	for (const char* extension : kImageExtensions) {
		if (_HasExtension(extension))
			return true;
	}
	return false;
}
