/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Alert.h>

#include <Button.h>
#include <GroupLayout.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <LayoutBuilder.h>
#include <Message.h>
#include <String.h>
#include <StringView.h>

namespace {

// Builds a modal window from a text and up to three buttons, and reports at most one answer
// through an invoker. Each button carries its index in its message, which comes back to
// MessageReceived(); closing goes through QuitRequested(). Both paths meet in _Choose(), where
// fChosen lets the first answer through and drops later ones.
const uint32 kMsgAlertButton = '_alb';

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width, alert_type)
	:
	BWindow(BRect(100, 100, 400, 200), title, B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_AUTO_UPDATE_SIZE_LIMITS
			| B_CLOSE_ON_ESCAPE),
	fText(new BStringView("text", text)),
	fButtons{},
	fButtonCount(0),
	fEscapeIndex(-1),
	fInvoker(nullptr),
	fChosen(false)
{
	BGroupLayout* buttons = new BGroupLayout(B_HORIZONTAL, B_USE_DEFAULT_SPACING);
	buttons->AddGlue(1.0f);
	for (const char* label : {button0, button1, button2}) {
		// The first null label ends the row: with labels "No", null and "Yes", just "No" is made.
		if (label == nullptr)
			break;
		BMessage* message = new BMessage(kMsgAlertButton);
		message->AddInt32("which", fButtonCount);
		BString name;
		name.SetToFormat("button%d", (int)fButtonCount);
		fButtons[fButtonCount] = new BButton(name.String(), label, message);
		buttons->AddView(fButtons[fButtonCount]);
		fButtonCount++;
	}
	if (fButtonCount > 0)
		SetDefaultButton(fButtons[fButtonCount - 1]);
	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_BIG_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(fText)
		.Add(buttons);
	CenterOnScreen();
}

BAlert::~BAlert()
{
	delete fInvoker;
}

void
BAlert::SetShortcut(int32 index, char key)
{
	// Other keys, and indices outside the buttons made, are ignored and leave an earlier choice in
	// place.
	if (key == B_ESCAPE && index >= 0 && index < fButtonCount)
		fEscapeIndex = index;
}

BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}

const char*
BAlert::Text() const
{
	return fText->Text();
}

status_t
BAlert::Go(BInvoker* invoker)
{
	// The alert owns its invoker: another Go() deletes the one before, and the destructor deletes
	// the last.
	delete fInvoker;
	fInvoker = invoker;
	Show();
	return B_OK;
}

void
BAlert::MessageReceived(BMessage* message)
{
	if (message->what != kMsgAlertButton) {
		BWindow::MessageReceived(message);
		return;
	}
	_Choose(message->GetInt32("which", 0));
	Quit();
}

// Closing the alert, or Escape, is the escape button's answer; without one, no answer.
bool
BAlert::QuitRequested()
{
	if (fEscapeIndex >= 0)
		_Choose(fEscapeIndex);
	return true;
}

void
BAlert::_Choose(int32 index)
{
	if (fChosen)
		return;
	fChosen = true;
	if (fInvoker == nullptr || fInvoker->Message() == nullptr)
		return;
	// The index goes into a copy, so that the invoker's own message does not gain a "which".
	BMessage answer(*fInvoker->Message());
	answer.AddInt32("which", index);
	fInvoker->Invoke(&answer);
}
