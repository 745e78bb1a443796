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
