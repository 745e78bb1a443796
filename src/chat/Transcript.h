/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TRANSCRIPT_H
#define TRANSCRIPT_H

#include <GraphicsDefs.h>
#include <Messenger.h>
#include <SupportDefs.h>

// The lines the controller adds to the chat transcript: each kind of event with its words and
// its colour, posted to the chat window. Event lines are framed by three asterisks.
class Transcript {
public:
	static const rgb_color kBlack;
	static const rgb_color kGrey;
	static const rgb_color kGreen;
	static const rgb_color kDarkGreen;
	static const rgb_color kRed;
	static const rgb_color kDarkRed;
	static const rgb_color kPurple;
	static const rgb_color kOrange;
	// As the private-message windows write the other user's name.
	static const rgb_color kPrivate;

	void SetTarget(const BMessenger& chatWindow);

	// The text as it is, line breaks included.
	// incoming marks a line someone else wrote, which counts as unread in a hidden chat.
	void Append(const char* text, rgb_color color, bool incoming = false) const;

	void Chat(const char* text) const;
	void Connecting(const char* address, uint16 port) const;
	void Connected() const;
	void ConnectFailed(const char* error) const;
	void LoggedIn() const;
	void ConnectionLost() const;
	void Reconnecting(const char* address, uint16 port) const;
	// The connection ended after the login was sent and before its answer.
	void LoginFailed() const;
	void Disconnected() const;
	// With the server's reason when it gave one.
	void ServerRequestedDisconnect(const char* reason = nullptr) const;
	void AgreementAccepted() const;
	void AgreementDeclined() const;
	void ServerInfo(const char* name, uint16 version) const;
	void ServerMessage(const char* text) const;
	// A private message that has no window of its own.
	void PrivateMessage(const char* nick, const char* text) const;
	void Broadcast(const char* text) const;
	void Error(const char* error) const;
	// A request that ended without a reply; what names what was asked.
	void NoAnswer(const char* what) const;

	void DownloadRequested(const char* name) const;
	void DownloadFolderFailed(const char* name, const char* folder) const;
	void Downloading(const char* name, uint32 size) const;
	// A folder and all below it were listed, and its files asked for; leftOut: what was not
	// taken, past the bounds.
	void FolderListed(const char* name, int32 files, const char* leftOut = nullptr) const;
	void UploadRequested(const char* name) const;
	void Uploading(const char* name) const;
	void UploadRefused(const char* name) const;
	void TransferDone(bool download, bool success, const char* name,
		const char* error = nullptr) const;
	void DownloadSaved(const char* name, const char* folder) const;
	void TransferCancelled(bool download, const char* name) const;
	// A folder's transfer is over: every file whole (reason null), or what went wrong.
	// localPath: where a download saved it.
	void FolderDone(bool download, const char* name, int32 whole, int32 files,
		const char* reason, const char* localPath) const;
	void FolderCancelled(bool download, const char* name, int32 whole, int32 files) const;
	// Show in Folder found nothing to open the folder with.
	void ShowFolderFailed(const char* folder) const;

private:
	// The format holds one %s, for the text.
	void _AppendFormat(rgb_color color, const char* format, const char* text) const
		__attribute__((format(printf, 3, 0)));

	BMessenger fChatWindow;
};

#endif // TRANSCRIPT_H
