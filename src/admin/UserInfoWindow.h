/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef USER_INFO_WINDOW_H
#define USER_INFO_WINDOW_H

#include <Window.h>

class BTextView;

// What the server says about one user (303), read-only, in "User Info — NICK".
class UserInfoWindow : public BWindow {
public:
	UserInfoWindow(BRect frame, const char* nick, const char* text);

private:
	BTextView* fTextView;
};

#endif // USER_INFO_WINDOW_H
