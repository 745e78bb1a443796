#ifndef WINDOW_SCENES_H
#define WINDOW_SCENES_H

// Each opens one window as the program shows it, filled with a plausible conversation.
void OpenChatScene();
void OpenMessageScene();
void OpenConnectScene();
void OpenAgreementScene();
void OpenUserListScene();

#endif // WINDOW_SCENES_H
