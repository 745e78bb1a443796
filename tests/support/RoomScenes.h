/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ROOM_SCENES_H
#define ROOM_SCENES_H

// A private chat room joined from an invitation, with three members, a subject, lines and
// an action.
void OpenRoomScene();
// An invitation into a private chat as it arrives.
void OpenRoomInvitationScene();

#endif // ROOM_SCENES_H
