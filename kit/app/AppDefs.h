/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

// System message codes.
enum {
	B_ABOUT_REQUESTED = '_ABR',
	B_CANCEL = '_CNC',
	B_KEY_DOWN = '_KYD',
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_MOVED = '_MMV',
	B_MOUSE_UP = '_MUP',
	B_PULSE = '_PUL',
	B_QUIT_REQUESTED = '_QRQ',
	B_READY_TO_RUN = '_RTR',
	B_REFS_RECEIVED = '_RRC',
	B_SAVE_REQUESTED = '_SVR',
	B_SIMPLE_DATA = 'DATA'
};

#endif // _APP_DEFS_H
