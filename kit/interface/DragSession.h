/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _DRAG_SESSION_H
#define _DRAG_SESSION_H

#include <QObject>
#include <QPoint>

#include <Message.h>

class BView;
class QMimeData;

// Drag and drop as the platform has it, on Qt. BView::DragMessage() starts a session: the
// application's events are watched until the button comes up, and the message goes, marked as
// dropped at that point of the screen, to the view under it, whichever window it is in; Escape
// gives up. Files dragged in from the desktop arrive the same way, as a B_SIMPLE_DATA message
// with an entry_ref "refs" for each. Drags stay inside the program: the session is the kit's
// own, so that it is the same on every platform Qt runs on, offscreen included.
class DragSession : public QObject {
public:
	// Only one drag at a time; a new one ends the one before.
	static void Start(const BMessage& message);
	static bool IsDragging();

	// The view a widget belongs to (itself or its nearest parent that is a view's), or null.
	static BView* ViewOf(QWidget* widget);
	static void SetView(QWidget* widget, BView* view);
	// A desktop drag brings local files.
	static bool HasFiles(const QMimeData* data);
	// Hands the files to the view as a drop at the screen point.
	static void DropFiles(BView* view, const QMimeData* data, QPoint screenPoint);
	// The message, as dropped at the screen point, to the view's window for the view.
	static void Deliver(BView* view, const BMessage& message, QPoint screenPoint);

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	explicit DragSession(const BMessage& message);
	~DragSession() override;

	void _Drop(QPoint screenPoint);
	void _End();

	static DragSession* sCurrent;

	BMessage fMessage;
};

#endif // _DRAG_SESSION_H
