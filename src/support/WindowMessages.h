/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_MESSAGES_H
#define WINDOW_MESSAGES_H

// The message codes that windows and their controllers send each other; the codes a window
// sends only itself stay in its class.

// The commands any window sends the main window: the toolbar's and the menus', and the
// shortcuts that work from every window.
enum {
	kMsgToolConnect = 'tbcn',
	kMsgToolDisconnect = 'tbdc',
	kMsgToolChat = 'tbch',
	kMsgToolUsers = 'tbus',
	kMsgToolFiles = 'tbfl',
	kMsgToolTracker = 'tbtr',
	kMsgToolTransfers = 'tbxf',
	kMsgToolNews = 'tbnw',
	kMsgToolOptions = 'tbop',
	kMsgToolAbout = 'taba',
	// "encoding" int32, a TextEncoding::Choice: for the running connection.
	kMsgSetEncoding = 'txen',
	kMsgToolReconnect = 'tbrc'
};

// Connection request posted to the main window, also sent by the tracker window:
// "address" string, "port" int16 (the 16 bits of the unsigned port), "login" string,
// "password" string, "encoding" int32 (a TextEncoding::Choice; Automatic when missing);
// "typed" bool, true when the user typed it in the connect window.
enum {
	kMsgStartConnect = 'HLGO'
};

// The connection keeper's timers, to the main window.
enum {
	kMsgKeepAlive = 'ckka',
	// Carries the connect message's fields, as kMsgStartConnect does.
	kMsgReconnect = 'ckrc'
};

// The quit question's answer, to the window that asked.
enum {
	kMsgQuitAnswer = 'qans'
};

// The answer to "Disconnect from A and connect to B?", to the window that asked: a copy
// of the request.
enum {
	kMsgReplaceAnswer = 'rcan'
};

// The agreement window's answer to the main window, and the main window's word to it.
enum {
	kMsgAcceptAgreement = 'agac',
	kMsgDeclineAgreement = 'agdc',
	// Sent to the window when its connection has ended: it closes without an answer.
	kMsgWithdrawAgreement = 'agwd'
};

// Between the chat window and the main window (and its transcript).
enum {
	kMsgSendChat = 'snch',
	kMsgAppendChat = 'apch',
	kMsgEnableChat = 'ench'
};

// Between the conversation windows and the main window; Users Online opens one too.
enum {
	kMsgPMSend = 'pmsd',
	kMsgPMReceived = 'pmrv',
	kMsgPMWinClosed = 'pmcl',
	kMsgOpenPM = 'oppm',
	// To the window: the conversation is over ("why": "NICK left", "the connection has
	// ended"); it says so and takes no more lines.
	kMsgConversationEnded = 'pmen',
	// To the window: the line it sent did not go ("why").
	kMsgNotSent = 'pmns'
};

// Between Users Online and the main window.
enum {
	kMsgAddUser = 'uadd',
	kMsgRemoveUser = 'urdl',
	kMsgRemoveAll = 'ural',
	// From the users' menu, and to the main window with the user's "socket" and "nick".
	kMsgUserGetInfo = 'ugin',
	kMsgUserDisconnect = 'udis',
	kMsgUserBan = 'uban'
};

// Private chat rooms: to the rooms controller.
enum {
	// "socket" uint16, "nick": from Users Online or a conversation.
	kMsgInviteToRoom = 'rmnw'
};

// Between a room's window and the rooms controller.
enum {
	// To the target, each with "key" int32.
	kMsgRoomSay = 'rmsy',			// "text"
	kMsgRoomSetSubject = 'rmss',	// "subject"
	// Asks for the users who may be invited, as kMsgRoomInviteChoices.
	kMsgRoomInviteMenu = 'rmim',
	kMsgRoomInviteUser = 'rmiu',	// "socket"
	kMsgRoomClosed = 'rmcl',
	// From the controller.
	kMsgRoomEntered = 'rmen',		// "subject"; per member "socket", "icon", "nick"
	kMsgRoomMemberJoined = 'rmmj',	// "socket", "icon", "nick"
	kMsgRoomMemberLeft = 'rmml',	// "socket"
	kMsgRoomSubject = 'rmsb',		// "subject"
	kMsgRoomLine = 'rmln',			// "text", a chat line as the server sent it
	kMsgRoomNotice = 'rmnt',		// "text", an event of the room, without its frame
	kMsgRoomInviteChoices = 'rmic',	// per user "socket", "nick"
	// The connection has ended, and the room with it.
	kMsgRoomEnded = 'rmed'
};

// Between an invitation's window and the rooms controller.
enum {
	kMsgJoinRoom = 'ivjn',
	kMsgDeclineRoom = 'ivdc',
	// From the controller: the invitation is void; the window goes without an answer.
	kMsgWithdrawInvitation = 'ivwd'
};

// Between the folder windows and the main window.
enum {
	kMsgFileEntry = 'flen',
	kMsgOpenFolder = 'flof',
	kMsgFileWinClosed = 'fwcl',
	kMsgDownloadFile = 'fldl',
	// To the main window: the window now shows "path"; "window" (pointer).
	kMsgFolderChanged = 'flch',
	// From the file panel to the window, and from the window to the
	// main window: "path", "name", "localpath", "size", and "folder" (bool)
	// for a folder to upload with all it holds.
	kMsgUploadFile = 'flup',
	// To the main window: a file request, "command" (the transaction
	// type), "path" and "name" (the server's bytes), "newname", "comment"
	// and "destination" where the request has them; "window" (pointer).
	// Every "path", "destination" and "title" of these messages is a
	// FolderPath, in the form of FolderPath::AddTo().
	// Its answer comes back as the notification: kHLFileInfo,
	// kHLFileChanged, kHLTaskError or kHLNoAnswer, or, when it could not be
	// sent, as kMsgFileNotSent.
	kMsgFileCommand = 'flcm',
	// To a folder window: its listing or its file request was not sent;
	// "error", the sentence that says why.
	kMsgFileNotSent = 'flns'
};

// A file's info window to its folder window.
enum {
	kMsgSaveInfo = 'fisv'
};

// The transfer controller to the main window.
enum {
	// To the main window: a banner's bytes ("data", B_RAW_TYPE) of the connection that
	// still runs.
	kMsgShowBanner = 'xcbn',
	// To the main window: an upload ended ("id", "success", and "folder" for a
	// folder's, which may be resumed and end again).
	kMsgUploadEnded = 'xcue'
};

// Between the transfer controller and the Transfers window.
enum {
	// "id" (int32), "upload" (bool), "name" (string), "total" (int64), and for a
	// folder's row "files" (int32, its files so far).
	kMsgAddTransfer = 'xfad',
	// "id", and any of: "state" (int32, a TransferRow::State), "position"
	// (int32), "reason" (string), "done" and "total" (int64), "localpath"
	// and "name" (string); of a folder "filesdone" and "files" (int32) and
	// "current" (string, the file moving now).
	kMsgUpdateTransfer = 'xfup',
	// "id": the row goes.
	kMsgRemoveTransfer = 'xfrm',
	// To the target: Show in Folder found nothing to open "folder" (string) with.
	kMsgShowFailed = 'xfsf'
};

// Between the news window and its controller.
enum {
	// To the controller: "command" (the request's transaction type), "token", "path"
	// (B_RAW_TYPE, one per name), and as the command needs "id", "parent", "title",
	// "text", "name".
	kMsgNewsAsk = 'nwak',
	// From the controller: the connection is going; the window quits.
	kMsgNewsGone = 'nwgo'
};

// To the administration controller.
enum {
	// The main window's menu items.
	kMsgShowBroadcast = 'adbc',
	kMsgShowAccounts = 'adac'
};

// From the accounts window.
enum {
	// To the main window. Read and delete carry "login"; create and modify the
	// account's fields (HotlineAccount::AddTo) and "newpassword" when one was typed.
	kMsgListAccounts = 'aclt',
	kMsgReadAccount = 'acrd',
	kMsgCreateAccount = 'accr',
	kMsgModifyAccount = 'acmd',
	kMsgDeleteAccount = 'acdl',
	// To the main window when the window closes.
	kMsgAccountsClosed = 'accl'
};

// From the broadcast window.
enum {
	// To the target: "text".
	kMsgSendBroadcast = 'bcsd'
};

// The options window's settings, to the main window.
enum {
	kMsgOptionsSave = 'opsa'
};

#endif // WINDOW_MESSAGES_H
