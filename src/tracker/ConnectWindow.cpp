/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ConnectWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Button.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <SeparatorView.h>
#include <String.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "HotlineProtocol.h"
#include "TextEncoding.h"


// Builds the connect dialog and turns what is typed in it into one kMsgStartConnect message for
// the looper given as target. The constructor fills the fields, from last when there is one, and
// its Connect button sends kMsgDoConnect to this window, where MessageReceived hands it to
// _Connect. An empty address or a port that _ParsePort refuses ends _Connect early and leaves the
// window open for another try. Otherwise the request goes out through fTarget and the window then
// asks itself to quit.
ConnectWindow::ConnectWindow(BRect frame, BLooper* target, const BMessage* last)
	:
	BWindow(frame, "Connect to Server", B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS
			| B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fAddressField(nullptr),
	fPortField(nullptr),
	fPortHint(nullptr),
	fLoginField(nullptr),
	fPasswordField(nullptr),
	fEncodingField(nullptr),
	fTarget(target)
{
	BString port;
	// The port travels in a signed int16, so one above 32767 is stored as a negative number: 40000
	// is kept as -25536, and the cast to uint16 makes it 40000 again. The outer cast has BString
	// append a number.
	port << (uint32)(last != nullptr
		? (uint16)last->GetInt16("port", (int16)kDefaultPort) : kDefaultPort);
	fAddressField = _AddField("address", "Address:",
		last != nullptr ? last->GetString("address", "") : "");
	fPortField = _AddField("port", "Port:", port.String());
	fPortHint = new BStringView("porthint", "");
	fLoginField = _AddField("login", "Login:",
		last != nullptr ? last->GetString("login", "") : "");
	fPasswordField = _AddField("password", "Password:", "");
	// Only the display is hidden: _Connect still reads the password with Text().
	fPasswordField->TextView()->HideTyping(true);
	fEncodingField = _AddEncodingField();

	BButton* connectButton = new BButton("connect", "Connect", new BMessage(kMsgDoConnect));
	// Cancel needs no message of its own: it asks the window to quit without passing through
	// _Connect, so the target hears nothing.
	BButton* cancelButton = new BButton("cancel", "Cancel", new BMessage(B_QUIT_REQUESTED));
	SetDefaultButton(connectButton);

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.Add(fAddressField)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.Add(fPortField, 1.0)
			.Add(fPortHint, 0.0)
		.End()
		.Add(fLoginField)
		.Add(fPasswordField)
		.Add(fEncodingField)
		.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.AddGlue(1.0)
			.Add(cancelButton)
			.Add(connectButton)
		.End();

	// One label column, so the entry boxes and the encoding's menu line up.
	float divider = std::max(fPasswordField->StringWidth("Password:"),
		fPasswordField->StringWidth("Encoding:")) + 8;
	fAddressField->SetDivider(divider);
	fPortField->SetDivider(divider);
	fLoginField->SetDivider(divider);
	fPasswordField->SetDivider(divider);
	fEncodingField->SetDivider(divider);

	fAddressField->MakeFocus(true);
	CenterOnScreen();
}


void
ConnectWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgDoConnect:
			_Connect();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
ConnectWindow::QuitRequested()
{
	return true;
}


BTextControl*
ConnectWindow::_AddField(const char* name, const char* label, const char* text)
{
	return new BTextControl(name, label, text, nullptr, B_WILL_DRAW | B_NAVIGABLE);
}


// The server's text encoding, Automatic unless the user knows better.
BMenuField*
ConnectWindow::_AddEncodingField()
{
	BPopUpMenu* menu = new BPopUpMenu("encoding");
	// Items go in by ascending value, so an item's index is its TextEncoding::Choice. _Connect
	// relies on this when it sends the marked index.
	for (int32 choice = 0; choice < TextEncoding::kChoiceCount; choice++)
		menu->AddItem(new BMenuItem(TextEncoding::Label((TextEncoding::Choice)choice), nullptr));
	menu->ItemAt(TextEncoding::kAutomatic)->SetMarked(true);
	return new BMenuField("encoding", "Encoding:", menu);
}


void
ConnectWindow::_Connect()
{
	BString address(fAddressField->Text());
	address.Trim();
	if (address.IsEmpty())
		return;

	// Set only when _ParsePort returns true; the return in the failing branch keeps an unset value
	// from being used.
	uint16 port;
	if (!_ParsePort(fPortField->Text(), &port)) {
		fPortHint->SetText("Must be 1–65535");
		fPortField->MakeFocus(true);
		return;
	}

	BMessage request(kMsgStartConnect);
	request.AddString("address", address);
	request.AddInt16("port", (int16)port);
	request.AddString("login", fLoginField->Text());
	request.AddString("password", fPasswordField->Text());
	// FindMarkedIndex() gives -1 when no item is marked; the larger of the two is then kAutomatic.
	request.AddInt32("encoding", std::max<int32>(fEncodingField->Menu()->FindMarkedIndex(),
		TextEncoding::kAutomatic));
	request.AddBool("typed", true);
	fTarget.SendMessage(&request);
	// Posted, not called directly, so the window closes from its own message queue after this
	// method has returned.
	PostMessage(B_QUIT_REQUESTED);
}


bool
ConnectWindow::_ParsePort(const char* text, uint16* port)
{
	BString digits(text != nullptr ? text : "");
	digits.Trim();
	if (digits.IsEmpty()) {
		*port = kDefaultPort;
		return true;
	}
	// Digits only, so "+80", "-1" and "80a" are refused here, and five of them at most, so strtol
	// cannot overflow. Five digits still reach 99999, which is why the range is checked below;
	// "00080" passes as 80.
	if (digits.Length() > 5 || strspn(digits.String(), "0123456789") != (size_t)digits.Length())
		return false;
	long value = strtol(digits.String(), nullptr, 10);
	if (value < 1 || value > 65535)
		return false;
	*port = (uint16)value;
	return true;
}
