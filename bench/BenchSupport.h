/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

// What the window benchmarks share: a clock, medians of rounds, an event loop run until a
// condition holds, resident memory, a round in a child process of its own, and the line each
// benchmark prints: its figure beside the limit measured in the same run, and the ratio.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace bench {

inline double
NowMs()
{
	using namespace std::chrono;
	return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double
Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the event loop until the condition holds or the time is up; false on time-out.
inline bool
RunUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
	QElapsedTimer timer;
	timer.start();
	while (!condition()) {
		if (timer.elapsed() > timeoutMs)
			return false;
		QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
	}
	return true;
}

// Lets everything pending run: posted messages, layout and painting.
inline void
Settle()
{
	for (int i = 0; i < 5; i++)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline double
ResidentMiB()
{
	FILE* file = fopen("/proc/self/statm", "r");
	if (file == nullptr)
		return 0;
	long pages = 0;
	long resident = 0;
	if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
		resident = 0;
	fclose(file);
	return resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// CPU time (user and system) this process has used, in milliseconds.
inline double
CpuMs()
{
	rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0
		+ usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
}

// Runs one round in a fresh child process, so that nothing one round loaded or left behind
// helps the next, and hands back what it measured (a plain value); `failed` when the child
// failed.
template<typename Figure>
Figure
InChildOf(const std::function<Figure()>& round, Figure failed)
{
	int fds[2];
	if (pipe(fds) != 0)
		return failed;
	pid_t child = fork();
	if (child == 0) {
		close(fds[0]);
		// Qt's notes about the offscreen platform would bury the figures.
		int quiet = open("/dev/null", O_WRONLY);
		if (quiet >= 0)
			dup2(quiet, STDERR_FILENO);
		Figure figure = round();
		ssize_t written = write(fds[1], &figure, sizeof(figure));
		_exit(written == (ssize_t)sizeof(figure) ? 0 : 1);
	}
	close(fds[1]);
	Figure figure = failed;
	if (child < 0 || read(fds[0], &figure, sizeof(figure)) != (ssize_t)sizeof(figure))
		figure = failed;
	close(fds[0]);
	if (child > 0)
		waitpid(child, nullptr, 0);
	return figure;
}

inline double
InChild(const std::function<double()>& round)
{
	return InChildOf<double>(round, -1);
}

inline void
PrintRow(const char* what, const char* unit, double figure, const char* limitName,
	double bound)
{
	printf("%-40s %10.2f %-6s | %-28s %10.2f %-6s | ratio %.2f\n", what, figure, unit,
		limitName, bound, unit, bound > 0 ? figure / bound : 0.0);
	fflush(stdout);
}

// The median of three rounds of each, the program's first.
inline void
Compare(const char* what, const char* unit, const std::function<double()>& program,
	const char* limitName, const std::function<double()>& limit, int rounds = 3)
{
	std::vector<double> ours;
	std::vector<double> theirs;
	for (int i = 0; i < rounds; i++) {
		ours.push_back(program());
		theirs.push_back(limit());
	}
	double figure = Median(ours);
	double bound = Median(theirs);
	PrintRow(what, unit, figure, limitName, bound);
}

// A round's wall time and the CPU time of its process.
struct WallAndCpu {
	double wall;
	double cpu;
};

// The median of three rounds of each, wall and CPU on a row each, the program's first.
inline void
CompareWallAndCpu(const char* wallWhat, const char* cpuWhat, const char* unit,
	const std::function<WallAndCpu()>& program, const char* limitName,
	const std::function<WallAndCpu()>& limit)
{
	std::vector<double> ourWall, ourCpu, bareWall, bareCpu;
	for (int i = 0; i < 3; i++) {
		WallAndCpu ours = program();
		WallAndCpu bare = limit();
		ourWall.push_back(ours.wall);
		ourCpu.push_back(ours.cpu);
		bareWall.push_back(bare.wall);
		bareCpu.push_back(bare.cpu);
	}
	PrintRow(wallWhat, unit, Median(ourWall), limitName, Median(bareWall));
	PrintRow(cpuWhat, unit, Median(ourCpu), limitName, Median(bareCpu));
}

// Lets the event loop wait (not spin) until the time given (NowMs()).
inline void
IdleUntil(double when)
{
	QEventLoop loop;
	QTimer::singleShot(std::max(0, (int)(when - NowMs())), &loop, &QEventLoop::quit);
	loop.exec();
}

// Window benchmarks run offscreen unless told otherwise.
inline void
UseOffscreenByDefault()
{
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

} // namespace bench

#endif // BENCH_SUPPORT_H
