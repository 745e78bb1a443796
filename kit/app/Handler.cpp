/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Handler.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// Guards the map below, which handlers enter when constructed and leave when destroyed, on
// whatever thread that happens. It covers the lookup only, not later use of the handler found.
std::mutex sTokensLock;
std::unordered_map<int32, BHandler*> sTokens;
std::atomic<int32> sNextToken(1);

int32
RegisterToken(BHandler* handler)
{
	int32 token = sNextToken++;
	std::lock_guard<std::mutex> guard(sTokensLock);
	sTokens[token] = handler;
	return token;
}

} // namespace

BHandler::BHandler(const char* name)
	:
	fName(name),
	fLooper(nullptr),
	fNextHandler(nullptr),
	fToken(RegisterToken(this))
{
}

BHandler::~BHandler()
{
	std::lock_guard<std::mutex> guard(sTokensLock);
	sTokens.erase(fToken);
}

BHandler*
BHandler::_FromToken(int32 token)
{
	std::lock_guard<std::mutex> guard(sTokensLock);
	auto found = sTokens.find(token);
	return found != sTokens.end() ? found->second : nullptr;
}

void
BHandler::MessageReceived(BMessage* message)
{
	// The chain normally ends at the looper, whose own MessageReceived() does nothing; the self
	// test prevents endless recursion.
	if (fNextHandler != nullptr && fNextHandler != this)
		fNextHandler->MessageReceived(message);
}
