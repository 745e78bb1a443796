#ifndef CHAT_WINDOW_H
#define CHAT_WINDOW_H

#include <GraphicsDefs.h>
#include <Window.h>

class BLooper;
class BScrollView;
class BTextControl;
class BTextView;

// The public chat: the transcript of the connection, in coloured lines, and one input line.
class ChatWindow : public BWindow {
public:
	enum {
		kMsgSendChat = 'snch',
		kMsgAppendChat = 'apch',
		kMsgEnableChat = 'ench'
	};

	ChatWindow(BRect frame, BLooper* target);
	virtual ~ChatWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void _SendChat();
	void _AppendChatMessage(BMessage* message);
	void _EnableChat(BMessage* message);
	void _AppendChat(const char* text, rgb_color color);

	BTextView* fChatView;
	BScrollView* fChatScroll;
	BTextControl* fChatInput;
	BLooper* fTarget;
};

#endif // CHAT_WINDOW_H
