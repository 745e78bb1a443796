/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Handler.h>

BHandler::BHandler(const char* name)
	:
	fName(name),
	fLooper(nullptr)
{
}

BHandler::~BHandler()
{
}

void
BHandler::MessageReceived(BMessage*)
{
}
