/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef CONNECT_WINDOW_H
#define CONNECT_WINDOW_H

#include <Messenger.h>
#include <Window.h>

#include "WindowMessages.h"

class BLooper;
class BMenuField;
class BStringView;
class BTextControl;

// Connection request posted to the main window, also sent by the tracker window:
// "address" string, "port" int16 (the 16 bits of the unsigned port), "login" string,
// "password" string, "encoding" int32 (a TextEncoding::Choice; Automatic when missing);
// "typed" bool, true when the user typed it in the connect window.
// Asks for a server address, port, login, password and text encoding and hands them to the
// main window. It starts with the address, port and login of the last request typed in it
// ("last", a kMsgStartConnect), never the password; a port that is not one is refused here.
class ConnectWindow : public BWindow {
public:
	enum {
		kMsgDoConnect = 'conn'
	};

	ConnectWindow(BRect frame, BLooper* target, const BMessage* last = nullptr);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	BTextControl* _AddField(const char* name, const char* label, const char* text);
	BMenuField* _AddEncodingField();
	void _Connect();
	// False when the text names no port from 1 to 65535; an empty text is the default port.
	static bool _ParsePort(const char* text, uint16* port);

	BTextControl* fAddressField;
	BTextControl* fPortField;
	BStringView* fPortHint;
	BTextControl* fLoginField;
	BTextControl* fPasswordField;
	BMenuField* fEncodingField;
	BMessenger fTarget;
};

#endif // CONNECT_WINDOW_H
