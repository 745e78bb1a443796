/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "WindowManagerDisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WaitUntil.h"

namespace {

// Either server starts in well under a second; this is the limit for a loaded machine.
const int kStartTimeoutMs = 20000;

// Set on the root window by the command openbox runs once it has started. Its announcement
// on the root window comes earlier, before it manages the windows already asking to be
// shown, and a window mapped in between may never be managed.
const char* kReadyProperty = "_QUILLFEN_WM_READY";

// Runs the program, its output to nothing, and with a pipe as its descriptor 3 when
// displayFd is given; ends with the test program, even one that crashed.
pid_t
Spawn(const char* const argv[], int* displayFd)
{
	int fds[2] = {-1, -1};
	if (displayFd != nullptr && pipe(fds) != 0)
		return -1;
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid == 0) {
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != parent)
			_exit(1);
		if (displayFd != nullptr) {
			close(fds[0]);
			dup2(fds[1], 3);
			if (fds[1] != 3)
				close(fds[1]);
		}
		int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		dup2(null, STDERR_FILENO);
		execvp(argv[0], const_cast<char* const*>(argv));
		_exit(127);
	}
	if (displayFd != nullptr) {
		close(fds[1]);
		*displayFd = fds[0];
	}
	return pid;
}

std::string
ReadLine(int fd)
{
	std::string line;
	pollfd ready = {fd, POLLIN, 0};
	char c;
	while (poll(&ready, 1, kStartTimeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
		line += c;
	close(fd);
	return line;
}

} // namespace


WindowManagerDisplay::WindowManagerDisplay()
	:
	fDisplayServer(-1),
	fWindowManager(-1)
{
}


WindowManagerDisplay::~WindowManagerDisplay()
{
	_End(&fWindowManager);
	_End(&fDisplayServer);
}


bool
WindowManagerDisplay::Start(std::string* reason)
{
	for (const char* path : {"/usr/bin/Xvfb", "/usr/bin/openbox", "/usr/bin/xprop"}) {
		if (access(path, X_OK) != 0) {
			*reason = std::string(path) + " is not installed (scripts/lib/packages.sh)";
			return false;
		}
	}
	const char* display[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
		"1280x1024x24", nullptr};
	int displayFd = -1;
	fDisplayServer = Spawn(display, &displayFd);
	std::string number = fDisplayServer > 0 ? ReadLine(displayFd) : "";
	if (number.empty()) {
		*reason = "Xvfb did not start";
		return false;
	}
	setenv("DISPLAY", (":" + number).c_str(), 1);
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	// No session bus for these windows: without an address, the D-Bus library would launch
	// one on this display, and keep what it read of it to the end of the program.
	setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
	std::string ready = std::string("xprop -root -f ") + kReadyProperty + " 8s -set "
		+ kReadyProperty + " yes";
	const char* manager[] = {"openbox", "--sm-disable", "--startup", ready.c_str(), nullptr};
	fWindowManager = Spawn(manager, nullptr);
	if (fWindowManager <= 0 || !WaitUntil([] {
			return _RootProperty(kReadyProperty).find('=') != std::string::npos; },
			kStartTimeoutMs)) {
		*reason = "openbox did not start";
		return false;
	}
	return true;
}


std::vector<unsigned long>
WindowManagerDisplay::Stacking()
{
	return _RootWindows("_NET_CLIENT_LIST_STACKING");
}


unsigned long
WindowManagerDisplay::ActiveWindow()
{
	std::vector<unsigned long> active = _RootWindows("_NET_ACTIVE_WINDOW");
	return active.empty() ? 0 : active.front();
}


// What xprop prints of the root window's property: "NAME(TYPE) = VALUE" when it is set.
std::string
WindowManagerDisplay::_RootProperty(const char* property)
{
	std::string text;
	std::string command = std::string("xprop -root ") + property + " 2>/dev/null";
	FILE* output = popen(command.c_str(), "r");
	if (output == nullptr)
		return text;
	char line[4096];
	while (fgets(line, sizeof(line), output) != nullptr)
		text += line;
	pclose(output);
	return text;
}


// xprop prints a window list as "NAME(WINDOW): window id # 0x200003, 0x400007".
std::vector<unsigned long>
WindowManagerDisplay::_RootWindows(const char* property)
{
	std::vector<unsigned long> windows;
	std::string text = _RootProperty(property);
	size_t mark = text.find('#');
	if (mark == std::string::npos)
		return windows;
	const char* cursor = text.c_str() + mark + 1;
	char* end;
	for (unsigned long id = strtoul(cursor, &end, 16); end != cursor;
			id = strtoul(cursor, &end, 16)) {
		windows.push_back(id);
		cursor = end + strspn(end, ", \n");
	}
	return windows;
}


void
WindowManagerDisplay::_End(pid_t* pid)
{
	if (*pid <= 0)
		return;
	kill(*pid, SIGTERM);
	int status;
	while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
	}
	*pid = -1;
}
