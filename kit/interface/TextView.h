/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <memory>

#include <Font.h>
#include <GraphicsDefs.h>
#include <View.h>

class QLineEdit;
class QObject;
class QString;
class QTextCharFormat;
class QTextCursor;
class TextViewWidget;
class Utf8Text;

// One run of styled text: its font and colour hold from `offset` (bytes) to the next run.
struct text_run {
	int32 offset;
	BFont font;
	rgb_color color;
};

struct text_run_array {
	int32 count;
	text_run runs[1];
};

// Text that can be shown, selected and edited, each character with a font and a colour of
// its own when the view is stylable. Every offset is a byte offset into the UTF-8 text, which
// is kept exactly as given (bytes that are not UTF-8 show as U+FFFD and still count as
// bytes); an offset inside a character means that character's first byte.
//
// A text control's entry (BTextControl::TextView()) is a BTextView over a one-line field: it
// has the text, the selection, editability, hidden typing and the byte limit; the calls about
// styles, lines, scrolling and insets do nothing there.
class BTextView : public BView {
public:
	BTextView(const char* name, uint32 flags = B_WILL_DRAW | B_PULSE_NEEDED);
	BTextView(const char* name, const BFont* initialFont, const rgb_color* initialColor,
		uint32 flags = B_WILL_DRAW | B_PULSE_NEEDED);
	virtual ~BTextView();

	void SetText(const char* text, const text_run_array* runs = nullptr);
	void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
	// Inserts at the start of the selection.
	void Insert(const char* text, const text_run_array* runs = nullptr);
	void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
	void Insert(int32 offset, const char* text, int32 length,
		const text_run_array* runs = nullptr);
	// Deletes the selection, or the bytes [startOffset, endOffset).
	void Delete();
	void Delete(int32 startOffset, int32 endOffset);

	const char* Text() const;
	int32 TextLength() const;
	// Lines as separated by line feeds (a text ending in one has an empty last line).
	int32 CountLines() const;

	// A run array for `entryCount` runs, to be freed with FreeRunArray().
	static text_run_array* AllocRunArray(int32 entryCount, int32* outSize = nullptr);
	static void FreeRunArray(text_run_array* array);

	void Select(int32 startOffset, int32 endOffset);
	void GetSelection(int32* start, int32* end) const;

	// Styles the selection; a view that is not stylable takes the style for all its text.
	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
		const rgb_color* color = nullptr);
	void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
		uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
	// The font and colour of the character at a byte offset.
	void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;

	void ScrollToOffset(int32 offset);
	void ScrollToSelection();
	void SetInsets(float left, float top, float right, float bottom);
	// Where the text is laid out, in the view's coordinates: inside the border, the insets,
	// the document's margin and the room a scroll bar takes where the view can show one.
	BRect TextRect() const;

	void MakeEditable(bool editable = true);
	bool IsEditable() const { return fEditable; }
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const { return fSelectable; }
	// Lines wrap at word boundaries, and anywhere inside a word wider than the view.
	void SetWordWrap(bool wrap);
	void SetStylable(bool stylable) { fStylable = stylable; }
	bool IsStylable() const { return fStylable; }
	// Shows a placeholder for each character typed; only text control entries hide.
	void HideTyping(bool enabled);
	bool IsTypingHidden() const { return fTypingHidden; }
	// Text that would grow past the limit is cut at a character boundary.
	void SetMaxBytes(int32 max);

private:
	friend class BTextControl;

	// A text control's entry over its line edit.
	BTextView(const char* name, QLineEdit* entry);

	void _Init(const BFont* font, rgb_color color);
	void _UpdateInteraction();
	int32 _FitLength(const char* text, int32 length) const;
	void _InsertInEdit(int32 offset, const char* text, int32 length,
		const text_run_array* runs);
	void _InsertInEntry(int32 offset, const char* text, int32 length);
	void _InsertRuns(QTextCursor* cursor, int32 offset, int32 length, const QString& shown,
		const text_run_array* runs);
	void _MergeFormat(int32 startOffset, int32 endOffset, const QTextCharFormat& format);
	QTextCharFormat _FormatAt(int32 position) const;
	void _EditChanged(int position, int removed, int added);
	void _EntryChanged();

	TextViewWidget* fEdit;
	QLineEdit* fEntry;
	std::unique_ptr<Utf8Text> fText;
	std::unique_ptr<QTextCharFormat> fDefaultFormat;
	// Context of the Qt connections: it goes before the widget does, and the connections
	// with it.
	std::unique_ptr<QObject> fSignals;
	// Set while the view changes its own document, so the change is not taken for typing.
	bool fChanging;
	bool fEditable;
	bool fSelectable;
	bool fStylable;
	bool fTypingHidden;
	int32 fMaxBytes;
};

#endif // _TEXT_VIEW_H
