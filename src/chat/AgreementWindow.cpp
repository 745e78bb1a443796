/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AgreementWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Button.h>
#include <Font.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <Message.h>
#include <Screen.h>
#include <ScrollView.h>
#include <SeparatorView.h>
#include <StringView.h>
#include <TextView.h>

namespace {

// Room for the caret and for rounding between measuring a line and laying it out.
const float kWrapSlack = 4;
const float kMaxScreenShare = 0.9f;

}

AgreementWindow::AgreementWindow(BRect frame, BLooper* target, const char* text)
	:
	// Modal, so that the answer the server waits for is never hidden behind the chat or
	// users window coming forward at the same moment, and Enter always reaches it.
	BWindow(frame, "Server Agreement", B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE, B_CURRENT_WORKSPACE),
	fTextView(nullptr),
	fTarget(target),
	fResponded(false)
{
	fTextView = new BTextView("agreementtext", B_WILL_DRAW | B_PULSE_NEEDED);
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(true);
	fTextView->SetWordWrap(true);
	fTextView->SetStylable(false);
	if (text != nullptr)
		fTextView->SetText(text);

	BScrollView* scrollView = new BScrollView("agreementscroll", fTextView,
		B_WILL_DRAW | B_FRAME_EVENTS, false, true, B_FANCY_BORDER);

	BButton* acceptButton = new BButton("accept", "Accept",
		new BMessage(kMsgAcceptAgreement));
	BButton* declineButton = new BButton("decline", "Decline",
		new BMessage(kMsgDeclineAgreement));
	SetDefaultButton(acceptButton);

	BStringView* label = new BStringView("label",
		"Please read and accept the server agreement to continue:", B_WILL_DRAW);
	label->SetFont(be_bold_font);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(label)
		.Add(scrollView, 1.0)
		.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.AddGlue(1.0)
			.Add(declineButton)
			.Add(acceptButton)
		.End();

	_FitToText(text);
	CenterOnScreen();
}


void
AgreementWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgAcceptAgreement:
		case kMsgDeclineAgreement:
			if (_Respond(message->what))
				PostMessage(B_QUIT_REQUESTED);
			break;
		case kMsgWithdrawAgreement:
			fResponded = true;
			PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


// Closing the window unanswered (close box, Escape) counts as declining.
bool
AgreementWindow::QuitRequested()
{
	_Respond(kMsgDeclineAgreement);
	return true;
}


// An agreement comes with line ends of its own: wrapped again at a narrower width, each of
// its long lines leaves a word or two alone on the next. So the window grows until the
// widest line fits, up to most of the screen's width; only longer lines wrap.
void
AgreementWindow::_FitToText(const char* text)
{
	if (text == nullptr)
		return;
	BFont font;
	fTextView->GetFontAndColor(0, &font);
	float widest = 0;
	for (const char* line = text; *line != '\0';) {
		size_t length = strcspn(line, "\r\n");
		widest = std::max(widest, font.StringWidth(line, (int32)length));
		line += length;
		if (*line != '\0')
			line++;
	}

	Layout(true);
	float missing = std::ceil(widest) + kWrapSlack - (fTextView->TextRect().Width() + 1);
	float room = BScreen().Frame().Width() * kMaxScreenShare - Frame().Width();
	float grow = std::min(missing, room);
	if (grow > 0)
		ResizeBy(grow, 0);
}


// The target hears exactly one answer per window: a second press queued before the window
// went, or the closing that follows an answer, posts nothing.
bool
AgreementWindow::_Respond(uint32 answer)
{
	if (fResponded)
		return false;

	fResponded = true;
	fTarget.SendMessage(answer);
	return true;
}
