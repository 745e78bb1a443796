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

	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const { return fLooper; }
	const char* Name() const { return fName.String(); }
	void SetName(const char* name) { fName.SetTo(name); }

private:
	friend class BLooper;

	BString fName;
	BLooper* fLooper;
};

#endif // _HANDLER_H
