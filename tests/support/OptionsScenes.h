/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef OPTIONS_SCENES_H
#define OPTIONS_SCENES_H

// The options window and the About box as the main window opens them.
void OpenOptionsScene();
void OpenAboutScene();

#endif // OPTIONS_SCENES_H
