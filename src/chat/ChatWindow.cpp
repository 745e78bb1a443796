/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ChatWindow.h"

#include <cstring>
#include <memory>

#include <Font.h>
#include <LayoutBuilder.h>
#include <Looper.h>
#include <Message.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>

#include "HotlineProtocol.h"
#include "MainShortcuts.h"
#include "ReadableColor.h"

ChatWindow::ChatWindow(BRect frame, BLooper* target)
	:
	BWindow(frame, "Chat", B_DOCUMENT_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS, B_CURRENT_WORKSPACE),
	fChatView(nullptr),
	fChatScroll(nullptr),
	fChatInput(nullptr),
	fTarget(target),
	fUnread("Chat")
{
	MainShortcuts::AddTo(this);
	fChatView = new BTextView("chatview", B_WILL_DRAW | B_PULSE_NEEDED);
	fChatView->MakeEditable(false);
	fChatView->MakeSelectable(true);
	fChatView->SetStylable(true);
	fChatView->SetWordWrap(true);

	fChatScroll = new BScrollView("chatscroll", fChatView, B_WILL_DRAW | B_FRAME_EVENTS,
		false, true, B_FANCY_BORDER);

	fChatInput = new BTextControl("chatinput", nullptr, "", new BMessage(kMsgSendChat),
		B_WILL_DRAW | B_NAVIGABLE);
	fChatInput->SetEnabled(false);
	fChatInput->SetAccessibleName("Chat message");

	BLayoutBuilder::Group<>(this, B_VERTICAL, 0)
		.SetInsets(0)
		.Add(fChatScroll, 1.0)
		.AddGroup(B_HORIZONTAL, 0, 1.0)
			.SetInsets(0)
			.Add(fChatInput)
		.End();
}


void
ChatWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kMsgSendChat:
			_SendChat();
			break;
		case kMsgAppendChat:
			_AppendChatMessage(message);
			break;
		case kMsgEnableChat:
			_EnableChat(message);
			break;
		case B_KEY_DOWN:
			if (!fHistory.HandleKey(message, fChatInput))
				BWindow::MessageReceived(message);
			break;
		default:
			if (!MainShortcuts::Forward(message, fTarget))
				BWindow::MessageReceived(message);
			break;
	}
}


// The chat window lives as long as the main window; closing it only tucks it away.
bool
ChatWindow::QuitRequested()
{
	Minimize(true);
	return false;
}


void
ChatWindow::_SendChat()
{
	const char* text = fChatInput->Text();
	if (text == nullptr || text[0] == '\0')
		return;

	fHistory.Add(text);
	BMessage send(kMsgSendChat);
	send.AddString("text", text);
	fTarget.SendMessage(&send);
	fChatInput->SetText("");
}


// Every append queued behind this one goes in with it: one insertion, one trim and one scroll
// for all that arrived together.
void
ChatWindow::_AppendChatMessage(BMessage* message)
{
	std::string text;
	std::vector<ChatRun> runs;
	int32 unread = 0;
	_AddRun(message, &text, &runs, &unread);
	std::unique_ptr<BMessage> next;
	while (text.size() < (size_t)kMaxBatchBytes && _TakeQueuedAppend(&next))
		_AddRun(next.get(), &text, &runs, &unread);
	_AppendChat(text, runs);
	fUnread.Add(this, unread);
}


void
ChatWindow::WindowActivated(bool active)
{
	BWindow::WindowActivated(active);
	fUnread.Activated(this, active);
}


void
ChatWindow::_AddRun(BMessage* message, std::string* text, std::vector<ChatRun>* runs,
	int32* unread)
{
	const char* added = nullptr;
	if (message->FindString("text", &added) != B_OK || added[0] == '\0')
		return;
	runs->push_back(ChatRun{(int32)text->size(), UnpackColor(message->GetInt32("color", 0))});
	text->append(added);
	if (message->GetBool("incoming", false) && IsMinimized())
		(*unread)++;
}


bool
ChatWindow::_TakeQueuedAppend(std::unique_ptr<BMessage>* next)
{
	BMessage* queued = MessageQueue()->FindMessage((int32)0);
	if (queued == nullptr || queued->what != kMsgAppendChat)
		return false;
	next->reset(MessageQueue()->NextMessage());
	return true;
}


int32
ChatWindow::PackColor(rgb_color color)
{
	uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
	return (int32)HotlineRead32(bytes);
}


rgb_color
ChatWindow::UnpackColor(int32 packed)
{
	uint8 bytes[4];
	HotlineWrite32(bytes, (uint32)packed);
	return make_color(bytes[0], bytes[1], bytes[2], bytes[3]);
}


void
ChatWindow::_EnableChat(BMessage* message)
{
	bool enabled = message->GetBool("enabled", false);
	fChatInput->SetEnabled(enabled);
	if (enabled)
		fChatInput->MakeFocus(true);
}


void
ChatWindow::_AppendChat(const std::string& text, const std::vector<ChatRun>& runs)
{
	if (fChatView == nullptr || text.empty())
		return;

	// The text goes in with its styles, so earlier lines and the user's selection keep theirs.
	text_run_array* styles = BTextView::AllocRunArray((int32)runs.size());
	for (size_t i = 0; i < runs.size(); i++) {
		styles->runs[i].offset = runs[i].offset;
		styles->runs[i].font = *be_plain_font;
		styles->runs[i].color = ShownColor(runs[i].color);
	}
	fChatView->Insert(fChatView->TextLength(), text.data(), (int32)text.size(), styles);
	BTextView::FreeRunArray(styles);
	TrimTranscript(fChatView);
	fChatView->ScrollToOffset(fChatView->TextLength());
}


// Cuts at a line end, so that no line is left half; trimming a quarter at a time keeps
// the cost of moving the rest rare.
void
ChatWindow::TrimTranscript(BTextView* transcript)
{
	int32 length = transcript->TextLength();
	if (length <= kMaxTranscriptBytes)
		return;
	int32 cut = length - kMaxTranscriptBytes * 3 / 4;
	const char* text = transcript->Text();
	const void* lineEnd = memchr(text + cut, '\n', (size_t)(length - cut));
	if (lineEnd != nullptr)
		cut = (int32)(static_cast<const char*>(lineEnd) - text) + 1;
	transcript->Delete(0, cut);
}


// Plain lines come in black, the platform's text colour, and are shown in the desktop's; the
// other kinds keep their hue, made readable on the transcript's background.
rgb_color
ChatWindow::ShownColor(rgb_color color)
{
	if (color.red == 0 && color.green == 0 && color.blue == 0)
		return ui_color(B_DOCUMENT_TEXT_COLOR);
	return ReadableColor::On(color, ui_color(B_DOCUMENT_BACKGROUND_COLOR));
}
