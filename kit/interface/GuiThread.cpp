/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <GuiThread.h>

#include <atomic>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {

// Held while work is handed to the context, so that Shutdown() cannot free the context
// between a poster's look at it and its use.
std::mutex sContextLock;
QObject* sContext = nullptr;
std::atomic<thread_id> sThread(-1);

} // namespace

void
GuiThread::Init()
{
	std::lock_guard<std::mutex> guard(sContextLock);
	if (sContext != nullptr)
		return;
	sThread = find_thread(nullptr);
	sContext = new QObject();
}

void
GuiThread::Shutdown()
{
	QObject* context = nullptr;
	{
		std::lock_guard<std::mutex> guard(sContextLock);
		std::swap(context, sContext);
	}
	delete context;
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
	std::lock_guard<std::mutex> guard(sContextLock);
	if (sContext == nullptr)
		return;
	QMetaObject::invokeMethod(sContext, std::move(work), Qt::QueuedConnection);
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
