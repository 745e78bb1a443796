/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _TEXT_VIEW_WIDGET_H
#define _TEXT_VIEW_WIDGET_H

#include <QPlainTextEdit>

class Utf8Text;

// The Qt side of a BTextView. A plain text edit lays out only what it shows, which keeps long
// transcripts cheap; its characters still carry fonts and colours of their own.
class TextViewWidget : public QPlainTextEdit {
public:
	TextViewWidget();

	void SetInsets(int left, int top, int right, int bottom);
	// Where the lines are laid out: inside the frame, the insets and the document's margin,
	// and beside the vertical scroll bar where there can be one.
	QRect TextArea() const;
	// The bytes behind the document, whose zero-width breaks a copy leaves out.
	void SetBytes(const Utf8Text* bytes) { fBytes = bytes; }
	const Utf8Text* Bytes() const { return fBytes; }
	// The text from `position` on as a reader gets it: without those breaks.
	QString WithoutBreaks(int position, const QString& shown) const;
	bool HadBreaks() const;

protected:
	QMimeData* createMimeDataFromSelection() const override;

private:
	const Utf8Text* fBytes;
};

#endif // _TEXT_VIEW_WIDGET_H
