/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSFER_SCENES_H
#define TRANSFER_SCENES_H

// The transfers window alone, with a row in each state: waiting for the server, queued,
// downloading and uploading with a rate, complete, failed and cancelled.
void OpenTransfersScene();
// The main window logged in to a loopback server that serves one download at a time,
// slowly: one download complete, one moving, two queued, one stopped and one refused.
void OpenLiveTransfersScene();
// The main window logged in to a loopback server, downloading folders: one whole, one moving
// a few of its files at a time, one stopped.
void OpenFolderTransfersScene();

#endif // TRANSFER_SCENES_H
