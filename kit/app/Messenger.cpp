/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Messenger.h>

#include <Looper.h>

// Addresses a looper by its ID and shared port, and a handler by its token, so no pointer to
// either is kept. Sending goes through the port, while LockTarget and comparison use the ID.
BMessenger::BMessenger()
	:
	fLooperID(-1),
	fHandlerToken(BHandler::kNoToken)
{
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
	:
	fLooperID(-1),
	fHandlerToken(BHandler::kNoToken)
{
	if (looper == nullptr && handler != nullptr)
		looper = handler->Looper();
	if (looper != nullptr) {
		fLooperID = looper->fID;
		fPort = looper->fPort;
		// A null handler, or the looper itself, leaves kNoToken, which stands for the looper's own
		// handling.
		if (handler != nullptr && handler != looper)
			fHandlerToken = handler->fToken;
	}
	if (result != nullptr)
		*result = looper != nullptr ? (status_t)B_OK : (status_t)B_BAD_HANDLER;
}

bool
BMessenger::IsValid() const
{
	return fPort != nullptr && BLooper::_IsOpen(fPort);
}

status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t
BMessenger::SendMessage(BMessage* message, BHandler*, bigtime_t timeout) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fPort == nullptr)
		return B_BAD_PORT_ID;
	return BLooper::_Post(fPort, *message, fHandlerToken, timeout);
}

bool
BMessenger::LockTarget() const
{
	BLooper* looper = nullptr;
	// The tests run left to right: a messenger without a target stops at its ID of -1, and Lock is
	// called only after _Find succeeds.
	return fLooperID >= 0 && BLooper::_Find(fLooperID, &looper) && looper->Lock();
}

bool
BMessenger::operator==(const BMessenger& other) const
{
	return fLooperID == other.fLooperID && fHandlerToken == other.fHandlerToken;
}
