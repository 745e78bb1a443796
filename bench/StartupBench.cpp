/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Start-up: from the start of a fresh process to the first paint of the program's main
// window, the program built as main() builds it, under an X server (an Xvfb of the
// benchmark's own unless QF_BENCH_DISPLAY names one); against a bare Qt 6 application
// showing a window with a label in the same font, to its first paint. Offscreen, where a
// window is "exposed" at once and nothing is drawn for a screen, the figure would not be
// what a user waits for.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <csignal>

#include <Window.h>

#include "App.h"
#include "BenchSupport.h"

namespace {

// Where a round reports its figure.
const int kReportFd = 3;

double sStart = 0;
double sMapped = -1;

// Reports once the first paint of the widget's window (or of anything in it) has been
// handled.
class FirstPaint : public QObject {
public:
	FirstPaint(std::function<QWidget*()> widget, std::function<void()> done)
		:
		fWidget(std::move(widget)),
		fDone(std::move(done))
	{
	}

	bool eventFilter(QObject* object, QEvent* event) override
	{
		if (event->type() != QEvent::Paint || !object->isWidgetType())
			return false;
		QWidget* window = fWidget();
		if (window == nullptr || static_cast<QWidget*>(object)->window() != window)
			return false;
		// Queued: the report follows the paint that is about to be handled.
		QTimer::singleShot(0, [this] {
			sMapped = bench::NowMs() - sStart;
			fDone();
		});
		QCoreApplication::instance()->removeEventFilter(this);
		return false;
	}

private:
	std::function<QWidget*()> fWidget;
	std::function<void()> fDone;
};

void
AwaitFirstPaint(const std::function<QWidget*()>& widget, const std::function<void()>& done)
{
	QCoreApplication::instance()->installEventFilter(new FirstPaint(widget, done));
}

QWidget*
MainWindowWidget()
{
	for (BWindow* window : BWindow::_Windows()) {
		if (strcmp(window->Title(), "Quillfen") == 0)
			return window->Widget();
	}
	return nullptr;
}

class TimedApp : public App {
public:
	void ReadyToRun() override
	{
		App::ReadyToRun();
		AwaitFirstPaint(MainWindowWidget, [] { _exit(Report()); });
	}

	static int Report();
};

int
TimedApp::Report()
{
	return write(kReportFd, &sMapped, sizeof(sMapped)) == (ssize_t)sizeof(sMapped) ? 0 : 1;
}

// Each round runs this program afresh (exec, so libraries and plugins load as at a real
// start), which reports on descriptor kReportFd: the program's loop does not return.
double
Round(const char* self, const char* which)
{
	int fds[2];
	if (pipe(fds) != 0)
		return -1;
	char start[32];
	snprintf(start, sizeof(start), "%.3f", bench::NowMs());
	pid_t child = fork();
	if (child == 0) {
		close(fds[0]);
		dup2(fds[1], kReportFd);
		int quiet = open("/dev/null", O_WRONLY);
		if (quiet >= 0)
			dup2(quiet, STDERR_FILENO);
		execl(self, self, which, start, (char*)nullptr);
		_exit(1);
	}
	close(fds[1]);
	double figure = -1;
	if (read(fds[0], &figure, sizeof(figure)) != (ssize_t)sizeof(figure))
		figure = -1;
	close(fds[0]);
	waitpid(child, nullptr, 0);
	return figure;
}

void
StartProgram()
{
	App* app = new TimedApp();
	app->Run();
}

void
StartBare()
{
	int argc = 1;
	char name[] = "bench";
	char* argv[] = {name, nullptr};
	QApplication app(argc, argv);
	QWidget window;
	QLabel* label = new QLabel("Not connected", &window);
	label->move(10, 10);
	window.resize(600, 80);
	AwaitFirstPaint([&window] { return &window; }, [] { _exit(TimedApp::Report()); });
	window.show();
	app.exec();
}

} // namespace

pid_t sXServer = -1;

// Starts an Xvfb of this run's own and points DISPLAY at it; false when none starts.
bool
StartXServer()
{
	const char* given = getenv("QF_BENCH_DISPLAY");
	if (given != nullptr) {
		setenv("DISPLAY", given, 1);
		return true;
	}
	int fds[2];
	if (pipe(fds) != 0)
		return false;
	pid_t server = fork();
	if (server == 0) {
		close(fds[0]);
		int quiet = open("/dev/null", O_WRONLY);
		if (quiet >= 0) {
			dup2(quiet, STDOUT_FILENO);
			dup2(quiet, STDERR_FILENO);
		}
		char fd[16];
		snprintf(fd, sizeof(fd), "%d", fds[1]);
		execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten",
			"tcp", (char*)nullptr);
		_exit(1);
	}
	close(fds[1]);
	sXServer = server;
	char number[16] = {};
	ssize_t got = server > 0 ? read(fds[0], number, sizeof(number) - 1) : -1;
	close(fds[0]);
	if (got <= 0)
		return false;
	char display[24];
	snprintf(display, sizeof(display), ":%d", atoi(number));
	setenv("DISPLAY", display, 1);
	return true;
}

int
main(int argc, char** argv)
{
	if (argc == 3) {
		sStart = atof(argv[2]);
		if (strcmp(argv[1], "--program") == 0)
			StartProgram();
		else
			StartBare();
		return 1;
	}
	if (!StartXServer()) {
		fprintf(stderr, "StartupBench: no X server (Xvfb) could be started\n");
		return 1;
	}
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	const char* self = "/proc/self/exe";
	bench::Compare("start-up to the main window's first paint", "ms",
		[self] { return Round(self, "--program"); }, "bare window with a label",
		[self] { return Round(self, "--bare"); }, 5);
	if (sXServer > 0) {
		kill(sXServer, SIGTERM);
		waitpid(sXServer, nullptr, 0);
	}
	return 0;
}
