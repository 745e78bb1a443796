/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef RECORDING_LOOPER_H
#define RECORDING_LOOPER_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <Looper.h>

// A looper on its own thread that keeps a copy of every message it handles.
class RecordingLooper : public BLooper {
public:
	RecordingLooper() : BLooper("recorder") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	bool WaitForCount(size_t count, int timeoutMs = 5000)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return fChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
			[&] { return fMessages.size() >= count; });
	}

	bool WaitForWhat(uint32 what, int timeoutMs = 5000)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return fChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
			for (const BMessage& message : fMessages) {
				if (message.what == what)
					return true;
			}
			return false;
		});
	}

	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fMessages;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

#endif // RECORDING_LOOPER_H
