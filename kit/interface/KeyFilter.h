/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _KEY_FILTER_H
#define _KEY_FILTER_H

#include <QObject>

// Kit only: the application's event filter that lets a window see each key pressed in it
// before the focused widget does, as the platform's windows do for shortcuts, the default
// button and Escape.
class KeyFilter : public QObject {
public:
	bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif // _KEY_FILTER_H
