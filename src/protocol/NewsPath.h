/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Where a bundle, a category or an article lives in a server's threaded news:
 * the names from the root down, each as the server's own bytes.
 */
#ifndef NEWS_PATH_H
#define NEWS_PATH_H

#include <string>
#include <vector>

// A name may hold any byte, a zero byte too.
typedef std::vector<std::string> NewsPath;

#endif // NEWS_PATH_H
