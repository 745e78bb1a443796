/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// What every hostile case checks, whatever the server did: the process's memory, the files
// written outside the folder a download may use, and the program still answering. And the
// program's main window logged in to a scripted server, for the cases that lie after that.
#ifndef HOSTILE_SUPPORT_H
#define HOSTILE_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <OS.h>

#include "HotlineWire.h"

class BWindow;
class MainWindow;
class ScriptedServer;

// The resident memory of this process, in bytes; 0 when /proc cannot be read.
size_t ResidentBytes();

// Every regular file and folder below the root, as paths relative to it.
std::set<std::string> TreeBelow(const std::filesystem::path& root);

// The folder of the running test program, where the main window makes Downloads/.
std::filesystem::path ProgramFolder();

// How many times the text holds what.
size_t Occurrences(const std::string& text, const std::string& what);

// Bytes a lying peer sends: pieces joined, and the first count of them.
typedef std::vector<uint8_t> HostileBytes;
HostileBytes operator+(HostileBytes a, const HostileBytes& b);
HostileBytes Prefix(HostileBytes bytes, size_t count);

// A window's looper has not answered a message for this long: the program is frozen. Far
// above anything a working program takes, so a slow machine never trips it.
const bigtime_t kFrozen = 3000000;

// The program's main window, with its chat and users windows, for one case; logs in to a
// scripted server and reads the transcript back. Quits every window when it goes.
class HostileSession {
public:
							HostileSession();
							~HostileSession();

			MainWindow*		Window() const { return fWindow; }
			BWindow*		Chat() const { return fChat; }

			// Asks the main window to connect, as the connect window does.
			void			StartConnect(uint16 port);
			// Connects, answers the handshake and the login with these fields, and waits for
			// the transcript to say so; the user-list request stays unanswered.
			bool			LogIn(ScriptedServer& server,
								std::vector<WireParam> loginReply = {});

			std::string		Transcript() const;
			bool			TranscriptHas(const std::string& text) const;
			// Runs the windows until the transcript holds the text.
			bool			AwaitTranscript(const std::string& text, int timeoutMs = 5000);

			// How long the main window takes to bring the minimised chat window back when
			// asked now (its Chat button), with every window running meanwhile; kFrozen when
			// it does not within that.
			bigtime_t		AnswerTime();
			// The Disconnect button's work: the transcript then says so at once.
			bool			DisconnectAnswers();

private:
			MainWindow*		fWindow;
			BWindow*		fChat;
};

#endif // HOSTILE_SUPPORT_H
