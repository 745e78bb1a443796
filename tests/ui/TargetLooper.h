/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TARGET_LOOPER_H
#define TARGET_LOOPER_H

#include <vector>

#include <Looper.h>
#include <Message.h>

// Stands in for the main window as the windows' target. It never runs a thread of its own:
// what the windows post waits in its queue until the test takes it, so "nothing was posted"
// is a plain look at the queue once the window has handled its messages.
class TargetLooper : public BLooper {
public:
	TargetLooper() : BLooper("target") {}

	void MessageReceived(BMessage* message) override { fReceived.push_back(*message); }

	// Everything posted so far, in posting order.
	std::vector<BMessage> Take()
	{
		while (_DispatchNextMessage()) {
		}
		std::vector<BMessage> taken;
		taken.swap(fReceived);
		return taken;
	}

private:
	std::vector<BMessage> fReceived;
};

#endif // TARGET_LOOPER_H
