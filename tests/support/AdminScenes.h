/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ADMIN_SCENES_H
#define ADMIN_SCENES_H

// An administrator's accounts window with an account opened.
void OpenAccountsScene();
// A user's information as one server writes it, garbage bytes and all.
void OpenUserInfoScene();
// A guest on a server that tells the truth: the Server menu open, Broadcast… greyed.
void OpenGuestServerMenuScene();
// The same guest's menu on a user: Disconnect… and Ban… greyed.
void OpenGuestUserMenuScene();

#endif // ADMIN_SCENES_H
