/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef NEWS_SCENES_H
#define NEWS_SCENES_H

// The News window of a main window logged in to a loopback server with news, on its message
// board tab.
void OpenNewsBoardScene();
// The same window on its articles tab: a bundle open, a category's threads, an article read.
void OpenNewsArticlesScene();

#endif // NEWS_SCENES_H
