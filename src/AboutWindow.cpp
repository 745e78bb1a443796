/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AboutWindow.h"

#include <cstring>

#include <Bitmap.h>
#include <Button.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <LayoutBuilder.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <String.h>

#include "BitmapLoader.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRuleColor = {180, 180, 180, 255};

const float kTopMargin = 15;
const float kLogoGap = 15;
const float kRuleMargin = 30;
// The advances below move a text baseline or a rule down from the one before it, in the order
// Draw() uses them.
const float kNameAdvance = 16;
const float kNameToRule = 10;
const float kRuleToLines = 18;
const float kLineAdvance = 16;
const float kEmptyLineAdvance = 8;
// The name line with its rules, the lines below them, and a margin at the bottom.
const float kNameBlockHeight = 58;
// Must match kAboutLines: four text lines of 16 and one empty line of 8 make 72. MinSize() relies
// on it, so a line added there needs its height added here.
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

const float kCreditsLineHeight = 16;
const float kCreditsWidth = 260;
const float kCreditsHeight = 100;
// Half a pixel every 50000 microseconds scrolls 10 pixels a second.
const float kScrollStep = 0.5f;
const bigtime_t kScrollInterval = 50000;

// The null at the end stops both the counting and the drawing loop. _IsHeading() refers to entries
// 1, 2 and 4 by index, so inserting or moving lines near the top means changing those indices too.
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

}


AboutView::AboutView(const char* appRootPath)
	:
	BView("aboutView", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	fLogo(nullptr)
{
	SetViewUIColor(B_PANEL_BACKGROUND_COLOR);
	// The view owns the bitmap and deletes it. It may be null, in which case Draw() and MinSize()
	// leave out both the logo and its gap.
	fLogo = BitmapLoader::Logo(appRootPath);
}


AboutView::~AboutView()
{
	delete fLogo;
}


// Lays the content out from top to bottom with y as a running position: the logo, a rule, the
// name, a rule, then the lines. Each step adds its advance, so a changed distance here has to be
// carried over to the heights MinSize() sums up.
void
AboutView::Draw(BRect)
{
	float width = Bounds().Width();
	float y = kTopMargin;

	if (fLogo != nullptr) {
		BRect logo = fLogo->Bounds();
		// Alpha mode lets the logo's transparent parts show the background; copy mode is restored
		// for the rules and text that follow.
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
	// The font has to be set before StringWidth(), which measures with the view's current font;
	// otherwise the line would be off centre.
	SetFont(&font);
	SetHighColor(kBlack);
	DrawString(kNameLine, BPoint((width - StringWidth(kNameLine)) / 2, y));
	y += kNameToRule;

	SetHighColor(kRuleColor);
	StrokeLine(BPoint(kRuleMargin, y), BPoint(width - kRuleMargin, y));
	y += kRuleToLines;

	font = *be_plain_font;
	font.SetSize(12);
	SetFont(&font);
	SetHighColor(kBlack);
	for (const char* line : kAboutLines) {
		if (line[0] == '\0') {
			y += kEmptyLineAdvance;
			continue;
		}
		DrawString(line, BPoint((width - StringWidth(line)) / 2, y));
		y += kLineAdvance;
	}
}


// Without a logo the height is 15 + 58 + 72 + 10 = 155; a logo adds its own height and a gap of
// 15.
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
	// The runner starts here because a messenger to a view needs the window the view is attached
	// to. Deleting the old one first keeps a second attachment from leaking it and doubling the
	// speed.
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
	// The text has to cross its own height and the band's before it starts over. With 18 lines of
	// 16 (288) and a band 100 high, the offset returns to 0 once it passes 388, after about 39
	// seconds.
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
	// At offset 0 the first baseline sits on the bottom edge; as the offset grows, all lines move
	// up together.
	float startY = height - fScrollOffset;
	BFont font;
	SetHighColor(kBlack);
	for (int32 i = 0; kCreditsLines[i] != nullptr; i++) {
		const char* line = kCreditsLines[i];
		float y = startY + fLineHeight * i;
		// Lines well outside the band and empty ones are skipped before any font work is done.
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


// The width may grow with the window, but the height stays at the minimum, so the band keeps its
// size.
BSize
CreditsView::MaxSize()
{
	return BSize(B_SIZE_UNLIMITED, kCreditsHeight);
}


// Compares the text, not the position, so another line with the same words as a heading would also
// be drawn bold.
bool
CreditsView::_IsHeading(const char* line)
{
	for (int32 index : {1, 2, 4}) {
		if (strcmp(line, kCreditsLines[index]) == 0)
			return true;
	}
	return false;
}


AboutWindow::AboutWindow(const char* appRootPath)
	:
	BWindow(BRect(0, 0, 300, 400), "About Quillfen", B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE),
	fView(new AboutView(appRootPath))
{
	CreditsView* credits = new CreditsView();
	BButton* okButton = new BButton("ok", "OK", new BMessage(kMsgOK));
	SetDefaultButton(okButton);

	// Views added to the layout belong to the window and go with it, which is why the destructor
	// deletes nothing.
	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.Add(fView)
		.Add(credits)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.SetInsets(0, 5, 0, 10)
			.AddGlue(1.0)
			.Add(okButton)
			.AddGlue(1.0)
		.End();

	CenterOnScreen();
}


AboutWindow::~AboutWindow()
{
}


void
AboutWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgOK:
			// Posts the quit request instead of quitting at once, so OK closes the window through
			// its normal message handling.
			PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}
