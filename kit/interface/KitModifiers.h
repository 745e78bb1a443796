/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _KIT_MODIFIERS_H
#define _KIT_MODIFIERS_H

#include <Qt>

#include <SupportDefs.h>

// Kit only: Qt's keyboard modifiers as the platform's modifier bits (B_SHIFT_KEY,
// B_COMMAND_KEY for Control, B_OPTION_KEY for Alt).
uint32 KitModifiers(Qt::KeyboardModifiers modifiers);

#endif // _KIT_MODIFIERS_H
