/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Start-up: from the start of a fresh process to the program's main window shown and
// exposed, the program built as main() builds it; against a bare Qt 6 application showing
// one QWidget in a fresh process.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <Window.h>

#include "App.h"
#include "BenchSupport.h"

namespace {

// Where a round reports its figure.
const int kReportFd = 3;

double sStart = 0;
double sMapped = -1;

// Calls back every millisecond until the widget's window is on screen, then ends the loop.
void
AwaitExposed(const std::function<QWidget*()>& widget, const std::function<void()>& done)
{
	QTimer* timer = new QTimer();
	QObject::connect(timer, &QTimer::timeout, [timer, widget, done] {
		QWidget* shown = widget();
		if (shown == nullptr || shown->windowHandle() == nullptr
			|| !shown->windowHandle()->isExposed())
			return;
		sMapped = bench::NowMs() - sStart;
		timer->stop();
		timer->deleteLater();
		done();
	});
	timer->start(1);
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
		AwaitExposed(MainWindowWidget, [] { _exit(Report()); });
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
	window.resize(600, 80);
	window.show();
	AwaitExposed([&window] { return &window; }, [] { _exit(TimedApp::Report()); });
	app.exec();
}

} // namespace

int
main(int argc, char** argv)
{
	bench::UseOffscreenByDefault();
	if (argc == 3) {
		sStart = atof(argv[2]);
		if (strcmp(argv[1], "--program") == 0)
			StartProgram();
		else
			StartBare();
		return 1;
	}
	const char* self = "/proc/self/exe";
	bench::Compare("start-up to the main window mapped", "ms",
		[self] { return Round(self, "--program"); }, "bare Qt 6 window",
		[self] { return Round(self, "--bare"); }, 5);
	return 0;
}
