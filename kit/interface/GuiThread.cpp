#include <GuiThread.h>

#include <atomic>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {

std::atomic<QObject*> sContext(nullptr);
std::atomic<thread_id> sThread(-1);

} // namespace

void
GuiThread::Init()
{
	if (sContext.load() != nullptr)
		return;
	sThread = find_thread(nullptr);
	sContext = new QObject();
}

void
GuiThread::Shutdown()
{
	delete sContext.exchange(nullptr);
	sThread = -1;
}

bool
GuiThread::IsCurrent()
{
	QCoreApplication* app = QCoreApplication::instance();
	return app != nullptr && QThread::currentThread() == app->thread();
}

thread_id
GuiThread::Thread()
{
	return sThread;
}

void
GuiThread::Post(std::function<void()> work)
{
	QObject* context = sContext.load();
	if (context == nullptr)
		return;
	QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void
GuiThread::Run(std::function<void()> work)
{
	if (IsCurrent()) {
		work();
		return;
	}
	Post(std::move(work));
}
