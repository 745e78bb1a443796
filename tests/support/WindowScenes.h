/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_SCENES_H
#define WINDOW_SCENES_H

// Each opens one window as the program shows it, filled with a plausible conversation.
void OpenChatScene();
void OpenChatLongLinesScene();
void OpenMessageScene();
void OpenConnectScene();
void OpenAgreementScene();
void OpenUserListScene();
void OpenUserMenuScene();
void OpenMessageUnreadScene();

#endif // WINDOW_SCENES_H
