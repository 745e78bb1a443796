/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "KitModifiers.h"

#include <InterfaceDefs.h>

uint32
KitModifiers(Qt::KeyboardModifiers modifiers)
{
	uint32 result = 0;
	if ((modifiers & Qt::ShiftModifier) != 0)
		result |= B_SHIFT_KEY;
	if ((modifiers & Qt::ControlModifier) != 0)
		result |= B_COMMAND_KEY;
	if ((modifiers & Qt::AltModifier) != 0)
		result |= B_OPTION_KEY;
	return result;
}
