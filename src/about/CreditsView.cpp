/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "CreditsView.h"

#include <cstring>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>


namespace {


const float kCreditsLineHeight = 16;
const float kCreditsWidth = 260;
const float kCreditsHeight = 100;
const float kScrollStep = 0.5f;
const bigtime_t kScrollInterval = 50000;

const char* const kCreditsLines[] = {
	"",
	"Quillfen",
	"A Hotline Client for Haiku",
	"",
	"Thanks to",
	"",
	"The Hotline community,",
	"who keep the servers running",
	"The Haiku project,",
	"for the API this client speaks",
	"The Tango Desktop Project,",
	"for the toolbar pictures",
	"Everyone who tried early builds",
	"and told us what broke",
	"And you,",
	"for stopping by to chat",
	"",
	"",
	nullptr
};

int32
CountCreditsLines()
{
	int32 count = 0;
	while (kCreditsLines[count] != nullptr)
		count++;
	return count;
}

}	// namespace


CreditsView::CreditsView()
	:
	BView("creditsView", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	fScrollOffset(0),
	fLineHeight(kCreditsLineHeight),
	fTotalHeight(kCreditsLineHeight * CountCreditsLines()),
	fRunner(nullptr)
{
	SetViewUIColor(B_PANEL_BACKGROUND_COLOR);
}


CreditsView::~CreditsView()
{
	delete fRunner;
}


void
CreditsView::AttachedToWindow()
{
	BView::AttachedToWindow();
	delete fRunner;
	fRunner = new BMessageRunner(BMessenger(this), BMessage(kMsgScroll), kScrollInterval);
}


void
CreditsView::MessageReceived(BMessage* message)
{
	if (message->what != kMsgScroll) {
		BView::MessageReceived(message);
		return;
	}
	fScrollOffset += kScrollStep;
	if (fScrollOffset > fTotalHeight + Bounds().Height())
		fScrollOffset = 0;
	Invalidate();
}


void
CreditsView::Draw(BRect)
{
	BRect bounds = Bounds();
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(bounds, B_SOLID_LOW);

	float height = bounds.Height();
	float startY = height - fScrollOffset;
	BFont font;
	SetHighUIColor(B_PANEL_TEXT_COLOR);
	for (int32 i = 0; kCreditsLines[i] != nullptr; i++) {
		const char* line = kCreditsLines[i];
		float y = startY + fLineHeight * i;
		if (y < -fLineHeight || y > height + fLineHeight || line[0] == '\0')
			continue;
		font = _IsHeading(line) ? *be_bold_font : *be_plain_font;
		font.SetSize(12);
		SetFont(&font);
		// Only whole lines: one that the band's edge would cut waits below it, or is gone.
		font_height fontHeight;
		font.GetHeight(&fontHeight);
		if (y - fontHeight.ascent < 0 || y + fontHeight.descent > height)
			continue;
		DrawString(line, BPoint((bounds.Width() - StringWidth(line)) / 2, y));
	}
}


BSize
CreditsView::MinSize()
{
	return BSize(kCreditsWidth, kCreditsHeight);
}


BSize
CreditsView::PreferredSize()
{
	return MinSize();
}


BSize
CreditsView::MaxSize()
{
	return BSize(B_SIZE_UNLIMITED, kCreditsHeight);
}


bool
CreditsView::_IsHeading(const char* line)
{
	for (int32 index : {1, 2, 4}) {
		if (strcmp(line, kCreditsLines[index]) == 0)
			return true;
	}
	return false;
}
