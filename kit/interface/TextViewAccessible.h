/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TEXT_VIEW_ACCESSIBLE_H
#define _TEXT_VIEW_ACCESSIBLE_H

#include <vector>

#include <QAccessibleWidget>

class QAccessibleEvent;
class TextViewWidget;

// A BTextView's text as a screen reader reads it: the text itself, without the zero-width
// breaks the view puts into long runs for Qt's layout, its offsets counted in that text. The
// text-change events Qt sends for the view are given the same text and offsets.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
	explicit TextViewAccessible(TextViewWidget* widget);

	// Once, with the factory: the hook that rewrites the view's text-change events.
	static void InstallEventFilter();

	void* interface_cast(QAccessible::InterfaceType type) override;
	QAccessible::State state() const override;
	QString text(QAccessible::Text type) const override;

	void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
	int selectionCount() const override;
	void addSelection(int startOffset, int endOffset) override;
	void removeSelection(int selectionIndex) override;
	void setSelection(int selectionIndex, int startOffset, int endOffset) override;
	int cursorPosition() const override;
	void setCursorPosition(int position) override;
	QString text(int startOffset, int endOffset) const override;
	int characterCount() const override;
	QRect characterRect(int offset) const override;
	int offsetAtPoint(const QPoint& point) const override;
	void scrollToSubstring(int startIndex, int endIndex) override;
	QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
	// The reader's text, and for each of its offsets (and its end) Qt's position; no
	// positions when the view never had breaks, its offsets then being Qt's positions.
	struct Mapped {
		QString text;
		std::vector<int> positions;
	};

	static void _Update(QAccessibleEvent* event);
	TextViewWidget* _View() const;
	Mapped _Map() const;
	// Qt's position for a reader's offset, and the reader's offset for a position.
	int _Position(int offset) const;
	int _Offset(int position) const;
};

#endif // _TEXT_VIEW_ACCESSIBLE_H
