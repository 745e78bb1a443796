/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef FILE_SCENES_H
#define FILE_SCENES_H

// A main window logged in to a loopback server with files and a banner, with the root
// folder's window and one sub-folder's window open.
void OpenFilesScene();
// The main window placing a folder and the tracker window by itself.
void OpenPlacedWindowsScene();
// The same server, with two windows of one folder side by side, both filled.
void OpenSameFolderScene();
// The root folder's window with three rows selected, sorted by size.
void OpenMultiSelectionScene();
// The Info window of a file, beside its folder's window.
void OpenFileInfoScene();

#endif // FILE_SCENES_H
