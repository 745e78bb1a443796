/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef CONTROLS_HARNESS_H
#define CONTROLS_HARNESS_H

#include <vector>

#include <QWidget>

#include <Message.h>
#include <Window.h>

#include "UiTestSupport.h"

// Shared by the control, list, text and text control tests: a window that keeps a copy of each
// message with one of the listed codes (everything else goes the usual way).
class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(std::vector<uint32> codes)
		:
		BWindow(BRect(50, 50, 350, 350), "controls", B_TITLED_WINDOW, 0),
		fCodes(std::move(codes))
	{
	}

	void MessageReceived(BMessage* message) override
	{
		for (uint32 code : fCodes) {
			if (message->what == code) {
				fReceived.push_back(*message);
				return;
			}
		}
		BWindow::MessageReceived(message);
	}

	int32 Count(uint32 what) const
	{
		int32 count = 0;
		for (const BMessage& message : fReceived)
			count += message.what == what ? 1 : 0;
		return count;
	}

	void ShowAndWait()
	{
		Show();
		RunUntil([this] { return Widget()->isVisible(); });
		ProcessEvents();
	}

	void Close()
	{
		if (Lock())
			Quit();
		ProcessEvents();
	}

	std::vector<BMessage> fReceived;

private:
	std::vector<uint32> fCodes;
};

#endif // CONTROLS_HARNESS_H
