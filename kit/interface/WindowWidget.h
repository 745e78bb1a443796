/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _WINDOW_WIDGET_H
#define _WINDOW_WIDGET_H

#include <QWidget>

class BWindow;

// The Qt side of a BWindow: its top-level widget, the content area of the window. The close
// box, state changes, moves and resizes go back to the window.
class WindowWidget : public QWidget {
public:
	explicit WindowWidget(BWindow* window);

	// Brings the window above the application's others once the platform shows it, without
	// activating it: a window manager places a window that does not take the focus below
	// the one that has it.
	void RaiseWhenExposed();

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;
	void closeEvent(QCloseEvent* event) override;
	void changeEvent(QEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void moveEvent(QMoveEvent* event) override;

private:
	BWindow* fWindow;
};

#endif // _WINDOW_WIDGET_H
