/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef CONNECT_WINDOW_H
#define CONNECT_WINDOW_H

#include <Messenger.h>
#include <Window.h>

class BLooper;
class BMenuField;
class BTextControl;

// Connection request posted to the main window, also sent by the tracker window:
// "address" string, "port" int16 (the 16 bits of the unsigned port), "login" string,
// "password" string, "encoding" int32 (a TextEncoding::Choice; Automatic when missing).
enum {
	kMsgStartConnect = 'HLGO'
};

// Asks for a server address, port, login, password and text encoding and hands them to the
// main window.
class ConnectWindow : public BWindow {
public:
	enum {
		kMsgDoConnect = 'conn'
	};

	ConnectWindow(BRect frame, BLooper* target);
	virtual ~ConnectWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	BTextControl* _AddField(const char* name, const char* label, const char* text);
	BMenuField* _AddEncodingField();
	void _Connect();
	static uint16 _ParsePort(const char* text);

	BTextControl* fAddressField;
	BTextControl* fPortField;
	BTextControl* fLoginField;
	BTextControl* fPasswordField;
	BMenuField* fEncodingField;
	BMessenger fTarget;
};

#endif // CONNECT_WINDOW_H
