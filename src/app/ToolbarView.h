/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TOOLBAR_VIEW_H
#define TOOLBAR_VIEW_H

#include <memory>

#include <GroupView.h>
#include <Message.h>

// The main window's row of buttons. It sends its window a message once it has first been
// drawn, so that work the user does not see yet can wait until the window is on screen.
class ToolbarView : public BGroupView {
public:
	ToolbarView(float spacing, BMessage* drawn);

	void Draw(BRect updateRect) override;

private:
	std::unique_ptr<BMessage> fDrawn;
};

#endif // TOOLBAR_VIEW_H
