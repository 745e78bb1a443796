/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HostileSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include <Application.h>
#include <Message.h>
#include <TextView.h>
#include <Window.h>

#include "ConnectWindow.h"
#include "HotlineProtocol.h"
#include "MainWindow.h"
#include "ScriptedServer.h"
#include "UiTestSupport.h"

namespace {

// Measures the process and drives the program's main window for the hostile cases. A session posts
// messages to the main window and judges the outcome from what the windows show, mainly the text
// of the chat view. Nearly every wait goes through RunUntil, so the windows keep running while a
// condition is polled.
const uint16 kLoginCommand = 107;

}	// namespace


size_t
ResidentBytes()
{
	std::ifstream statm("/proc/self/statm");
	size_t pages = 0;
	size_t resident = 0;
	// The first two fields of statm are the total and the resident size, both counted in pages,
	// hence the multiplication by the page size below.
	if (!(statm >> pages >> resident))
		return 0;
	return resident * (size_t)sysconf(_SC_PAGESIZE);
}


std::set<std::string>
TreeBelow(const std::filesystem::path& root)
{
	std::set<std::string> paths;
	std::error_code error;
	std::filesystem::recursive_directory_iterator it(root, error);
	// Passing the error code to increment makes a failing step end the walk instead of throwing;
	// the paths gathered so far are still returned.
	for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
		paths.insert(std::filesystem::relative(it->path(), root, error).string());
	return paths;
}


std::filesystem::path
ProgramFolder()
{
	std::error_code error;
	return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}


size_t
Occurrences(const std::string& text, const std::string& what)
{
	size_t count = 0;
	// The search resumes one character further, so overlapping matches count: "aa" occurs twice in
	// "aaa".
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		count++;
	return count;
}


HostileBytes
operator+(HostileBytes a, const HostileBytes& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}


HostileBytes
Prefix(HostileBytes bytes, size_t count)
{
	// A count above the size would lengthen the bytes with zeros.
	bytes.resize(count);
	return bytes;
}


HostileSession::HostileSession()
	:
	fWindow(new MainWindow()),
	fChat(nullptr)
{
	fWindow->Show();
	AwaitCompanionWindows();
	RunUntil([&] { return (fChat = WindowTitled("Chat")) != nullptr; });
}


HostileSession::~HostileSession()
{
	QuitAllWindows(fWindow);
	// find_thread gives a negative value once no thread has that name.
	RunUntil([] { return find_thread("HL:Cleanup") < 0; });
}


void
HostileSession::StartConnect(uint16 port)
{
	BMessage request(kMsgStartConnect);
	request.AddString("address", "127.0.0.1");
	// A port above 32767 turns negative here but keeps its bits: 50000 is stored as -15536.
	request.AddInt16("port", (int16)port);
	request.AddString("login", "");
	request.AddString("password", "");
	fWindow->PostMessage(&request);
}


bool
HostileSession::LogIn(ScriptedServer& server, std::vector<WireParam> loginReply)
{
	StartConnect(server.Port());
	WireTransaction login;
	std::vector<uint8_t> handshake;
	// The main window starts the attempt only while its loop runs.
	if (!RunUntil([&] { return server.WaitConnection(10); })
		|| !server.ReadHandshake(&handshake) || !server.AnswerHandshake()
		|| !server.WaitForTransaction(kLoginCommand, &login))
		return false;
	if (loginReply.empty())
		loginReply = {WireText(162, "Liar"), WireInt16(160, 190)};
	return server.SendTransaction(WireReply(login.id, 0, loginReply))
		&& AwaitTranscript("*** Logged in ***\n");
}


std::string
HostileSession::Transcript() const
{
	return static_cast<BTextView*>(fChat->FindView("chatview"))->Text();
}


bool
HostileSession::TranscriptHas(const std::string& text) const
{
	return Transcript().find(text) != std::string::npos;
}


bool
HostileSession::AwaitTranscript(const std::string& text, int timeoutMs)
{
	return RunUntil([&] { return TranscriptHas(text); }, timeoutMs);
}


bigtime_t
HostileSession::AnswerTime()
{
	// The window must be seen minimised before the clock starts, or the wait for its return would
	// end at once. kFrozen is in microseconds, RunUntil takes milliseconds: 3000000 becomes 3000.
	fChat->Minimize(true);
	if (!RunUntil([&] { return fChat->IsMinimized(); }, (int)(kFrozen / 1000)))
		return kFrozen;
	bigtime_t start = system_time();
	fWindow->PostMessage(kMsgToolChat);
	if (!RunUntil([&] { return !fChat->IsMinimized(); }, (int)(kFrozen / 1000)))
		return kFrozen;
	return std::min(system_time() - start, kFrozen);
}


bool
HostileSession::DisconnectAnswers()
{
	const std::string line = "*** Disconnected ***\n";
	// Counted before the request is posted, so that a line left by an earlier disconnect is not
	// taken for the answer.
	size_t before = Occurrences(Transcript(), line);
	fWindow->PostMessage(kMsgToolDisconnect);
	return RunUntil([&] { return Occurrences(Transcript(), line) > before; },
		(int)(kFrozen / 1000));
}
