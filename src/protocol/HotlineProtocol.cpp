/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineProtocol.h"

#include <cstring>


void
HotlineEncodeCredential(uint8* data, uint32 len)
{
	for (uint32 i = 0; i < len; i++)
		data[i] = (uint8)~data[i];
}


uint16
HotlineRead16(const uint8* bytes)
{
	return (uint16)((bytes[0] << 8) | bytes[1]);
}


uint32
HotlineRead32(const uint8* bytes)
{
	return ((uint32)bytes[0] << 24) | ((uint32)bytes[1] << 16) | ((uint32)bytes[2] << 8)
		| bytes[3];
}


void
HotlineWrite16(uint8* bytes, uint16 value)
{
	bytes[0] = (uint8)(value >> 8);
	bytes[1] = (uint8)value;
}


void
HotlineWrite32(uint8* bytes, uint32 value)
{
	bytes[0] = (uint8)(value >> 24);
	bytes[1] = (uint8)(value >> 16);
	bytes[2] = (uint8)(value >> 8);
	bytes[3] = (uint8)value;
}
