/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ENCODING_SCENES_H
#define ENCODING_SCENES_H

// A main window logged in to a server whose people write Mac Roman, Shift JIS and UTF-8:
// the chat read under Automatic, then a Japanese line after Shift JIS was chosen.
void OpenEncodingChatScene();
// The same server's folders: Mac Roman and UTF-8 names, and a Mac Roman folder's window.
void OpenEncodingFilesScene();

#endif // ENCODING_SCENES_H
