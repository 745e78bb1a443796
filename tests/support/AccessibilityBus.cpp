/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccessibilityBus.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starting either server takes well under a second; this is the limit for a loaded machine.
const int kStartTimeoutMs = 20000;

bool
Installed(const char* path)
{
	return access(path, X_OK) == 0;
}

} // namespace


AccessibilityBus::AccessibilityBus()
	:
	fDisplayServer(-1),
	fSessionBus(-1)
{
}


AccessibilityBus::~AccessibilityBus()
{
	_End(&fSessionBus);
	_End(&fDisplayServer);
	if (!fRuntimeDir.empty()) {
		std::error_code ignored;
		std::filesystem::remove_all(fRuntimeDir, ignored);
	}
}


bool
AccessibilityBus::Start(std::string* reason)
{
	for (const char* path : {"/usr/bin/Xvfb", "/usr/bin/dbus-daemon",
			"/usr/libexec/at-spi-bus-launcher", "/usr/libexec/at-spi2-registryd"}) {
		if (!Installed(path)) {
			*reason = std::string(path) + " is not installed (scripts/lib/packages.sh)";
			return false;
		}
	}
	char runtime[] = "/tmp/qf-a11y-XXXXXX";
	if (mkdtemp(runtime) == nullptr) {
		*reason = "no temporary folder";
		return false;
	}
	fRuntimeDir = runtime;

	const char* display[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
		"1280x1024x24", nullptr};
	std::string number = _SpawnAndRead(display, &fDisplayServer);
	if (number.empty()) {
		*reason = "Xvfb did not start";
		return false;
	}
	// What the session starts (the accessibility bus, its registry) inherits these: the
	// accessibility bus puts its socket under the runtime folder, this run's own.
	setenv("XDG_RUNTIME_DIR", fRuntimeDir.c_str(), 1);
	setenv("DISPLAY", (":" + number).c_str(), 1);
	setenv("GSETTINGS_BACKEND", "memory", 1);
	unsetenv("AT_SPI_BUS_ADDRESS");
	const char* session[] = {"dbus-daemon", "--session", "--nofork", "--print-address=3",
		nullptr};
	fSessionAddress = _SpawnAndRead(session, &fSessionBus);
	if (fSessionAddress.empty()) {
		*reason = "the D-Bus session did not start";
		return false;
	}

	setenv("DBUS_SESSION_BUS_ADDRESS", fSessionAddress.c_str(), 1);
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
	return true;
}


std::string
AccessibilityBus::_SpawnAndRead(const char* const argv[], pid_t* pid)
{
	int fds[2];
	if (pipe(fds) != 0)
		return "";
	pid_t parent = getpid();
	*pid = fork();
	if (*pid == 0) {
		// Ends with the test program, even one that crashed: nothing of a run outlives it.
		prctl(PR_SET_PDEATHSIG, SIGTERM);
		if (getppid() != parent)
			_exit(1);
		close(fds[0]);
		dup2(fds[1], 3);
		if (fds[1] != 3)
			close(fds[1]);
		int null = open("/dev/null", O_WRONLY);
		dup2(null, STDOUT_FILENO);
		dup2(null, STDERR_FILENO);
		execvp(argv[0], const_cast<char* const*>(argv));
		_exit(127);
	}
	close(fds[1]);
	if (*pid < 0) {
		close(fds[0]);
		return "";
	}
	std::string line;
	pollfd ready = {fds[0], POLLIN, 0};
	char c;
	while (poll(&ready, 1, kStartTimeoutMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
		line += c;
	close(fds[0]);
	return line;
}


void
AccessibilityBus::_End(pid_t* pid)
{
	if (*pid <= 0)
		return;
	kill(*pid, SIGTERM);
	int status;
	while (waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
	}
	*pid = -1;
}
