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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addclose(&actions, fds[0]);
	posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	int status = posix_spawnp(pid, argv[0], &actions, nullptr, const_cast<char**>(argv),
		environ);
	posix_spawn_file_actions_destroy(&actions);
	close(fds[1]);
	if (status != 0) {
		*pid = -1;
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
