/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef CHAT_WINDOW_H
#define CHAT_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <Window.h>

#include "InputHistory.h"
#include "UnreadTitle.h"
#include "WindowMessages.h"

class BLooper;
class BScrollView;
class BTextControl;
class BTextView;

// The public chat: the transcript of the connection, in coloured lines, and one input line.
class ChatWindow : public BWindow {
public:
	// A server that floods the chat must not grow a transcript without end: past this
	// many bytes the oldest lines go, down to three quarters of it.
	static constexpr int32 kMaxTranscriptBytes = 1024 * 1024;
	// Appends queued together go in together up to this many bytes, so that one insertion
	// stays short; the rest follow in the next.
	static constexpr int32 kMaxBatchBytes = 256 * 1024;

	ChatWindow(BRect frame, BLooper* target);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void WindowActivated(bool active) override;

	// Keeps a transcript within kMaxTranscriptBytes; private conversations use it too.
	static void TrimTranscript(BTextView* transcript);

	// The "color" field of kMsgAppendChat: red, green, blue and alpha, one byte each,
	// from the most significant down.
	static int32 PackColor(rgb_color color);
	static rgb_color UnpackColor(int32 packed);
	// A transcript line's colour as the desktop's palette shows it; room windows use it too.
	static rgb_color ShownColor(rgb_color color);

private:
	// Where a colour starts in text appended together.
	struct ChatRun {
		int32 offset;
		rgb_color color;
	};

	void _SendChat();
	void _AppendChatMessage(BMessage* message);
	// Counts in unread a line from others that came while the window was minimised.
	void _AddRun(BMessage* message, std::string* text, std::vector<ChatRun>* runs,
		int32* unread);
	bool _TakeQueuedAppend(std::unique_ptr<BMessage>* next);
	void _EnableChat(BMessage* message);
	void _AppendChat(const std::string& text, const std::vector<ChatRun>& runs);

	BTextView* fChatView;
	BScrollView* fChatScroll;
	BTextControl* fChatInput;
	BMessenger fTarget;
	// Lines from others that came while the window was minimised, until it is activated.
	UnreadTitle fUnread;
	InputHistory fHistory;
};

#endif // CHAT_WINDOW_H
