/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _STATUS_BAR_H
#define _STATUS_BAR_H

#include <String.h>
#include <View.h>

class QProgressBar;
class QWidget;

// A progress bar with a line of text above it: label and text on the left, text and
// trailing label on the right (a QProgressBar under two QLabels). The bar fills from 0 to
// MaxValue() (100 unless set); values beyond either end are held there. Its size does not
// follow its texts: it is as wide as its layout makes it, and a text too long is cut.
class BStatusBar : public BView {
public:
	BStatusBar(const char* name, const char* label = nullptr,
		const char* trailingLabel = nullptr);

	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const { return fBarColor; }
	virtual void SetBarHeight(float height);

	virtual void SetText(const char* text);
	virtual void SetMaxValue(float max);

	// Sets the value and the texts given (null keeps a text).
	virtual void SetTo(float value, const char* text = nullptr,
		const char* trailingText = nullptr);

	float CurrentValue() const { return fCurrent; }
	float MaxValue() const { return fMax; }
	const char* Label() const { return fLabel.String(); }
	const char* TrailingLabel() const { return fTrailingLabel.String(); }
	const char* Text() const { return fText.String(); }
	const char* TrailingText() const { return fTrailingText.String(); }

private:
	void _UpdateTexts();
	void _UpdateBar();

	// The line of texts above the bar.
	QWidget* fTexts;
	QProgressBar* fBar;
	BString fLabel;
	BString fTrailingLabel;
	BString fText;
	BString fTrailingText;
	float fCurrent;
	float fMax;
	float fBarHeight;
	rgb_color fBarColor;
};

#endif // _STATUS_BAR_H
