/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RoomRequests.h"

#include "HotlineProtocol.h"
#include "TransactionWriter.h"


namespace {

// Room and user ids are checked before the first field goes to the writer, so a refused request
// leaves the writer as it was and the caller need only test the result.
const uint16 kEmoteOption = 1;

}	// namespace


bool
RoomRequests::AddCreate(TransactionWriter* writer, uint16 socket)
{
	if (socket == 0)
		return false;
	writer->AddInt16(kFieldSocket, socket);
	return true;
}


bool
RoomRequests::AddInvite(TransactionWriter* writer, uint32 room, uint16 socket)
{
	if (room == 0 || socket == 0)
		return false;
	writer->AddInt16(kFieldSocket, socket);
	writer->AddInt32(kFieldChatRef, room);
	return true;
}


bool
RoomRequests::AddRoom(TransactionWriter* writer, uint32 room)
{
	if (room == 0)
		return false;
	writer->AddInt32(kFieldChatRef, room);
	return true;
}


bool
RoomRequests::AddSubject(TransactionWriter* writer, uint32 room, const char* subject,
	uint16 length)
{
	if (room == 0)
		return false;
	writer->AddInt32(kFieldChatRef, room);
	writer->AddParam(kFieldChatSubject, subject, length);
	return true;
}


void
RoomRequests::AddChatOptions(TransactionWriter* writer, uint32 room, bool emote)
{
	// Room 0 is accepted here, unlike in the functions above: leaving the room field out is what
	// addresses the public chat.
	if (room != 0)
		writer->AddInt32(kFieldChatRef, room);
	// A plain line carries no option field at all, rather than one set to 0.
	if (emote)
		writer->AddInt16(kFieldOption, kEmoteOption);
}
