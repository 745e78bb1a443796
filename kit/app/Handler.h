/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _HANDLER_H
#define _HANDLER_H

#include <String.h>

class BLooper;
class BMessage;

// Receives messages from the looper it belongs to.
class BHandler {
public:
	BHandler(const char* name = nullptr);
	virtual ~BHandler();

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	// Passes what this handler does not take to its next handler.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const { return fLooper; }
	const char* Name() const { return fName.String(); }
	void SetName(const char* name) { fName.SetTo(name); }

private:
	friend class BLooper;
	friend class BMessageQueue;
	friend class BMessenger;

	// Messages name their handler by token, so that one queued for a handler that has gone
	// is dropped instead of delivered to freed memory.
	static const int32 kNoToken = -1;

	// The live handler of the token, or null; only its looper's thread may use it.
	static BHandler* _FromToken(int32 token);

	BString fName;
	BLooper* fLooper;
	// The looper makes itself the next handler of those it takes.
	BHandler* fNextHandler;
	const int32 fToken;
};

#endif // _HANDLER_H
