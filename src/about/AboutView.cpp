/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AboutView.h"

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>

#include "BitmapLoader.h"


namespace {

const rgb_color kRuleColor = {180, 180, 180, 255};

const float kTopMargin = 15;
const float kLogoGap = 15;
const float kRuleMargin = 30;
const float kNameAdvance = 16;
const float kNameToRule = 10;
const float kRuleToLines = 18;
const float kLineAdvance = 16;
const float kEmptyLineAdvance = 8;
// The name line with its rules, the lines below them, and a margin at the bottom.
const float kNameBlockHeight = 58;
const float kLinesHeight = 72;
const float kBottomMargin = 10;

const char* const kNameLine = "Quillfen - Hotline Client";

const char* const kAboutLines[] = {
	"Version 1.0 alpha",
	"",
	"Chat, private messages and users online,",
	"server files and tracker listings.",
	"Written for Haiku.",
};

}	// namespace


AboutView::AboutView(const char* appRootPath)
	:
	BView("aboutView", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	fLogo(nullptr)
{
	SetViewUIColor(B_PANEL_BACKGROUND_COLOR);
	fLogo = BitmapLoader::Logo(appRootPath);
}


AboutView::~AboutView()
{
	delete fLogo;
}


BString
AboutView::AccessibleName() const
{
	BString text(kNameLine);
	for (const char* line : kAboutLines) {
		if (line[0] != '\0')
			text << "\n" << line;
	}
	return text;
}


void
AboutView::Draw(BRect)
{
	float width = Bounds().Width();
	float y = kTopMargin;

	if (fLogo != nullptr) {
		BRect logo = fLogo->Bounds();
		SetDrawingMode(B_OP_ALPHA);
		DrawBitmap(fLogo, BPoint((width - logo.Width()) / 2, kTopMargin));
		SetDrawingMode(B_OP_COPY);
		y += logo.Height() + kLogoGap;
	}

	SetHighColor(kRuleColor);
	StrokeLine(BPoint(kRuleMargin, y), BPoint(width - kRuleMargin, y));
	y += kNameAdvance;

	BFont font(be_bold_font);
	font.SetSize(14);
	SetFont(&font);
	SetHighUIColor(B_PANEL_TEXT_COLOR);
	DrawString(kNameLine, BPoint((width - StringWidth(kNameLine)) / 2, y));
	y += kNameToRule;

	SetHighColor(kRuleColor);
	StrokeLine(BPoint(kRuleMargin, y), BPoint(width - kRuleMargin, y));
	y += kRuleToLines;

	font = *be_plain_font;
	font.SetSize(12);
	SetFont(&font);
	SetHighUIColor(B_PANEL_TEXT_COLOR);
	for (const char* line : kAboutLines) {
		if (line[0] == '\0') {
			y += kEmptyLineAdvance;
			continue;
		}
		DrawString(line, BPoint((width - StringWidth(line)) / 2, y));
		y += kLineAdvance;
	}
}


BSize
AboutView::MinSize()
{
	float height = kTopMargin + kNameBlockHeight + kLinesHeight + kBottomMargin;
	if (fLogo != nullptr)
		height += fLogo->Bounds().Height() + kLogoGap;
	return BSize(300, height);
}


BSize
AboutView::PreferredSize()
{
	return MinSize();
}
