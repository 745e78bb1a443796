/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextView.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <InterfaceDefs.h>

#include "TextViewWidget.h"
#include "Utf8Text.h"

namespace {

QColor
ToQColor(rgb_color color)
{
	return QColor(color.red, color.green, color.blue, color.alpha);
}

rgb_color
FromQColor(const QColor& color)
{
	return make_color(color.red(), color.green(), color.blue(), color.alpha());
}

// Sets bold, italic, underline and strikeout either on or off, so merging the format can also
// remove a style: a plain face clears bold from text that had it.
void
SetFace(QTextCharFormat* format, uint16 face)
{
	format->setFontWeight((face & B_BOLD_FACE) != 0 ? QFont::Bold : QFont::Normal);
	format->setFontItalic((face & B_ITALIC_FACE) != 0);
	format->setFontUnderline((face & B_UNDERSCORE_FACE) != 0);
	format->setFontStrikeOut((face & B_STRIKEOUT_FACE) != 0);
}

// The attributes of `font` that `mode` names, and the colour, as a format to merge.
QTextCharFormat
FormatFor(const BFont* font, uint32 mode, const rgb_color* color)
{
	QTextCharFormat format;
	// A null colour leaves the foreground unset, and merging an unset property keeps what the text
	// already has.
	if (color != nullptr)
		format.setForeground(ToQColor(*color));
	if (font == nullptr)
		return format;
	QFont qtFont = font->ToQFont();
	if ((mode & B_FONT_ALL) == B_FONT_ALL) {
		format.setFont(qtFont);
		return format;
	}
	if ((mode & B_FONT_FAMILY_AND_STYLE) != 0) {
		format.setFontFamilies(QStringList(qtFont.family()));
		SetFace(&format, font->Face());
	}
	if ((mode & B_FONT_SIZE) != 0) {
		// QFont reports a pixel size of -1 when its size was given in points, so just one of the
		// two is set here.
		if (qtFont.pixelSize() > 0)
			format.setProperty(QTextFormat::FontPixelSize, qtFont.pixelSize());
		else
			format.setFontPointSize(qtFont.pointSizeF());
	}
	if ((mode & B_FONT_FACE) != 0)
		SetFace(&format, font->Face());
	return format;
}

} // namespace


BTextView::BTextView(const char* name, uint32 flags)
	:
	BTextView(name, nullptr, nullptr, flags)
{
}


BTextView::BTextView(const char* name, const BFont* initialFont, const rgb_color* initialColor,
	uint32 flags)
	:
	BView(name, flags, new TextViewWidget),
	fEdit(static_cast<TextViewWidget*>(Widget())),
	fEntry(nullptr),
	fText(new Utf8Text),
	fDefaultFormat(new QTextCharFormat),
	fSignals(new QObject),
	fChanging(false),
	fEditable(true),
	fSelectable(true),
	fStylable(false),
	fTypingHidden(false),
	fMaxBytes(INT32_MAX)
{
	_Init(initialFont != nullptr ? initialFont : be_plain_font,
		initialColor != nullptr ? *initialColor : ui_color(B_DOCUMENT_TEXT_COLOR));
}


BTextView::BTextView(const char* name, QLineEdit* entry)
	:
	BView(name, B_WILL_DRAW | B_NAVIGABLE, entry),
	fEdit(nullptr),
	fEntry(entry),
	fText(new Utf8Text),
	fDefaultFormat(new QTextCharFormat),
	fSignals(new QObject),
	fChanging(false),
	fEditable(true),
	fSelectable(true),
	fStylable(false),
	fTypingHidden(false),
	fMaxBytes(INT32_MAX)
{
	// Typing and setText() both emit textChanged, so _EntryChanged() is the one place that fills
	// fText for an entry. The direct call below copies what the field already holds.
	QObject::connect(entry, &QLineEdit::textChanged, fSignals.get(), [this] {
		_EntryChanged();
	});
	_EntryChanged();
}


// Here, where Utf8Text and the Qt types are complete.
BTextView::~BTextView() = default;


void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != nullptr ? (int32)strlen(text) : 0, runs);
}


void
BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	// strnlen() ends the text at its first zero byte even when length is larger, and a negative
	// length counts as 0. The field's signal then refreshes fText; runs have no effect.
	if (fEntry != nullptr) {
		length = text != nullptr ? (int32)strnlen(text, std::max(length, (int32)0)) : 0;
		fEntry->setText(QString::fromUtf8(text, length));
		return;
	}
	// Document and bytes are emptied together, then filled by Insert(), which has the full byte
	// limit free again. A null text stops there and leaves the view empty.
	fChanging = true;
	fEdit->document()->clear();
	fChanging = false;
	fText->Clear();
	Insert(0, text, length, runs);
}


void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(text, text != nullptr ? (int32)strlen(text) : 0, runs);
}


void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	Insert(start, text, length, runs);
}


void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	if (text == nullptr)
		return;
	length = _FitLength(text, length);
	if (length <= 0)
		return;
	offset = fText->CharStart(offset);
	if (fEntry != nullptr)
		_InsertInEntry(offset, text, length);
	else
		_InsertInEdit(offset, text, length, runs);
}


text_run_array*
BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
	// The struct already holds one run, so room for entryCount - 1 more is added: 3 runs take
	// sizeof(text_run_array) plus 2 * sizeof(text_run). A count below 1 becomes 1.
	entryCount = std::max(entryCount, (int32)1);
	size_t size = sizeof(text_run_array) + (size_t)(entryCount - 1) * sizeof(text_run);
	auto* array = static_cast<text_run_array*>(::operator new(size));
	array->count = entryCount;
	// The memory is raw, so each run is constructed in place; assigning to an unconstructed BFont
	// would be undefined.
	for (int32 i = 0; i < entryCount; i++)
		new (&array->runs[i]) text_run{0, BFont(), ui_color(B_DOCUMENT_TEXT_COLOR)};
	if (outSize != nullptr)
		*outSize = (int32)size;
	return array;
}


void
BTextView::FreeRunArray(text_run_array* array)
{
	if (array == nullptr)
		return;
	// Destroys as many runs as count says, so count must still be the number AllocRunArray()
	// built. The memory came from ::operator new and goes back the same way.
	for (int32 i = 0; i < array->count; i++)
		array->runs[i].~text_run();
	::operator delete(array);
}


void
BTextView::Delete()
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	Delete(start, end);
}


void
BTextView::Delete(int32 startOffset, int32 endOffset)
{
	// Byte offsets become document positions, counted in UTF-16 units: in "héllo", bytes 1 to 3
	// are positions 1 to 2, the é alone. Both must be taken before fText->Remove() changes the
	// bytes they refer to. An empty or reversed range does nothing.
	int32 first = fText->PositionOf(startOffset);
	int32 last = fText->PositionOf(endOffset);
	if (last <= first)
		return;
	if (fEntry != nullptr) {
		fEntry->setText(fEntry->text().remove(first, last - first));
		return;
	}
	fText->Remove(startOffset, endOffset);
	fChanging = true;
	QTextCursor cursor(fEdit->document());
	cursor.setPosition(first);
	cursor.setPosition(last, QTextCursor::KeepAnchor);
	cursor.removeSelectedText();
	fChanging = false;
}


const char*
BTextView::Text() const
{
	return fText->Bytes().c_str();
}


int32
BTextView::TextLength() const
{
	return fText->Length();
}


int32
BTextView::CountLines() const
{
	return fEdit != nullptr ? fEdit->document()->blockCount() : 1;
}


void
BTextView::Select(int32 startOffset, int32 endOffset)
{
	int32 first = fText->PositionOf(startOffset);
	// A reversed range collapses to a caret at startOffset: Select(5, 2) in a longer ASCII text
	// gives 5 and 5.
	int32 last = std::max(first, fText->PositionOf(endOffset));
	if (fEntry != nullptr) {
		fEntry->setSelection(first, last - first);
		return;
	}
	QTextCursor cursor = fEdit->textCursor();
	cursor.setPosition(first);
	cursor.setPosition(last, QTextCursor::KeepAnchor);
	fEdit->setTextCursor(cursor);
}


void
BTextView::GetSelection(int32* start, int32* end) const
{
	int first;
	int last;
	if (fEntry != nullptr) {
		// With nothing selected QLineEdit has no selection start (-1), so the cursor position
		// serves as both ends.
		first = fEntry->hasSelectedText() ? fEntry->selectionStart() : fEntry->cursorPosition();
		last = fEntry->hasSelectedText() ? fEntry->selectionEnd() : first;
	} else {
		QTextCursor cursor = fEdit->textCursor();
		first = cursor.selectionStart();
		last = cursor.selectionEnd();
	}
	if (start != nullptr)
		*start = fText->OffsetOf(first);
	if (end != nullptr)
		*end = fText->OffsetOf(last);
}


void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	SetFontAndColor(start, end, font, mode, color);
}


void
BTextView::SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
	uint32 mode, const rgb_color* color)
{
	if (fEdit == nullptr)
		return;
	QTextCharFormat format = FormatFor(font, mode, color);
	// Without per-character styles the default format changes too, so that text inserted later
	// matches, and the range widens to the whole text. A stylable view keeps its default and
	// styles just the range.
	if (!fStylable) {
		fDefaultFormat->merge(format);
		startOffset = 0;
		endOffset = TextLength();
	}
	_MergeFormat(startOffset, endOffset, format);
}


void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	QTextCharFormat format = *fDefaultFormat;
	// An offset at or past the end gives the last character's style: with 5 bytes of ASCII text, 9
	// reads byte 4. An empty text, or an entry, reports the default format.
	if (fEdit != nullptr && TextLength() > 0)
		format.merge(_FormatAt(fText->PositionOf(std::min(offset, TextLength() - 1))));
	if (font != nullptr)
		*font = BFont::FromQFont(format.font());
	if (color != nullptr)
		*color = FromQColor(format.foreground().color());
}


void
BTextView::ScrollToOffset(int32 offset)
{
	if (fEdit == nullptr)
		return;
	// The scroll bar of a plain text edit counts lines, not pixels.
	QScrollBar* bar = fEdit->verticalScrollBar();
	int32 position = fText->PositionOf(offset);
	if (position >= fText->Units()) {
		bar->setValue(bar->maximum());
		return;
	}
	QTextCursor cursor(fEdit->document());
	cursor.setPosition(position);
	QRect shown = fEdit->cursorRect(cursor);
	int height = fEdit->viewport()->height();
	if (shown.top() >= 0 && shown.bottom() < height)
		return;
	QTextBlock block = cursor.block();
	// firstLineNumber() counts the wrapped rows above the block. The row within the block is added
	// to it, and is looked up by a position relative to the block.
	int line = block.firstLineNumber();
	QTextLine textLine = block.layout()->lineForTextPosition(position - block.position());
	if (textLine.isValid())
		line += textLine.lineNumber();
	if (shown.top() < 0) {
		bar->setValue(line);
		return;
	}
	int lineHeight = std::max(1, fEdit->fontMetrics().lineSpacing());
	bar->setValue(line - std::max(1, height / lineHeight) + 1);
}


void
BTextView::ScrollToSelection()
{
	int32 start;
	int32 end;
	GetSelection(&start, &end);
	ScrollToOffset(start);
}


void
BTextView::SetInsets(float left, float top, float right, float bottom)
{
	if (fEdit != nullptr)
		fEdit->SetInsets((int)left, (int)top, (int)right, (int)bottom);
}


BRect
BTextView::TextRect() const
{
	if (fEdit == nullptr)
		return Bounds();
	QRect area = fEdit->TextArea();
	return BRect(area.left(), area.top(), area.right(), area.bottom());
}


void
BTextView::MakeEditable(bool editable)
{
	fEditable = editable;
	_UpdateInteraction();
}


void
BTextView::MakeSelectable(bool selectable)
{
	fSelectable = selectable;
	_UpdateInteraction();
}


void
BTextView::SetWordWrap(bool wrap)
{
	if (fEdit == nullptr)
		return;
	fEdit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
	fEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}


void
BTextView::HideTyping(bool enabled)
{
	fTypingHidden = enabled;
	if (fEntry != nullptr)
		fEntry->setEchoMode(enabled ? QLineEdit::Password : QLineEdit::Normal);
}


void
BTextView::SetMaxBytes(int32 max)
{
	// A negative limit becomes 0. Text already longer than a new limit stays in a multi-line view,
	// but Insert() adds nothing until it is short enough.
	fMaxBytes = std::max(max, (int32)0);
	// A line edit counts characters; each is at least one byte, so the limit holds loosely.
	if (fEntry != nullptr)
		fEntry->setMaxLength(std::min(fMaxBytes, (int32)INT_MAX));
}


void
BTextView::_Init(const BFont* font, rgb_color color)
{
	*fDefaultFormat = FormatFor(font, B_FONT_ALL, &color);
	fText->SetBreaksLongRuns(true);
	fEdit->SetBytes(fText.get());
	fEdit->document()->setDefaultFont(font->ToQFont());
	fEdit->setCurrentCharFormat(*fDefaultFormat);
	fEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
	fEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	QObject::connect(fEdit->document(), &QTextDocument::contentsChange, fSignals.get(),
		[this](int position, int removed, int added) {
			_EditChanged(position, removed, added);
		});
	_UpdateInteraction();
}


void
BTextView::_UpdateInteraction()
{
	if (fEntry != nullptr) {
		fEntry->setReadOnly(!fEditable);
		return;
	}
	Qt::TextInteractionFlags flags = Qt::NoTextInteraction;
	// A text the user cannot edit shows no caret, as on the platform: it is selected with
	// the mouse only.
	if (fSelectable)
		flags |= Qt::TextSelectableByMouse;
	if (fEditable)
		flags |= Qt::TextEditable | Qt::TextSelectableByKeyboard;
	// setReadOnly() resets the interaction flags, so it goes first.
	fEdit->setReadOnly(!fEditable);
	fEdit->setTextInteractionFlags(flags);
	fEdit->setTabChangesFocus(!fEditable);
}


int32
BTextView::_FitLength(const char* text, int32 length) const
{
	length = (int32)strnlen(text, std::max(length, (int32)0));
	int32 room = fMaxBytes - TextLength();
	if (length <= room)
		return length;
	if (room <= 0)
		return 0;
	// Steps back from the limit while the first byte left out is a continuation byte (10xxxxxx).
	// With room for 2 bytes, "aé" (61 C3 A9) would be split at A9; cut moves back to C3 and only
	// "a" goes in. Reading text[cut] stays in range because length is greater than room.
	int32 cut = room;
	while (cut > 0 && ((uint8)text[cut] & 0xC0) == 0x80)
		cut--;
	return cut;
}


void
BTextView::_InsertInEdit(int32 offset, const char* text, int32 length,
	const text_run_array* runs)
{
	int32 position = fText->PositionOf(offset);
	// New text takes the style of the character before it, unless runs give it theirs.
	QTextCharFormat format = *fDefaultFormat;
	if (fStylable && position > 0)
		format.merge(_FormatAt(position - 1));
	// The bytes go first: this call returns the text to show, and _InsertRuns() looks up positions
	// in bytes that must already hold the new text. fChanging then keeps _EditChanged() from
	// adding it a second time.
	QString shown = fText->Insert(offset, text, length);
	fChanging = true;
	QTextCursor cursor(fEdit->document());
	cursor.setPosition(position);
	if (runs != nullptr && fStylable)
		_InsertRuns(&cursor, offset, length, shown, runs);
	else
		cursor.insertText(shown, format);
	fChanging = false;
}


// Each run goes in with its own style, in one edit: nothing is laid out twice.
void
BTextView::_InsertRuns(QTextCursor* cursor, int32 offset, int32 length, const QString& shown,
	const text_run_array* runs)
{
	int32 position = fText->PositionOf(offset);
	const text_run* run = runs->runs;
	cursor->beginEditBlock();
	int32 done = 0;
	for (int32 i = 0; i < runs->count; i++) {
		// A run ends where the next one starts, held within the inserted bytes; the last run takes
		// the rest. Ends become units relative to the insertion: for "héllo" with runs at bytes 0
		// and 3, the first takes 2 units ("hé") and the second the other 3.
		int32 end = i + 1 < runs->count ? std::clamp(run[i + 1].offset, (int32)0, length)
			: length;
		int32 to = (i + 1 < runs->count ? fText->PositionOf(offset + end)
			: position + (int32)shown.size()) - position;
		if (to <= done)
			continue;
		QTextCharFormat format = *fDefaultFormat;
		format.merge(FormatFor(&run[i].font, B_FONT_ALL, &run[i].color));
		// Text before the first run keeps the first run's style.
		cursor->insertText(shown.mid(done, to - done), format);
		done = to;
	}
	cursor->endEditBlock();
}


void
BTextView::_InsertInEntry(int32 offset, const char* text, int32 length)
{
	QString entryText = fEntry->text();
	entryText.insert(fText->PositionOf(offset), QString::fromUtf8(text, length));
	fEntry->setText(entryText);
}


void
BTextView::_MergeFormat(int32 startOffset, int32 endOffset, const QTextCharFormat& format)
{
	int32 first = fText->PositionOf(startOffset);
	int32 last = fText->PositionOf(endOffset);
	if (last <= first)
		return;
	// A format change emits contentsChange as an edit would, so the guard is needed though no text
	// changes.
	fChanging = true;
	QTextCursor cursor(fEdit->document());
	cursor.setPosition(first);
	cursor.setPosition(last, QTextCursor::KeepAnchor);
	cursor.mergeCharFormat(format);
	fChanging = false;
}


QTextCharFormat
BTextView::_FormatAt(int32 position) const
{
	QTextBlock block = fEdit->document()->findBlock(position);
	if (!block.isValid())
		return QTextCharFormat();
	// A line feed is the separator after its block; its format is the next block's.
	if (position >= block.position() + block.length() - 1) {
		// A block's length counts its separator: in "ab\ncd" the first block has length 3, so
		// position 2 is the line feed. After the last block there is no next one, and the empty
		// format returned changes nothing when merged.
		QTextBlock next = block.next();
		return next.isValid() ? next.charFormat() : QTextCharFormat();
	}
	for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
		QTextFragment fragment = it.fragment();
		if (fragment.contains(position))
			return fragment.charFormat();
	}
	return QTextCharFormat();
}


void
BTextView::_EditChanged(int position, int removed, int added)
{
	if (fChanging)
		return;
	// Typing: copy what changed in the document into the bytes. Qt may count the final
	// paragraph separator in both numbers; clamping takes it out again.
	QTextDocument* document = fEdit->document();
	// characterCount() includes the final separator, which fText does not hold. For "abc" put into
	// an empty document and reported as 1 removed and 4 added, units is 3 and fText has 0, so
	// added becomes 3 and removed 0.
	int units = document->characterCount() - 1;
	added = std::clamp(added, 0, units - position);
	removed = std::clamp(removed, 0, fText->Units() - position);
	QTextCursor cursor(document);
	cursor.setPosition(position);
	cursor.setPosition(position + added, QTextCursor::KeepAnchor);
	fText->ReplaceUnits(position, removed, cursor.selectedText());
}


void
BTextView::_EntryChanged()
{
	// Refills the bytes from the whole field, since textChanged does not tell which part changed.
	// No fChanging guard is needed, as this only reads the field.
	fText->Clear();
	fText->ReplaceUnits(0, 0, fEntry->text());
}
