/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

// Pairs an owned message with a target and sends it there on Invoke(). The target is held in two
// forms: fMessenger does the delivery, while the raw handler and looper pointers are kept for
// Target() to return. Both SetTarget() overloads update all three members together. The other
// constructors delegate here first, so the pointers are null before they are filled in.
BInvoker::BInvoker()
	:
	fMessage(nullptr),
	fTargetHandler(nullptr),
	fTargetLooper(nullptr)
{
}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
	:
	BInvoker()
{
	fMessage = message;
	// During construction this virtual call runs BInvoker's own version, not a subclass override,
	// and its status is dropped.
	SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target)
	:
	BInvoker()
{
	fMessage = message;
	SetTarget(target);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t
BInvoker::SetMessage(BMessage* message)
{
	// Setting the same message again must stop here, or the delete below would free the message
	// being kept.
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}

uint32
BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	status_t result = B_OK;
	fMessenger = BMessenger(handler, looper, &result);
	fTargetHandler = const_cast<BHandler*>(handler);
	fTargetLooper = const_cast<BLooper*>(looper);
	return result;
}

status_t
BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	// A messenger brings no raw pointers, so Target() returns null after this call even while the
	// messenger is valid.
	fTargetHandler = nullptr;
	fTargetLooper = nullptr;
	return B_OK;
}

BHandler*
BInvoker::Target(BLooper** looper) const
{
	if (looper != nullptr)
		*looper = fMessenger.IsValid() ? fTargetLooper : nullptr;
	return fMessenger.IsValid() ? fTargetHandler : nullptr;
}

status_t
BInvoker::Invoke(BMessage* message)
{
	// A message passed in is used for this call only and does not replace the invoker's own.
	if (message == nullptr)
		message = fMessage;
	if (message == nullptr)
		return B_BAD_VALUE;
	return fMessenger.SendMessage(message);
}
