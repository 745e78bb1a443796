/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TextViewAccessible.h"

#include <algorithm>
#include <memory>

#include <QAccessible>
#include <QFontMetrics>
#include <QTextCursor>

#include "TextViewWidget.h"

namespace {

// Answers Qt's accessibility queries for a text view with the zero-width breaks taken out, so what
// is read and counted is the text itself. Queries and edits work on the view's live cursor and
// document; _Map() pairs the clean text with Qt's positions, _Position() converts offsets coming
// in and _Offset() positions going out. The map is built anew on each call, so no edit can leave
// it stale. Events take another path: InstallEventFilter() puts _Update() in front of Qt's
// delivery, where text events are rewritten into the same offsets.
const QChar kZeroWidthSpace(0x200B);

} // namespace


TextViewAccessible::TextViewAccessible(TextViewWidget* widget)
	:
	QAccessibleWidget(widget, QAccessible::EditableText)
{
}


void
TextViewAccessible::InstallEventFilter()
{
	// The handler serves the whole process, so _Update() sees the events of other objects too and
	// has to pick out the view's.
	QAccessible::installUpdateHandler(&TextViewAccessible::_Update);
}


void*
TextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
	// The cast to the interface comes before the conversion to void*: with two base classes that
	// part has an address of its own, which a void* can no longer work out.
	if (type == QAccessible::TextInterface)
		return static_cast<QAccessibleTextInterface*>(this);
	return QAccessibleWidget::interface_cast(type);
}


QAccessible::State
TextViewAccessible::state() const
{
	QAccessible::State state = QAccessibleWidget::state();
	state.readOnly = _View()->isReadOnly();
	state.editable = !state.readOnly;
	state.multiLine = true;
	state.selectableText = true;
	return state;
}


QString
TextViewAccessible::text(QAccessible::Text type) const
{
	if (type == QAccessible::Value)
		return _Map().text;
	return QAccessibleWidget::text(type);
}


void
TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
	QTextCursor cursor = _View()->textCursor();
	*startOffset = *endOffset = 0;
	// A text cursor holds one selection, so index 0 is the one that can exist; for another index,
	// or with nothing selected, the caller gets the empty range 0, 0.
	if (selectionIndex != 0 || !cursor.hasSelection())
		return;
	*startOffset = _Offset(cursor.selectionStart());
	*endOffset = _Offset(cursor.selectionEnd());
}


int
TextViewAccessible::selectionCount() const
{
	return _View()->textCursor().hasSelection() ? 1 : 0;
}


void
TextViewAccessible::addSelection(int startOffset, int endOffset)
{
	setSelection(0, startOffset, endOffset);
}


void
TextViewAccessible::removeSelection(int selectionIndex)
{
	if (selectionIndex != 0)
		return;
	// textCursor() returns a copy, so the change shows only once setTextCursor() hands it back.
	QTextCursor cursor = _View()->textCursor();
	cursor.clearSelection();
	_View()->setTextCursor(cursor);
}


void
TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
	if (selectionIndex != 0)
		return;
	QTextCursor cursor = _View()->textCursor();
	// The first move drops the old selection and sets the anchor, the second drags the caret away
	// from it. The caret thus ends at `endOffset`, even when that lies before the start.
	cursor.setPosition(_Position(startOffset));
	cursor.setPosition(_Position(endOffset), QTextCursor::KeepAnchor);
	_View()->setTextCursor(cursor);
}


int
TextViewAccessible::cursorPosition() const
{
	return _Offset(_View()->textCursor().position());
}


void
TextViewAccessible::setCursorPosition(int position)
{
	QTextCursor cursor = _View()->textCursor();
	cursor.setPosition(_Position(position));
	_View()->setTextCursor(cursor);
}


QString
TextViewAccessible::text(int startOffset, int endOffset) const
{
	QString text = _Map().text;
	// The start is clamped first and then bounds the end, so a reversed range comes out empty: in
	// 10 units, (8, 3) becomes (8, 8).
	startOffset = std::clamp(startOffset, 0, (int)text.size());
	endOffset = std::clamp(endOffset, startOffset, (int)text.size());
	return text.mid(startOffset, endOffset - startOffset);
}


int
TextViewAccessible::characterCount() const
{
	return (int)_Map().text.size();
}


QRect
TextViewAccessible::characterRect(int offset) const
{
	TextViewWidget* view = _View();
	QTextCursor cursor(view->document());
	cursor.setPosition(_Position(offset));
	QRect rect = view->cursorRect(cursor);
	// The caret's rectangle says nothing about the character's width, so the width is measured
	// from its text; at the end of the text that is empty and gives 0.
	rect.setWidth(QFontMetrics(view->font()).horizontalAdvance(text(offset, offset + 1)));
	return QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}


int
TextViewAccessible::offsetAtPoint(const QPoint& point) const
{
	TextViewWidget* view = _View();
	QPoint local = view->viewport()->mapFromGlobal(point);
	return _Offset(view->cursorForPosition(local).position());
}


void
TextViewAccessible::scrollToSubstring(int startIndex, int)
{
	TextViewWidget* view = _View();
	// ensureCursorVisible() follows the view's own caret, so the caret is moved there and put back
	// afterwards; the copy also restores the selection, which the move drops.
	QTextCursor kept = view->textCursor();
	setCursorPosition(startIndex);
	view->ensureCursorVisible();
	view->setTextCursor(kept);
}


QString
TextViewAccessible::attributes(int, int* startOffset, int* endOffset) const
{
	*startOffset = 0;
	*endOffset = characterCount();
	return QString();
}


// Qt's text-change events carry the document's text and positions, breaks and all; a reader
// gets them as it reads the text. Every other event passes on as it is.
void
TextViewAccessible::_Update(QAccessibleEvent* event)
{
	// Owns the replacement until delivery is over; while it is null the original event goes on.
	std::unique_ptr<QAccessibleEvent> rewritten;
	TextViewWidget* view = dynamic_cast<TextViewWidget*>(event->object());
	if (view != nullptr && !view->HadBreaks())
		view = nullptr;
	if (view != nullptr && event->type() == QAccessible::TextInserted) {
		auto inserted = static_cast<QAccessibleTextInsertEvent*>(event);
		QString text = view->WithoutBreaks(inserted->changePosition(), inserted->textInserted());
		TextViewAccessible reader(view);
		rewritten = std::make_unique<QAccessibleTextInsertEvent>(view,
			reader._Offset(inserted->changePosition()), text);
	} else if (view != nullptr && event->type() == QAccessible::TextRemoved) {
		// The removed units' breaks are gone with them; what a reader is told went is the
		// text without any zero-width space.
		auto removed = static_cast<QAccessibleTextRemoveEvent*>(event);
		TextViewAccessible reader(view);
		rewritten = std::make_unique<QAccessibleTextRemoveEvent>(view,
			reader._Offset(removed->changePosition()),
			QString(removed->textRemoved()).remove(kZeroWidthSpace));
	} else if (view != nullptr && event->type() == QAccessible::TextCaretMoved) {
		auto moved = static_cast<QAccessibleTextCursorEvent*>(event);
		TextViewAccessible reader(view);
		rewritten = std::make_unique<QAccessibleTextCursorEvent>(view,
			reader._Offset(moved->cursorPosition()));
	}
	// With the handler still installed, updateAccessibility() would call _Update() again without
	// end. It is taken out for the delivery and put back after it.
	QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
	QAccessible::updateAccessibility(rewritten != nullptr ? rewritten.get() : event);
	QAccessible::installUpdateHandler(self);
}


TextViewWidget*
TextViewAccessible::_View() const
{
	return static_cast<TextViewWidget*>(widget());
}


TextViewAccessible::Mapped
TextViewAccessible::_Map() const
{
	QString shown = _View()->toPlainText();
	Mapped mapped;
	mapped.text = _View()->WithoutBreaks(0, shown);
	if (!_View()->HadBreaks())
		return mapped;
	mapped.positions.reserve(mapped.text.size() + 1);
	qsizetype position = 0;
	// Both strings hold the same characters in the same order apart from the breaks, so what is
	// skipped in `shown` is breaks. For "a", break, "b" the positions are 0 and 2, and the end
	// entry below adds 3.
	for (QChar c : mapped.text) {
		while (position < shown.size() && shown[position] != c)
			position++;
		mapped.positions.push_back((int)position++);
	}
	mapped.positions.push_back((int)shown.size());
	return mapped;
}


int
TextViewAccessible::_Position(int offset) const
{
	if (!_View()->HadBreaks())
		return offset;
	Mapped mapped = _Map();
	// The last entry is the end of the text, so an offset equal to the length is valid.
	offset = std::clamp(offset, 0, (int)mapped.positions.size() - 1);
	return mapped.positions[offset];
}


int
TextViewAccessible::_Offset(int position) const
{
	if (!_View()->HadBreaks())
		return position;
	Mapped mapped = _Map();
	// Positions ascend, and one that falls on a break gets the offset of the character after it:
	// with entries 0, 2, 3, positions 1 and 2 both give 1.
	auto found = std::lower_bound(mapped.positions.begin(), mapped.positions.end(), position);
	return (int)(found - mapped.positions.begin());
}
