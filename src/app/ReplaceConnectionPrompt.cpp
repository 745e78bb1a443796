/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ReplaceConnectionPrompt.h"

#include <Alert.h>
#include <InterfaceDefs.h>
#include <Invoker.h>
#include <Message.h>

#include "ConnectWindow.h"
#include "HotlineProtocol.h"

namespace {

// Decides whether a connection request may go ahead and, when another connection would be lost,
// puts the question in an alert. The request itself makes the round trip: Allows copies it into
// the alert's answer, and Answered turns that back into a kMsgStartConnect marked as agreed, which
// Allows then lets through without asking again.
const int32 kCancelButton = 0;
const int32 kConnectButton = 1;
const char* const kAgreedField = "replace agreed";

} // namespace


bool
ReplaceConnectionPrompt::Allows(const BMessage* request, const char* current,
	uint16 currentPort, BHandler* target)
{
	if (current == nullptr || request->GetBool(kAgreedField, false))
		return true;
	BString next(request->GetString("address", ""));
	// A port above 32767 is negative as an int16 and the cast restores it: 40000 travels as -25536
	// and is 40000 again here.
	uint16 port = (uint16)request->GetInt16("port", (int16)kDefaultPort);
	if (port != currentPort)
		next << ":" << (uint32)port;
	BAlert* alert = new BAlert("Connect", Text(current, next.String()).String(), "Cancel",
		"Connect", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(kCancelButton, B_ESCAPE);
	// The answer is the request itself under another code, "which" added.
	BMessage* answer = new BMessage(*request);
	answer->what = kMsgReplaceAnswer;
	alert->Go(new BInvoker(answer, target));
	return false;
}


status_t
ReplaceConnectionPrompt::Answered(const BMessage* answer, BMessage* request)
{
	// An answer without "which" counts as Cancel, and request is then left untouched.
	if (answer->GetInt32("which", kCancelButton) != kConnectButton)
		return B_CANCELED;
	*request = *answer;
	request->what = kMsgStartConnect;
	request->RemoveName("which");
	request->AddBool(kAgreedField, true);
	return B_OK;
}


BString
ReplaceConnectionPrompt::Text(const char* current, const char* next)
{
	BString text;
	text.SetToFormat("Disconnect from %s and connect to %s?", current, next);
	return text;
}
