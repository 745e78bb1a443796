/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "Transcript.h"

#include <cinttypes>

#include <Message.h>
#include <String.h>

#include "ChatWindow.h"
#include "ServerName.h"
#include "UnitText.h"

// Turns connection, chat, server and transfer events into coloured lines of text and posts them to
// one chat window. The event methods word their line and pick its colour, then reach Append,
// either directly or through _AppendFormat when a single string has to be filled in. Append packs
// the text and colour into a kMsgAppendChat message. The target messenger is the only state, so
// SetTarget has to run before the first line is to arrive. The names given to the transfer methods
// pass through ServerName::Shown first, while local folders and reasons go in as given.
const rgb_color Transcript::kBlack = {0, 0, 0, 255};
const rgb_color Transcript::kGrey = {100, 100, 100, 255};
const rgb_color Transcript::kGreen = {0, 128, 0, 255};
const rgb_color Transcript::kDarkGreen = {0, 100, 0, 255};
const rgb_color Transcript::kRed = {200, 0, 0, 255};
const rgb_color Transcript::kDarkRed = {180, 0, 0, 255};
const rgb_color Transcript::kPurple = {128, 0, 128, 255};
const rgb_color Transcript::kOrange = {200, 100, 0, 255};
// Has the same value as kDarkRed but a separate role: changing one leaves the other as it is.
const rgb_color Transcript::kPrivate = {180, 0, 0, 255};

namespace {

// Keeps number and noun in agreement: 1 gives "1 file", 0 gives "0 files". The result is a
// temporary at the call sites below, so its String() pointer is good only within the formatting
// call it is passed to.
BString
FilesText(int32 count)
{
	BString text;
	text << count << (count == 1 ? " file" : " files");
	return text;
}

} // namespace


void
Transcript::SetTarget(const BMessenger& chatWindow)
{
	// The messenger is copied, so the caller's own may go away afterwards. Until this is set,
	// fChatWindow points at no window and a line sent to it reaches nobody.
	fChatWindow = chatWindow;
}


void
Transcript::Append(const char* text, rgb_color color, bool incoming) const
{
	// The message takes its own copy of the text, which is why callers can pass the buffer of a
	// local BString. SendMessage does not wait for a reply, so the window adds the line later, on
	// its own thread.
	BMessage message(kMsgAppendChat);
	message.AddString("text", text);
	message.AddInt32("color", ChatWindow::PackColor(color));
	// The field is present only when true; a receiver has to read its absence as false.
	if (incoming)
		message.AddBool("incoming", true);
	fChatWindow.SendMessage(&message);
}


// Chat lines from the common servers start with a carriage return, turned into a line break
// before they get here: the line before ends with one already.
void
Transcript::Chat(const char* text) const
{
	// Only one leading break is dropped, and one is added at the end: "\nann: hi" is sent as "ann:
	// hi\n". A second leading break would stay as an empty line. The text must not be null, as its
	// first byte is read at once.
	if (text[0] == '\n')
		text++;
	BString line(text);
	line << "\n";
	Append(line.String(), kBlack, true);
}


void
Transcript::Connecting(const char* address, uint16 port) const
{
	BString line;
	// The cast makes the argument the unsigned int that %u expects in a variable argument list.
	line.SetToFormat("*** Connecting to %s:%u ***\n", address, (unsigned)port);
	Append(line.String(), kGrey);
}


void
Transcript::Connected() const
{
	Append("*** Connected — logging in ***\n", kGreen);
}


void
Transcript::ConnectFailed(const char* error) const
{
	_AppendFormat(kRed, "*** Connection failed: %s ***\n", error);
}


void
Transcript::LoggedIn() const
{
	Append("*** Logged in ***\n", kGreen);
}


void
Transcript::ConnectionLost() const
{
	Append("*** Connection lost ***\n", kRed);
}


void
Transcript::Reconnecting(const char* address, uint16 port) const
{
	BString line;
	line.SetToFormat("*** Reconnecting to %s:%u ***\n", address, (unsigned)port);
	Append(line.String(), kGrey);
}


void
Transcript::LoginFailed() const
{
	Append("*** Login failed: the server closed the connection without an answer; the login "
		"or the password may be wrong ***\n", kRed);
}


void
Transcript::Disconnected() const
{
	Append("*** Disconnected ***\n", kDarkRed);
}


void
Transcript::ServerRequestedDisconnect(const char* reason) const
{
	// Null and empty both mean that no reason was given, which avoids a line ending in a colon
	// with nothing after it.
	if (reason == nullptr || reason[0] == '\0') {
		Append("\n*** Server requested disconnect ***\n", kRed);
		return;
	}
	_AppendFormat(kRed, "\n*** Server requested disconnect: %s ***\n", reason);
}


void
Transcript::AgreementAccepted() const
{
	Append("*** Agreement accepted ***\n", kGreen);
}


void
Transcript::AgreementDeclined() const
{
	Append("*** Agreement declined — disconnecting ***\n", kRed);
}


void
Transcript::ServerInfo(const char* name, uint16 version) const
{
	BString line;
	line.SetToFormat("*** Server: %s (v%u) ***\n", name, (unsigned)version);
	Append(line.String(), kDarkGreen);
}


void
Transcript::ServerMessage(const char* text) const
{
	_AppendFormat(kPurple, "\n*** Server message ***\n%s\n", text);
}


void
Transcript::PrivateMessage(const char* nick, const char* text) const
{
	BString line;
	// Two strings are filled in here, so _AppendFormat, whose format takes just one, cannot be
	// used.
	line.SetToFormat("\n*** Private message from %s ***\n%s\n", nick, text);
	Append(line.String(), kPrivate);
}


void
Transcript::Broadcast(const char* text) const
{
	_AppendFormat(kOrange, "\n*** Broadcast: %s ***\n", text);
}


void
Transcript::Error(const char* error) const
{
	_AppendFormat(kRed, "*** Error: %s ***\n", error);
}


void
Transcript::NoAnswer(const char* what) const
{
	_AppendFormat(kRed, "*** The server did not answer: %s ***\n", what);
}


void
Transcript::DownloadRequested(const char* name) const
{
	BString shown = ServerName::Shown(name);
	_AppendFormat(kGrey, "*** Requesting download: %s ***\n", shown.String());
}


// Asked before the server is: a download that could not be saved is not started.
void
Transcript::DownloadFolderFailed(const char* name, const char* folder) const
{
	BString shown = ServerName::Shown(name);
	BString line;
	// An empty folder means that there is none to name; otherwise the folder itself could not be
	// written. The pointer is read without a check, so callers pass "" and not null.
	if (folder[0] == '\0')
		line.SetToFormat("*** Download failed: %s (no downloads folder) ***\n", shown.String());
	else
		line.SetToFormat("*** Download failed: %s (cannot write into %s) ***\n", shown.String(), folder);
	Append(line.String(), kRed);
}


// The file's own size, as its folder lists it: bytes below 1 KiB, then 1,024-based units.
// Without one the line names the file alone.
void
Transcript::FolderListed(const char* name, int32 files, const char* leftOut) const
{
	BString shown = ServerName::Shown(name);
	BString line;
	// The bracket is left open here so that leftOut can follow the count. With 3 files and leftOut
	// "2 skipped" the line ends in "(3 files; 2 skipped) ***"; with null it ends in "(3 files)
	// ***".
	line.SetToFormat("*** Downloading folder %s (%s", shown.String(), FilesText(files).String());
	if (leftOut != nullptr)
		line << "; " << leftOut;
	line << ") ***\n";
	Append(line.String(), kDarkGreen);
}


void
Transcript::Downloading(const char* name, uint32 size) const
{
	BString shown = ServerName::Shown(name);
	BString line;
	// Zero has to be tested first, or it would fall into the next branch and read "(0 bytes)". A
	// size of 1023 is still written in bytes, and 1024 is the first to go through UnitText::Size.
	if (size == 0)
		line.SetToFormat("*** Downloading %s ***\n", shown.String());
	else if (size < 1024)
		line.SetToFormat("*** Downloading %s (%" PRIu32 " bytes) ***\n", shown.String(), size);
	else {
		line.SetToFormat("*** Downloading %s (%s) ***\n", shown.String(),
			UnitText::Size(size).String());
	}
	Append(line.String(), kDarkGreen);
}


void
Transcript::UploadRequested(const char* name) const
{
	BString shown = ServerName::Shown(name);
	_AppendFormat(kGrey, "*** Requesting upload: %s ***\n", shown.String());
}


void
Transcript::Uploading(const char* name) const
{
	BString shown = ServerName::Shown(name);
	_AppendFormat(kDarkGreen, "*** Uploading %s ***\n", shown.String());
}


void
Transcript::UploadRefused(const char* name) const
{
	BString shown = ServerName::Shown(name);
	_AppendFormat(kRed, "*** Upload failed: %s ***\n", shown.String());
}


// A failure says why when the transfer knows; a cancelled transfer is the
// user's own doing and no error.
void
Transcript::TransferDone(bool download, bool success, const char* name,
	const char* error) const
{
	BString shown = ServerName::Shown(name);
	// Success is decided by the flag alone: an error text passed along with it is ignored.
	if (success) {
		_AppendFormat(kGreen, download ? "*** Download complete: %s ***\n"
			: "*** Upload complete: %s ***\n", shown.String());
		return;
	}
	// Without a reason the line stops after the name, so no empty brackets appear.
	if (error == nullptr || error[0] == '\0') {
		_AppendFormat(kRed, download ? "*** Download failed: %s ***\n"
			: "*** Upload failed: %s ***\n", shown.String());
		return;
	}
	BString line;
	line.SetToFormat(download ? "*** Download failed: %s (%s) ***\n"
		: "*** Upload failed: %s (%s) ***\n", shown.String(), error);
	Append(line.String(), kRed);
}


// Says where the file is, since the downloads folder depends on how the program was installed.
void
Transcript::DownloadSaved(const char* name, const char* folder) const
{
	BString shown = ServerName::Shown(name);
	BString line;
	line.SetToFormat("*** Download complete: %s (saved in %s) ***\n", shown.String(), folder);
	Append(line.String(), kGreen);
}


void
Transcript::TransferCancelled(bool download, const char* name) const
{
	BString shown = ServerName::Shown(name);
	_AppendFormat(kGrey, download ? "*** Download cancelled: %s ***\n"
		: "*** Upload cancelled: %s ***\n", shown.String());
}


void
Transcript::FolderDone(bool download, const char* name, int32 whole, int32 files,
	const char* reason, const char* localPath) const
{
	BString shown = ServerName::Shown(name);
	const char* kind = download ? "download" : "upload";
	BString line;
	// A null reason is the sole sign of success. Unlike the error in TransferDone, an empty string
	// here still counts as a failure. On success whole is not used, and localPath is read only for
	// a download, so an upload need not have one.
	if (reason == nullptr) {
		line.SetToFormat("*** Folder %s complete: %s (%s", kind, shown.String(),
			FilesText(files).String());
		if (download)
			line << ", saved in " << localPath;
		line << ") ***\n";
		Append(line.String(), kGreen);
		return;
	}
	// With no files there is no progress to report, and "0 of 0 files whole" would say nothing.
	// Otherwise, whole 3, files 5 and reason "disk full" give "(3 of 5 files whole; disk full)".
	if (files == 0)
		line.SetToFormat("*** Folder %s failed: %s (%s) ***\n", kind, shown.String(), reason);
	else {
		line.SetToFormat("*** Folder %s failed: %s (%" PRId32 " of %s whole; %s) ***\n", kind,
			shown.String(), whole, FilesText(files).String(), reason);
	}
	Append(line.String(), kRed);
}


void
Transcript::FolderCancelled(bool download, const char* name, int32 whole, int32 files) const
{
	BString shown = ServerName::Shown(name);
	BString line;
	// The noun follows the total, not the finished count: whole 1 of files 5 reads "1 of 5 files
	// whole".
	line.SetToFormat("*** Folder %s cancelled: %s (%" PRId32 " of %s whole) ***\n",
		download ? "download" : "upload", shown.String(), whole, FilesText(files).String());
	Append(line.String(), kGrey);
}


void
Transcript::ShowFolderFailed(const char* folder) const
{
	_AppendFormat(kRed, "*** No file manager to show %s ***\n", folder);
}


void
Transcript::_AppendFormat(rgb_color color, const char* format, const char* text) const
{
	BString line;
	// The text goes in as an argument and never as the format, so a percent sign in a server's
	// message or a file name is printed as it stands. The format itself must come from this
	// class's own literals, since its %s is matched to the one argument here.
	line.SetToFormat(format, text);
	Append(line.String(), color);
}
